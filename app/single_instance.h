#pragma once

// The single-instance guard: a lock file in the runtime folder that every running
// instance holds a shared lock on for its whole life. A start first tries an exclusive
// lock without waiting; when that fails another instance runs. The kernel drops the
// locks of a process that dies, so a crash leaves nothing stale behind.

#include <filesystem>
#include <string>
#include <string_view>

namespace quorel {

// The guard's name as the program knows it.
inline constexpr std::string_view kInstanceMutexName = "This is BrassKettle,ReadOnly!";

// A file name made from the name: characters other than letters, digits, '.', '-' and
// '_' become '_'.
std::string instanceLockFileName(std::string_view name);

// XDG_RUNTIME_DIR when set, else /tmp.
std::filesystem::path runtimeFolder();

class SingleInstanceGuard {
public:
    // Opens (creating when needed) the lock file in folder and takes the shared lock.
    explicit SingleInstanceGuard(const std::filesystem::path& folder,
                                 std::string_view name = kInstanceMutexName);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True when another instance held the lock when this one started.
    bool alreadyExisted() const { return m_alreadyExisted; }
    // False when the lock file could not be opened; the guard then guards nothing.
    bool valid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
    bool m_alreadyExisted = false;
};

}  // namespace quorel
