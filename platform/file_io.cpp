#include "platform/file_io.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::atomic<FileFaultInjector*> g_injector{nullptr};

std::error_code lastError() { return {errno, std::generic_category()}; }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release()
    {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }
    void reset()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }

private:
    int m_fd;
};

}  // namespace

std::error_code readFile(const std::filesystem::path& file, std::string& out)
{
    out.clear();
    if (FileFaultInjector* injector = g_injector.load()) {
        if (auto ec = injector->beforeRead(file)) {
            return ec;
        }
    }
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return lastError();
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        return lastError();
    }
    if (S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (st.st_size > 0) {
        out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const auto ec = lastError();
            out.clear();
            return ec;
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return {};
}

std::error_code writeFileAtomically(const std::filesystem::path& file, std::string_view bytes)
{
    if (FileFaultInjector* injector = g_injector.load()) {
        if (auto ec = injector->beforeWrite(file)) {
            return ec;
        }
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::string tempName = ".";
    tempName += file.filename().string();
    tempName += ".XXXXXX";
    std::string temp = (folder / tempName).string();
    FileDescriptor fd(::mkstemp(temp.data()));
    if (fd.get() < 0) {
        return lastError();
    }
    auto fail = [&](std::error_code ec) {
        fd.reset();
        ::unlink(temp.c_str());
        return ec;
    };
    // Keep the permissions of the file being replaced; a new file gets the usual 0666 & ~umask.
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) {
        ::fchmod(fd.get(), st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd.get(), 0666 & ~mask);
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(lastError());
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd.get()) != 0) {
        return fail(lastError());
    }
    if (::close(fd.release()) != 0) {
        return fail(lastError());
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        return fail(lastError());
    }
    return {};
}

ScopedFileFaultInjector::ScopedFileFaultInjector(FileFaultInjector& injector)
    : m_previous(g_injector.exchange(&injector))
{
}

ScopedFileFaultInjector::~ScopedFileFaultInjector() { g_injector.store(m_previous); }

}  // namespace platform
