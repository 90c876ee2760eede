// The import check of the tool list: every rule, in a table.

#include "tools/import_check.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A cylinder tool that passes every rule, with a defined and shown shank and a defined but hidden
// holder. Each case changes one thing in a fresh copy of it.
tools::ToolRecord validTool()
{
    tools::ToolRecord tool;
    tool.name = "T";
    tool.number = "1";
    tool.kind = 0;
    tool.toolDims = {"10", "0", "0", "50"};
    tool.display = 1;
    tool.shankDefined = 1;
    tool.shankDisplay = 1;
    tool.shankDims = {"30", "20", "30", "80"};
    tool.holderDefined = 1;
    tool.holderDisplay = 0;
    tool.holderDims = {"80", "50", "30", "80"};
    return tool;
}

TEST(ImportCheck, EveryRule)
{
    struct Case {
        const char* name;
        std::function<void(tools::ToolRecord&)> change;
        bool accepted;
    };
    // The table pins down these limits: a name of at most 20 bytes, an empty number allowed but
    // not -1, a kind from 0 to 4, a diameter above 0 and below 10000, and display bytes of 0 or 1
    // only.
    const Case cases[] = {
        {"a valid tool", [](tools::ToolRecord&) {}, true},
        {"name of 20 bytes", [](tools::ToolRecord& t) { t.name = std::string(20, 'n'); }, true},
        {"name of 21 bytes", [](tools::ToolRecord& t) { t.name = std::string(21, 'n'); }, false},
        {"empty number", [](tools::ToolRecord& t) { t.number.clear(); }, true},
        {"number -1", [](tools::ToolRecord& t) { t.number = "-1"; }, false},
        {"kind 5", [](tools::ToolRecord& t) { t.kind = 5; }, false},
        {"kind -1", [](tools::ToolRecord& t) { t.kind = -1; }, false},
        {"diameter 0", [](tools::ToolRecord& t) { t.toolDims[0] = "0"; }, false},
        {"diameter 10000", [](tools::ToolRecord& t) { t.toolDims[0] = "10000"; }, false},
        {"bull-nose R = D/2", [](tools::ToolRecord& t) { t.kind = 2; t.toolDims[1] = "5"; }, true},
        {"bull-nose R > D/2", [](tools::ToolRecord& t) { t.kind = 2; t.toolDims[1] = "5.01"; }, false},
        {"taper h = L", [](tools::ToolRecord& t) { t.kind = 3; t.toolDims = {"10", "20", "45", "5"}; }, true},
        {"taper h > L", [](tools::ToolRecord& t) { t.kind = 3; t.toolDims = {"10", "20", "45", "4.9"}; }, false},
        {"taper top below diameter", [](tools::ToolRecord& t) { t.kind = 3; t.toolDims = {"10", "8", "45", "50"}; }, false},
        {"chamfer angle 90", [](tools::ToolRecord& t) { t.kind = 4; t.toolDims[2] = "90"; }, false},
        {"chamfer angle 45", [](tools::ToolRecord& t) { t.kind = 4; t.toolDims[2] = "45"; }, true},
        {"ball L = D/2", [](tools::ToolRecord& t) { t.kind = 1; t.toolDims[3] = "5"; }, false},
        {"length 50000", [](tools::ToolRecord& t) { t.toolDims[3] = "50000"; }, false},
        {"shank Hc > Lt", [](tools::ToolRecord& t) { t.shankDims = {"30", "20", "81", "80"}; }, false},
        {"undefined shank out of range", [](tools::ToolRecord& t) { t.shankDefined = 0; t.shankDims = {"", "", "", ""}; }, true},
        {"display byte 2", [](tools::ToolRecord& t) { t.display = 2; }, false},
        {"holder display byte 2", [](tools::ToolRecord& t) { t.holderDisplay = 2; }, false},
        {"holder Hc > Lt", [](tools::ToolRecord& t) { t.holderDims = {"80", "50", "90", "80"}; }, false},
    };
    for (const Case& c : cases) {
        tools::ToolRecord tool = validTool();
        c.change(tool);
        // Starting from a fresh valid tool leaves the case's own change as the only thing that
        // decides the result.
        EXPECT_EQ(tools::IsImportableTool(tool), c.accepted) << c.name;
    }
}

}  // namespace
