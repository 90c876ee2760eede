/*
 * Marks a running instance with an advisory flock on a lock file in the runtime folder. The first
 * start takes an exclusive lock and then holds it shared; a start that finds the file already
 * locked records that another instance exists. The lock lasts as long as the descriptor stays
 * open.
 */
#include "app/single_instance.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace quorel {

std::string instanceLockFileName(std::string_view name)
{
    std::string file;
    file.reserve(name.size() + 5);
    // Any byte outside letters, digits, '.', '-' and '_' becomes '_': "Quorel 1.0.1412" gives
    // "Quorel_1.0.1412.lock".
    for (const char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                          c == '-' || c == '_';
        file.push_back(keep ? c : '_');
    }
    file += ".lock";
    return file;
}

std::filesystem::path runtimeFolder()
{
    // An unset or empty variable falls back to /tmp.
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return "/tmp";
}

namespace {

int flockRetrying(int fd, int operation)
{
    int rc = 0;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

}  // namespace

SingleInstanceGuard::SingleInstanceGuard(const std::filesystem::path& folder, std::string_view name)
{
    const auto file = folder / instanceLockFileName(name);
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of programs started by exec.
    m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        return;
    }
    // Exclusive succeeds only when nobody else holds the file; then step down to shared
    // so that later starts see this instance.
    if (flockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0) {
        flockRetrying(m_fd, LOCK_SH);
    } else {
        m_alreadyExisted = true;
        flockRetrying(m_fd, LOCK_SH);
    }
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

}  // namespace quorel
