#include "support/bench_support.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace benchsupport {

bool tiny()
{
    const char* v = std::getenv("QUOREL_BENCH_TINY");
    return v != nullptr && std::strcmp(v, "0") != 0 && *v != '\0';
}

std::size_t peakRssBytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return static_cast<std::size_t>(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
        }
    }
    return 0;
}

}  // namespace benchsupport
