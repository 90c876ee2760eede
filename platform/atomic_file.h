#pragma once

// A file replaced through a temporary file in the same folder and a rename: commit renames
// it over the target; an error, a discard or a destruction without commit removes the
// temporary file and leaves the target exactly as it was. A target that is a symbolic link
// is followed: the temporary file goes beside the file it names, which gets the content
// (and is created when missing); the link stays. A loop of links is refused (ELOOP) and
// left as it is. The file is synced before the rename and its folder after it.
//
// The temporary file is named ".<target name>.XXXXXX.tmp" and its writer holds a lock on
// it from creation to rename. A writer killed mid-save cannot remove its temporary file,
// so every save first removes the temporary files of earlier saves of the same target
// whose lock is free (their writer is gone); a live writer's file is left alone.
// Standard library and POSIX only, so libmodelgate.so can carry it without the rest of
// the platform.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace platform {

class AtomicFile {
public:
    explicit AtomicFile(const std::filesystem::path& target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False when the temporary file could not be made (error() says why).
    bool isOpen() const { return m_fd >= 0; }
    // The first error sticks; later writes do nothing.
    void write(std::string_view bytes);
    // Syncs, closes and renames over the target; the first error of the whole write.
    std::error_code commit();
    void discard();
    std::error_code error() const { return m_error; }

private:
    // An open file descriptor closed on destruction; holds the temporary file's lock
    // (a lock belongs to the open file, so it lasts until the last descriptor closes).
    class Descriptor {
    public:
        Descriptor() = default;
        explicit Descriptor(int fd) : m_fd(fd) {}
        ~Descriptor() { reset(); }
        Descriptor(const Descriptor&) = delete;
        Descriptor& operator=(const Descriptor&) = delete;
        int get() const { return m_fd; }
        void reset(int fd = -1);

    private:
        int m_fd = -1;
    };

    static void removeLeftovers(const std::filesystem::path& folder, const std::string& targetName);
    bool createTemporary(const std::filesystem::path& folder);

    std::filesystem::path m_target;
    std::string m_temp;
    int m_fd = -1;
    Descriptor m_lock;
    std::error_code m_error;
};

}  // namespace platform
