#include "platform/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;

std::error_code lastError() { return {errno, std::generic_category()}; }

// As many links as the system itself follows before it gives up (ELOOP).
constexpr int kMostLinks = 40;

// The file a save replaces: a symbolic link is followed to its target (which need not
// exist yet), so the link stays a link and the file it names gets the new content.
std::filesystem::path linkTarget(std::filesystem::path path)
{
    for (int hop = 0; hop < kMostLinks; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
            return path;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) {
            return path;
        }
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// A rename is durable only once its folder is synced.
void syncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::filesystem::path folderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

AtomicFile::AtomicFile(const std::filesystem::path& target) : m_target(linkTarget(target))
{
    const std::filesystem::path folder = folderOf(m_target);
    std::string name = ".";
    name += m_target.filename().string();
    name += ".XXXXXX";
    m_temp = (folder / name).string();
    m_fd = ::mkostemp(m_temp.data(), O_CLOEXEC);
    if (m_fd < 0) {
        m_error = lastError();
        m_temp.clear();
        return;
    }
    // The replaced file keeps its permissions; a new one gets 0666 less the umask.
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0) {
        ::fchmod(m_fd, st.st_mode & kPermissionBits);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, kNewFileMode & ~mask);
    }
}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

void AtomicFile::write(std::string_view bytes)
{
    while (!m_error && !bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno != EINTR) {
                m_error = lastError();
            }
            continue;
        }
        if (n == 0) {
            m_error = std::make_error_code(std::errc::io_error);
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

std::error_code AtomicFile::commit()
{
    if (!m_error && m_fd < 0) {
        m_error = std::make_error_code(std::errc::bad_file_descriptor);
    }
    if (!m_error && ::fsync(m_fd) != 0) {
        m_error = lastError();
    }
    if (!m_error) {
        const int fd = m_fd;
        m_fd = -1;
        if (::close(fd) != 0) {
            m_error = lastError();
        }
    }
    if (!m_error && ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        m_error = lastError();
    }
    if (!m_error) {
        m_temp.clear();
        syncFolder(folderOf(m_target));
    }
    discard();
    return m_error;
}

}  // namespace platform
