#pragma once

// How many threads the process has now, for tests that check how many workers a job
// starts. A helper a job starts for itself carries a name from its first moment (see
// platform::StartNamedThread), so these counts hold at any moment, not only once every
// thread has run.

#include <dirent.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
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

// ThreadSanitizer's thread takes the name its maker carries when the process first starts a
// thread, which may be a helper's name worn while the helper is started: started here,
// before main, it carries the program's.
inline const bool kSanitizerThreadStarted = [] {
    if constexpr (kSanitizerThreads > 0) {
        std::thread([] {}).join();
    }
    return true;
}();

// The kernel's mark of a thread on its way out (PF_EXITING in the flags of its stat line).
inline constexpr unsigned long kExitingFlag = 0x4;
// The flags are the ninth field of the stat line, the sixth after the name's closing bracket.
inline constexpr int kFieldsBeforeFlags = 6;

// True when the thread has finished and only the kernel's clean-up keeps it listed: a join
// returns before the kernel takes the thread off the list.
inline bool threadIsEnding(const std::string& task)
{
    std::ifstream in(task + "/stat");
    std::string stat;
    std::getline(in, stat);
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) {
        return true;  // gone meanwhile
    }
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int i = 0; i < kFieldsBeforeFlags; ++i) {
        fields >> field;
    }
    unsigned long flags = 0;
    fields >> flags;
    return (flags & kExitingFlag) != 0;
}

// The name of each of the process's threads that has not finished, as the system keeps it
// (at most 15 characters).
inline std::vector<std::string> threadNames()
{
    std::vector<std::string> names;
    if (DIR* dir = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') {
                continue;
            }
            const std::string task = std::string("/proc/self/task/") + entry->d_name;
            std::ifstream in(task + "/comm");
            std::string name;
            if (std::getline(in, name) && !threadIsEnding(task)) {
                names.push_back(std::move(name));
            }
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
// when they please, so counting only these keeps such counts exact (Qt's pool threads,
// which name themselves only once they run, are started by the test mains).
inline std::size_t unnamedWorkerCount()
{
    std::ifstream in("/proc/self/comm");
    std::string mainName;
    std::getline(in, mainName);
    const std::size_t count = namedThreadCount(mainName);
    // ThreadSanitizer's own background thread carries the program's name too (started
    // above).
    const std::size_t notWorkers = 1 + kSanitizerThreads;
    return count > notWorkers ? count - notWorkers : 0;
}

}  // namespace testsupport
