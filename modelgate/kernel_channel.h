#pragma once

// What the importer and its kernel process share: the process's progress in a page of
// shared memory, and the mesh it writes to a memory file when it has finished.

#include <atomic>
#include <cstdint>

namespace modelgate::kernel {

// Descriptors the kernel process finds open when it starts.
inline constexpr int kStatusDescriptor = 3;
inline constexpr int kResultDescriptor = 4;

// Arguments after the program name: format ("step" or "iges"), deflection, parallel ("1" or
// "0"), path.
inline constexpr int kArgumentCount = 5;

// Exit codes; any other ending (a signal above all, or the exit code 1 of a runtime that
// reports the fault itself) is a fault inside the kernel.
enum ExitCode : int { kRead = 0, kRefused = 10, kOutOfMemory = 11, kBadArguments = 12 };

struct Status {
    std::atomic<std::int32_t> progress{0};
    std::atomic<std::int32_t> total{0};
};
static_assert(std::atomic<std::int32_t>::is_always_lock_free, "shared between two processes");

// Followed by 9 floats of vertices, then 3 floats of normal, per triangle.
struct ResultHeader {
    std::uint64_t triangles = 0;
    std::int32_t unreadFaces = 0;
    std::int32_t unmeshedFaces = 0;
};

}  // namespace modelgate::kernel
