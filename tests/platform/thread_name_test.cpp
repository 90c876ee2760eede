// A thread started with a name carries it from its first moment, cut to what the system
// keeps, and the thread that started it keeps its own.
#include "platform/thread_name.h"

#include <sys/prctl.h>

#include <array>
#include <string>
#include <thread>

#include <gtest/gtest.h>

namespace {

// Starts enough: a thread that ran before it was named would show now and then.
constexpr int kStarts = 100;

std::string ownName()
{
    std::array<char, 16> name{};
    ::prctl(PR_GET_NAME, name.data());
    return name.data();
}

TEST(ThreadName, AStartedThreadCarriesItsNameFromItsFirstMomentAndItsMakerKeepsItsOwn)
{
    struct Case {
        const char* given;
        const char* carried;
    };
    const Case cases[] = {
        {"nc scan", "nc scan"},
        {"a name longer than the system keeps", "a name longer t"},
    };
    const std::string maker = ownName();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        int misnamed = 0;
        for (int i = 0; i < kStarts; ++i) {
            std::string first;
            std::jthread thread = platform::StartNamedThread<std::jthread>(c.given, [&first] { first = ownName(); });
            EXPECT_EQ(ownName(), maker);
            thread.join();
            misnamed += first == c.carried ? 0 : 1;
        }
        EXPECT_EQ(misnamed, 0);
    }
}

}  // namespace
