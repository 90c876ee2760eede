#pragma once

// Reading the start of a big file with several threads at once. On a virtual machine the
// first touch of fresh memory costs more than the copy from the page cache; a file of
// 100 MB read by one thread spends most of its time faulting in the buffer's pages.
// Standard library and POSIX only.

#include <cstddef>
#include <cstdint>

namespace platform {

// Files from this size on are read in parts.
constexpr std::size_t kReadInPartsFrom = std::size_t{32} << 20;

// Reads bytes [0, size) of the open file fd into data (a file of kReadInPartsFrom or more
// in parts at once, one thread each), without moving its offset. The bytes read from the
// start up to the first gap: less than size when the file is shorter. -1 on a read error.
std::int64_t readFileStart(int fd, char* data, std::size_t size);

}  // namespace platform
