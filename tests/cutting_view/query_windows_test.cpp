// Which of the section and query windows a command leaves open.
#include "cutting/view/query_windows.h"

#include "docview/command_ids.h"

#include <gtest/gtest.h>

namespace {

// One row per command: whether the section window and the query window stay open after it.
struct KeepCase {
    int command;
    bool section;
    bool query;
};

class QueryWindowsKept : public testing::TestWithParam<KeepCase> {};

TEST_P(QueryWindowsKept, ByTheCommandThatComes)
{
    const cutting::QueryWindowsKept kept = cutting::QueryWindowsKeptBy(GetParam().command);
    EXPECT_EQ(kept.section, GetParam().section);
    EXPECT_EQ(kept.query, GetParam().query);
}

// ViewTop and ZoomWindow keep both windows while the ids just outside them keep neither, which
// bounds that range at each end; Section keeps only the section window, and QueryDistance,
// QueryPoint and 33025 keep only the query window.
INSTANTIATE_TEST_SUITE_P(
    Commands, QueryWindowsKept,
    testing::Values(KeepCase{cmd::ViewTop, true, true}, KeepCase{cmd::ZoomWindow, true, true},
                    KeepCase{cmd::ViewTop - 1, false, false}, KeepCase{cmd::ZoomWindow + 1, false, false},
                    KeepCase{cmd::Section, true, false}, KeepCase{cmd::QueryDistance, false, true},
                    KeepCase{cmd::QueryPoint, false, true}, KeepCase{33025, false, true},
                    KeepCase{cmd::QueryDistance - 1, false, false}, KeepCase{cmd::Allowance, false, false},
                    KeepCase{cmd::EndCutting, false, false}, KeepCase{0, false, false}));

}  // namespace
