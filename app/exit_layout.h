#pragma once

// What the main frame writes when the program closes: the communication monitor's layout
// to CommMonitor.ini and each machine's row to CommConfig.ini.

#include "docview/comm_monitor.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quorel {

// A view mode outside 0..1 is kept within it (below 0 gives 0, above 1 gives 1).
int clampMonitorViewMode(int mode);

// [Panel] Width, Height, nModelOfView and [List] NO1Col..NO6Col; the clamped view mode
// is also given back to the monitor. Both writers leave a file that exists but cannot be
// read untouched and return the read error.
std::error_code saveCommMonitorLayout(const std::filesystem::path& configFolder, ICommMonitor& monitor);

// Key index = j in the section of every row j whose machine name is not empty.
std::error_code saveMachineRowIndexes(const std::filesystem::path& configFolder,
                                      const std::vector<std::string>& machineRows);

}  // namespace quorel
