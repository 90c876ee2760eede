/*
 * Builds a FileStamp from stat(), which follows symbolic links, and returns nothing when stat
 * fails.
 */
#include "platform/file_stamp.h"

#include <sys/stat.h>

namespace platform {

std::optional<FileStamp> fileStamp(const std::filesystem::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return std::nullopt;
    }
    constexpr std::int64_t kNsPerSecond = 1'000'000'000;
    // Seconds and nanoseconds fold into one count: 1 s and 500000000 ns give 1500000000.
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNsPerSecond + st.st_mtim.tv_nsec};
}

}  // namespace platform
