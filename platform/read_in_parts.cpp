#include "platform/read_in_parts.h"

#include "platform/large_block.h"
#include "platform/usable_cores.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

// More threads gain little: the page cache's copy and the page faults share the memory bus.
constexpr unsigned kMostParts = 4;
constexpr std::size_t kSmallestPart = std::size_t{16} << 20;

// Reads [offset, offset + size) of the file; the bytes read (fewer at the file's end), or
// -1 on an error.
std::int64_t readPart(int fd, char* data, std::size_t offset, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, data + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

}  // namespace

std::int64_t readFileStart(int fd, char* data, std::size_t size)
{
    const unsigned parts =
        size < kReadInPartsFrom
            ? 1
            : static_cast<unsigned>(std::min<std::size_t>({kMostParts, usableCores(), size / kSmallestPart}));
    if (parts <= 1) {
        return readPart(fd, data, 0, size);
    }
    // Part bounds on huge-page boundaries, so no two threads fault in the same huge page.
    const std::size_t step = (size / parts + kHugePageSize - 1) / kHugePageSize * kHugePageSize;
    std::vector<std::int64_t> got(parts, 0);
    {
        std::vector<std::jthread> readers;
        readers.reserve(parts);
        for (unsigned i = 1; i < parts; ++i) {
            const std::size_t from = std::min(size, i * step);
            const std::size_t bytes = std::min(size, from + step) - from;
            try {
                readers.emplace_back(
                    [&got, fd, data, from, bytes, i] { got[i] = readPart(fd, data + from, from, bytes); });
            } catch (const std::system_error&) {
                got[i] = readPart(fd, data + from, from, bytes);  // no thread to be had: read it here
            }
        }
        got[0] = readPart(fd, data, 0, std::min(size, step));
    }
    std::int64_t length = 0;
    for (unsigned i = 0; i < parts; ++i) {
        if (got[i] < 0) {
            return -1;
        }
        length += got[i];
        const std::size_t from = std::min(size, i * step);
        if (static_cast<std::size_t>(got[i]) < std::min(size, from + step) - from) {
            break;  // the file ended (or shrank) here
        }
    }
    return length;
}

}  // namespace platform
