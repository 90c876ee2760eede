#pragma once

// The receive errors a serial driver has counted on a line: framing, parity, overruns
// and breaks. Pseudo-terminals and some adapters keep no such count.

#include <cstdint>
#include <optional>

namespace platform::serial {

// The sum of the driver's error counters of the open tty fd, or nullopt without them.
std::optional<std::uint64_t> lineErrorCount(int fd);

}  // namespace platform::serial
