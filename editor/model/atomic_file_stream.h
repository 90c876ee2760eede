#pragma once

// A file written in pieces through a temporary file in the same folder: Commit renames it
// over the target; anything else (an error, a destruction without Commit) removes the
// temporary file and leaves the target exactly as it was.

#include <filesystem>
#include <string_view>
#include <system_error>

namespace editor {

class AtomicFileStream {
public:
    explicit AtomicFileStream(std::filesystem::path target);
    ~AtomicFileStream();
    AtomicFileStream(const AtomicFileStream&) = delete;
    AtomicFileStream& operator=(const AtomicFileStream&) = delete;

    // The first error sticks; later writes do nothing.
    void Write(std::string_view bytes);
    std::error_code Commit();
    std::error_code Error() const { return m_error; }

private:
    void discard();

    std::filesystem::path m_target;
    std::string m_temp;
    int m_fd = -1;
    std::error_code m_error;
};

}  // namespace editor
