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

namespace {

std::size_t statusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return static_cast<std::size_t>(std::strtoull(line.c_str() + length, nullptr, 10)) * 1024;
        }
    }
    return 0;
}

}  // namespace

std::size_t peakRssBytes() { return statusKilobytes("VmHWM:"); }

bool resetPeakRss()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

}  // namespace benchsupport
