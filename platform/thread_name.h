#pragma once

#include <array>
#include <utility>

namespace platform {

// While it lives, the calling thread carries the given name as the system shows it (at
// most 15 characters are kept), and so does every thread it starts meanwhile: a new thread
// takes its maker's name. The caller's own name comes back at the end.
class ScopedThreadName {
public:
    explicit ScopedThreadName(const char* name);
    ~ScopedThreadName();
    ScopedThreadName(const ScopedThreadName&) = delete;
    ScopedThreadName& operator=(const ScopedThreadName&) = delete;

private:
    std::array<char, 16> m_own{};  // the longest name the system keeps, and its end
    bool m_worn = false;
};

// Starts a thread (std::thread or std::jthread, given its arguments) that carries the name
// from its first moment, so that a helper a job starts for itself is never seen under the
// job's name, however late the system first runs it.
template <class Thread, class... Args>
Thread StartNamedThread(const char* name, Args&&... args)
{
    const ScopedThreadName worn(name);
    return Thread(std::forward<Args>(args)...);
}

}  // namespace platform
