#pragma once

#include <filesystem>
#include <string>

#include <sched.h>
#include <sys/mount.h>

namespace testsupport {

// A small file system (tmpfs) mounted on a folder for the guard's lifetime: full after a
// few bytes, or read-only, as a real disk is, so that saves fail for root too. The mount
// is made in a mount namespace of the calling thread's own, so nothing outside the test
// sees it. mounted() is false where the test may not mount (no CAP_SYS_ADMIN): the test
// then skips.
class ScratchMount {
public:
    enum class Kind { Full, ReadOnly };

    ScratchMount(const std::filesystem::path& folder, Kind kind) : m_folder(folder)
    {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return;
        }
        // 4 KiB is the smallest a tmpfs takes: one page, so a few pages of text fill it.
        const std::string options = "size=4k,mode=0777";
        const unsigned long flags = kind == Kind::ReadOnly ? MS_RDONLY : 0;
        m_mounted = ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options.c_str()) == 0;
    }
    ~ScratchMount()
    {
        if (m_mounted) {
            ::umount2(m_folder.c_str(), MNT_DETACH);
        }
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return m_mounted; }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};

}  // namespace testsupport
