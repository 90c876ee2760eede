// Program entries: the records an interpretation handed over live as long as any copy of
// its entry, and a program without line and arc records offers nothing to cut.
#include "zmap/program_entry_maker.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Records of moves lines of a straight move each, after a tool change.
nc::PathResults movesOf(int lines)
{
    nc::PathResults records;
    const auto count = static_cast<std::size_t>(lines);
    EXPECT_TRUE(records.items.Reserve(count + 1) && records.lines.Reserve(count));
    records.items.push_back(nc::PathItem{});
    for (int i = 0; i < lines; ++i) {
        records.items.push_back(nc::PathItem{});
        records.lines.push_back(nc::PathLine{});
    }
    return records;
}

nc::PathExtents box(float maxX, float minX, float maxY, float minY)
{
    nc::PathExtents extents;
    extents.Merge(maxX, maxY, 0.0f);
    extents.Merge(minX, minY, 0.0f);
    return extents;
}

TEST(ProgramEntry, TakesTheRecordsTheLineCountTheToolThePathAndThePathsBox)
{
    tools::ToolRecord tool;
    tool.name = "D12";
    const zmap::ProgramEntry entry = zmap::MakeProgramEntry(movesOf(3), box(5, -5, 2, -2), 10, tool, "/nc/a.nc");
    EXPECT_EQ(entry.m_LineCount, 10u) << "text lines, not moves";
    EXPECT_EQ(zmap::ProgramItemCount(entry), 4u);
    EXPECT_EQ(entry.m_Records.lines.size(), 3u);
    EXPECT_EQ(entry.m_Tool.name, "D12");
    EXPECT_EQ(entry.m_Path, "/nc/a.nc");
    EXPECT_EQ(entry.m_MaxX, 5.0f);
    EXPECT_EQ(entry.m_MinX, -5.0f);
    EXPECT_EQ(entry.m_MaxY, 2.0f);
    EXPECT_EQ(entry.m_MinY, -2.0f);
}

TEST(ProgramEntry, AProgramWithoutLineAndArcRecordsOffersNoItems)
{
    const zmap::ProgramEntry entry = zmap::MakeProgramEntry(movesOf(0), {}, 2, {}, "");
    EXPECT_EQ(zmap::ProgramItemCount(entry), 0u);
    EXPECT_TRUE(entry.m_Records.items.empty());
}

TEST(ProgramEntry, CopiesShareTheRecordsAndTheLastOneFreesThem)
{
    std::optional<zmap::ProgramEntry> original = zmap::MakeProgramEntry(movesOf(3), {}, 4, {}, "");
    const std::weak_ptr<const nc::PathResults> records = original->m_RecordsOwner;
    const nc::PathLine* firstLine = original->m_Records.lines.data();
    {
        std::vector<zmap::ProgramEntry> working{*original};  // as the program manager copies a list
        working.push_back(*original);
        EXPECT_EQ(working[1].m_Records.lines.data(), firstLine);
    }
    ASSERT_FALSE(records.expired()) << "destroying copies keeps the records";
    EXPECT_EQ(original->m_Records.lines.data(), firstLine);

    std::vector<zmap::ProgramEntry> list{*original};
    original.reset();
    EXPECT_FALSE(records.expired()) << "the list's copy still holds them";
    list = {};
    EXPECT_TRUE(records.expired());
}

}  // namespace
