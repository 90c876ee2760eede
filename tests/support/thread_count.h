#pragma once

// How many threads the process has now, for tests that check how many workers a job
// starts.

#include <dirent.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

#if defined(__SANITIZE_THREAD__)
inline constexpr std::size_t kSanitizerThreads = 1;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr std::size_t kSanitizerThreads = 1;
#else
inline constexpr std::size_t kSanitizerThreads = 0;
#endif
#else
inline constexpr std::size_t kSanitizerThreads = 0;
#endif

// The name of each of the process's threads, as the system keeps it (at most 15
// characters).
inline std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::getline(in, names.emplace_back());
        }
        closedir(dir);
    }
    return names;
}

inline std::size_t threadCount() { return threadNames().size(); }

// Threads that carry the given name.
inline std::size_t namedThreadCount(const std::string& name)
{
    const std::vector<std::string> names = threadNames();
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

// Threads besides the main one that carry no name of their own: the workers the
// program's jobs start. Qt, GLib and the sanitizers name their threads, and start them
// when they please, so counting only these keeps such counts exact.
inline std::size_t unnamedWorkerCount()
{
    std::ifstream in("/proc/self/comm");
    std::string mainName;
    std::getline(in, mainName);
    const std::size_t count = namedThreadCount(mainName);
    // ThreadSanitizer's own background thread carries the program's name too; it starts
    // with the first thread the program makes.
    const std::size_t notWorkers = 1 + kSanitizerThreads;
    return count > notWorkers ? count - notWorkers : 0;
}

}  // namespace testsupport
