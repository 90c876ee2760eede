// The allowance map of the cutting model: the part laid on the grid's nodes beside the
// stock heights when it is switched on with a level table, freed when it is switched off,
// and nothing kept when the raster cannot have its rows.
#include "zmap/cutting_model.h"
#include "zmap/grid_memory.h"

#include "modelgate/triangles_handle.h"
#include "tests/support/recording_prompt.h"
#include "tests/zmap/cut_fixture.h"
#include "tests/zmap/rationed_allocator.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

namespace {

using zmaptest::flatToolRecord;

constexpr float kBlankSide = 50.0f;

// Counts the rows the raster asks for.
class CountingAllocator final : public zmap::IRowAllocator {
public:
    std::unique_ptr<float[]> allocate(std::size_t count) override
    {
        ++calls;
        return std::make_unique<float[]>(count);
    }
    int calls = 0;
};

class AllowanceMap : public testing::Test {
protected:
    void SetUp() override
    {
        records.line(1, 1, -1, 2, 2, -1);
        const tools::ToolRecord tool = flatToolRecord("10");
        programs = {records.entry(tool, kBlankSide + 10, -10, kBlankSide + 10, -10)};
        model.SetBlankBox(0, kBlankSide, 0, kBlankSide, 0, -50);
        toolList = {tool};
        settings.programs = &programs;
        settings.toolList = &toolList;
        settings.cuttingTolerance = 0.5f;
        settings.levelColours = {tools::rgb(255, 0, 0), tools::rgb(0, 0, 255)};
        settings.levelValues = {1.0f, 0.0f};
    }
    bool prepare() { return model.PrepareCut(settings); }

    // A flat square at height z over the whole blank (two triangles, facing up).
    static modelgate::TrianglesHandle flatPart(float z)
    {
        modelgate::TrianglesHandle part = modelgate::makeTriangles();
        const float a[3] = {-20, -20, z}, b[3] = {80, -20, z}, c[3] = {80, 80, z}, d[3] = {-20, 80, z};
        const float up[3] = {0, 0, 1};
        part->AddTriangle(a, b, c);
        part->AddNormal(up);
        part->AddTriangle(a, c, d);
        part->AddNormal(up);
        return part;
    }
    // Every node's part height, or -FLT_MAX when they differ or there are none.
    float uniformPartHeight() const
    {
        const zmap::HeightRows& rows = model.m_PartHeights;
        if (rows.rowCount() != model.m_Rows || rows.columnCount() != model.m_Cols) {
            return -FLT_MAX;
        }
        const float first = rows.row(0)[0];
        for (int r = 0; r < model.m_Rows; ++r) {
            for (int c = 0; c < model.m_Cols; ++c) {
                if (rows.row(r)[c] != first) {
                    return -FLT_MAX;
                }
            }
        }
        return first;
    }

    zmap::NullStockDisplay display;
    testsupport::RecordingPrompt prompt;
    zmap::CCuttingModel model{display, prompt, 0.001f};
    zmaptest::ProgramRecords records;
    std::vector<zmap::ProgramEntry> programs;
    std::vector<tools::ToolRecord> toolList;
    zmap::CutSettings settings;
};

TEST_F(AllowanceMap, OnTwiceRasterisesTwiceAndTheSecondRowsReplaceTheFirst)
{
    ASSERT_TRUE(prepare());
    CountingAllocator rows;
    model.SetRowAllocator(rows);
    const modelgate::TrianglesHandle high = flatPart(-10);
    const modelgate::TrianglesHandle low = flatPart(-20);

    EXPECT_TRUE(model.BuildAllowanceMap(true, high.get()));
    EXPECT_EQ(uniformPartHeight(), -10.0f);
    const int firstCalls = rows.calls;
    EXPECT_GT(firstCalls, 0);

    EXPECT_TRUE(model.BuildAllowanceMap(true, low.get()));
    EXPECT_GT(rows.calls, firstCalls) << "rasterised again";
    EXPECT_EQ(uniformPartHeight(), -20.0f) << "no node kept from the first map";
    EXPECT_TRUE(prompt.entries().empty());

    EXPECT_FALSE(model.BuildAllowanceMap(false, nullptr));
    EXPECT_TRUE(model.m_PartHeights.empty());
}

TEST_F(AllowanceMap, OnWithoutACompleteLevelTableDoesNothing)
{
    settings.levelValues.clear();  // colours without limits make no band
    ASSERT_TRUE(prepare());
    ASSERT_EQ(model.levelCount(), 0);
    CountingAllocator rows;
    model.SetRowAllocator(rows);
    const modelgate::TrianglesHandle part = flatPart(-10);
    EXPECT_FALSE(model.BuildAllowanceMap(true, part.get()));
    EXPECT_EQ(rows.calls, 0);
    EXPECT_TRUE(model.m_PartHeights.empty());

    // With the map on, an incomplete table leaves it as it is.
    model.LoadLevelColours({tools::rgb(255, 0, 0)}, {1.0f});
    ASSERT_TRUE(model.BuildAllowanceMap(true, part.get()));
    model.FreeLevelColours();
    EXPECT_TRUE(model.BuildAllowanceMap(true, flatPart(-30).get()));
    EXPECT_EQ(uniformPartHeight(), -10.0f);
}

TEST_F(AllowanceMap, OffWhenNeverOnKeepsTheGridAsItIs)
{
    ASSERT_TRUE(prepare());
    const float* corner = model.m_Heights.row(0);
    EXPECT_FALSE(model.BuildAllowanceMap(false, nullptr));
    EXPECT_TRUE(model.m_PartHeights.empty());
    EXPECT_EQ(model.m_Heights.row(0), corner);
    EXPECT_TRUE(prompt.entries().empty());
}

TEST_F(AllowanceMap, WithoutAPartOrAGridThereAreNoPartHeights)
{
    EXPECT_FALSE(model.BuildAllowanceMap(true, flatPart(-10).get())) << "no grid yet";
    ASSERT_TRUE(prepare());
    EXPECT_FALSE(model.BuildAllowanceMap(true, nullptr));
    EXPECT_TRUE(model.m_PartHeights.empty());
}

TEST_F(AllowanceMap, ARowTheRasterCannotHaveIsToldAndLeavesNoPartHeights)
{
    ASSERT_TRUE(prepare());
    const modelgate::TrianglesHandle part = flatPart(-10);
    ASSERT_TRUE(model.BuildAllowanceMap(true, part.get()));
    // The raster's prepared row, then no grid row.
    zmaptest::RationedAllocator oneRow(1);
    model.SetRowAllocator(oneRow);
    EXPECT_FALSE(model.BuildAllowanceMap(true, part.get()));
    EXPECT_TRUE(model.m_PartHeights.empty()) << "the earlier map is gone too";
    ASSERT_EQ(prompt.texts().size(), 1u);
    EXPECT_EQ(prompt.texts()[0], "内存不足或分配错误");
}

// A second grid as large as the stock's that the system cannot give is refused before any
// row of it is asked for (1000 x 1000 heights against 1 MiB beyond the headroom).
TEST_F(AllowanceMap, PartHeightsBeyondWhatTheSystemCanGiveAreRefusedBeforeAnyRow)
{
    settings.cuttingTolerance = 0.05f;
    ASSERT_TRUE(prepare());
    CountingAllocator rows;
    model.SetRowAllocator(rows);
    model.SetAvailableMemory([] { return zmap::kMemoryHeadroomBytes + (std::uint64_t{1} << 20); });
    EXPECT_FALSE(model.BuildAllowanceMap(true, flatPart(-10).get()));
    EXPECT_EQ(rows.calls, 0);
    EXPECT_TRUE(model.m_PartHeights.empty());
    EXPECT_EQ(prompt.texts(), std::vector<std::string>{"本操作将耗费内存3.8M,超过系统可用内存1.0M,无法执行!"});
}

}  // namespace
