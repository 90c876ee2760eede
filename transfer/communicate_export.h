#pragma once

// The tree builds with hidden visibility; the transfer class is the one thing that
// libcommunicate.so shows to its clients.
#define COMMUNICATE_EXPORT __attribute__((visibility("default")))

// libcommunicate.so is built from the engine's sources with QUOREL_COMMUNICATE defined,
// and its clients compile with it too: the library keeps the class, texts and settings
// rules its clients were built against (a machine name alone picks the settings, a read
// can be paused, no count of running transfers), while the program's engine goes its own
// way.
namespace transfer {
#ifdef QUOREL_COMMUNICATE
inline constexpr bool kCommunicateFlavour = true;
#else
inline constexpr bool kCommunicateFlavour = false;
#endif
}  // namespace transfer
