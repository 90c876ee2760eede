/*
 * Reads whole files and writes them atomically through AtomicFile, with a process-wide fault
 * injector that tests install through a scoped guard; each read or write asks the installed
 * injector first and returns its error code when it gives one.
 */
#include "platform/file_io.h"

#include "platform/atomic_file.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Null when no guard is installed; each guard swaps itself in and puts back the one it replaced,
// so nested guards unwind in reverse order.
std::atomic<FileFaultInjector*> g_injector{nullptr};

std::error_code lastError() { return {errno, std::generic_category()}; }

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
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
    // Opening a folder read-only succeeds, so a folder is refused here before any read.
    if (S_ISDIR(st.st_mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    // The size only reserves memory; the loop still reads until read() returns 0.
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
    // A failure in the constructor stays in the file's error; write then does nothing and commit
    // returns it.
    AtomicFile out(file);
    out.write(bytes);
    return out.commit();
}

ScopedFileFaultInjector::ScopedFileFaultInjector(FileFaultInjector& injector)
    : m_previous(g_injector.exchange(&injector))
{
}

ScopedFileFaultInjector::~ScopedFileFaultInjector() { g_injector.store(m_previous); }

}  // namespace platform
