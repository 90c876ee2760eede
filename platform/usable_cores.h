#pragma once

namespace platform {

// The cores this process may run on: all of the machine's, or those it is confined to (a
// container, taskset). At least 1.
unsigned usableCores();

}  // namespace platform
