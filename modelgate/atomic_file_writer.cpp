#include "modelgate/atomic_file_writer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace modelgate {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path) : m_path(path)
{
    m_tempPath = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    m_fd = ::mkostemp(m_tempPath.data(), O_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    // Keep the permissions of the file being replaced; a new file gets 0666 less the umask.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(m_fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(m_fd, 0666 & ~mask);
    }
    m_buffer.resize(kBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

char* AtomicFileWriter::reserve(std::size_t size)
{
    if (m_used + size > m_buffer.size()) {
        flush();
        if (size > m_buffer.size()) {
            m_buffer.resize(size);
        }
    }
    return m_buffer.data() + m_used;
}

void AtomicFileWriter::append(std::string_view bytes)
{
    char* target = reserve(bytes.size());
    std::memcpy(target, bytes.data(), bytes.size());
    m_used += bytes.size();
}

void AtomicFileWriter::flush()
{
    std::size_t done = 0;
    while (!m_failed && m_fd >= 0 && done < m_used) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_used - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            m_failed = true;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    m_used = 0;
}

bool AtomicFileWriter::commit()
{
    if (m_fd < 0) {
        return false;
    }
    flush();
    const bool synced = !m_failed && ::fsync(m_fd) == 0;
    const bool closed = ::close(m_fd) == 0;
    m_fd = -1;
    if (!synced || !closed || ::rename(m_tempPath.c_str(), m_path.c_str()) != 0) {
        ::unlink(m_tempPath.c_str());
        return false;
    }
    return true;
}

void AtomicFileWriter::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
        ::unlink(m_tempPath.c_str());
    }
}

}  // namespace modelgate
