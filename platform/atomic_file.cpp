#include "platform/atomic_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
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
// exist yet), so the link stays a link and the file it names gets the new content. A
// chain longer than the system follows (a loop of links) is refused with ELOOP, as
// open() refuses it, so that no link of the loop is replaced by a file.
std::filesystem::path linkTarget(std::filesystem::path path, std::error_code& error)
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
    std::error_code ec;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec))) {
        error = std::make_error_code(std::errc::too_many_symbolic_link_levels);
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

// A temporary file is ".<target name>.<unique part>.tmp"; the unique part is what
// mkostemps puts in place of its six X's: letters and digits.
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::string_view kUniquePattern = "XXXXXX";

std::string temporaryName(const std::string& targetName, std::string_view unique)
{
    std::string name = ".";
    name += targetName;
    name += '.';
    name += unique;
    name += kTempSuffix;
    return name;
}

bool isTemporaryOf(const std::string& name, const std::string& targetName)
{
    const std::string pattern = temporaryName(targetName, kUniquePattern);
    if (name.size() != pattern.size()) {
        return false;
    }
    const std::size_t uniqueAt = pattern.size() - kTempSuffix.size() - kUniquePattern.size();
    const auto unique = name.begin() + static_cast<std::ptrdiff_t>(uniqueAt);
    return name.compare(0, uniqueAt, pattern, 0, uniqueAt) == 0 && name.ends_with(kTempSuffix)
           && std::all_of(unique, unique + static_cast<std::ptrdiff_t>(kUniquePattern.size()),
                          [](unsigned char c) { return std::isalnum(c) != 0; });
}

// Whether path still names the file open as fd (a sweep may have removed it meanwhile).
bool namesFile(const std::string& path, int fd)
{
    struct stat named {};
    struct stat opened {};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev
           && named.st_ino == opened.st_ino;
}

// As many new names as a save tries when sweeps of other saves keep taking its temporary
// file away before it is locked.
constexpr int kMostAttempts = 8;

}  // namespace

void AtomicFile::Descriptor::reset(int fd)
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

// Removes the temporary files that earlier saves of the target left when their writer died:
// a lock that can be taken has no writer any more. The lock is held while the file is
// removed, so a writer that made the file a moment ago and has not locked it yet sees its
// name gone and makes another.
void AtomicFile::removeLeftovers(const std::filesystem::path& folder, const std::string& targetName)
{
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryOf(name, targetName)) {
            continue;
        }
        const std::string path = it->path().string();
        const Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat st {};
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)
            || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        if (namesFile(path, file.get())) {
            ::unlink(path.c_str());
        }
    }
}

bool AtomicFile::createTemporary(const std::filesystem::path& folder)
{
    const std::string targetName = m_target.filename().string();
    for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
        std::string temp = (folder / temporaryName(targetName, kUniquePattern)).string();
        const int fd = ::mkostemps(temp.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC);
        if (fd < 0) {
            m_error = lastError();
            return false;
        }
        // A file system without locks gets no lock: its temporary files are then never
        // taken for leftovers either, since a sweep removes only what it could lock.
        const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if ((locked || errno != EWOULDBLOCK) && namesFile(temp, fd)) {
            // The copy keeps the lock when the written descriptor is closed before the rename.
            m_lock.reset(locked ? ::dup(fd) : -1);
            if (locked && m_lock.get() < 0) {
                m_error = lastError();
                ::close(fd);
                ::unlink(temp.c_str());
                return false;
            }
            m_fd = fd;
            m_temp = std::move(temp);
            return true;
        }
        // A sweep of another save holds it and removes it.
        ::close(fd);
    }
    m_error = std::make_error_code(std::errc::resource_unavailable_try_again);
    return false;
}

AtomicFile::AtomicFile(const std::filesystem::path& target)
{
    m_target = linkTarget(target, m_error);
    if (m_error) {
        return;
    }
    const std::filesystem::path folder = folderOf(m_target);
    removeLeftovers(folder, m_target.filename().string());
    if (!createTemporary(folder)) {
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
    m_lock.reset();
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
