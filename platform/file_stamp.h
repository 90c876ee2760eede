#pragma once

// What tells one version of a file from another without reading it: the file (device and
// inode), its size and its modification time to the nanosecond. A file written again or
// replaced by another gets a different stamp.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace platform {

struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of the file a path names (links followed); nothing when it cannot be had.
std::optional<FileStamp> fileStamp(const std::filesystem::path& file);

}  // namespace platform
