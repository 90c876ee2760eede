#pragma once

// The number of threads the process has now, for tests that check how many workers a
// job starts.

#include <dirent.h>

#include <cstddef>

namespace testsupport {

inline std::size_t threadCount()
{
    std::size_t count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            count += entry->d_name[0] != '.';
        }
        closedir(dir);
    }
    return count;
}

}  // namespace testsupport
