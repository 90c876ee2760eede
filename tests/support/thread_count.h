#pragma once

// How many threads the process has now, for tests that check how many workers a job
// starts.

#include <dirent.h>

#include <cstddef>
#include <fstream>
#include <string>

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

// Threads that carry the given name (at most 15 characters, as the system keeps them).
inline std::size_t namedThreadCount(const std::string& name)
{
    std::size_t count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::ifstream in(std::string("/proc/self/task/") + entry->d_name + "/comm");
            std::string comm;
            std::getline(in, comm);
            count += comm == name;
        }
        closedir(dir);
    }
    return count;
}

// Threads besides the main one that carry no name of their own: the workers the
// program's jobs start. Qt, GLib and the sanitizers name their threads, and start them
// when they please, so counting only these keeps such counts exact.
inline std::size_t unnamedWorkerCount()
{
    const auto nameOf = [](const std::string& path) {
        std::ifstream in(path);
        std::string name;
        std::getline(in, name);
        return name;
    };
    const std::string mainName = nameOf("/proc/self/comm");
    std::size_t count = 0;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.' && nameOf(std::string("/proc/self/task/") + entry->d_name + "/comm") == mainName) {
                ++count;
            }
        }
        closedir(dir);
    }
    // ThreadSanitizer's own background thread carries the program's name too; it starts
    // with the first thread the program makes.
    const std::size_t notWorkers = 1 + kSanitizerThreads;
    return count > notWorkers ? count - notWorkers : 0;
}

}  // namespace testsupport
