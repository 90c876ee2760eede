#include "platform/thread_name.h"

#include <sys/prctl.h>

namespace platform {

ScopedThreadName::ScopedThreadName(const char* name)
{
    // The system cuts a longer name to what it keeps.
    m_worn = ::prctl(PR_GET_NAME, m_own.data()) == 0 && ::prctl(PR_SET_NAME, name) == 0;
}

ScopedThreadName::~ScopedThreadName()
{
    if (m_worn) {
        ::prctl(PR_SET_NAME, m_own.data());
    }
}

}  // namespace platform
