/*
 * Counts the CPUs in this process's affinity mask, or else the hardware thread count, and never
 * returns less than 1.
 */
#include "platform/usable_cores.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace platform {

unsigned usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace platform
