/*
 * Checks two helpers used by the gouge view against hand-built path records. FindItemOfLine maps a
 * program line to the index of an item carrying that line. MakePathInfoTexts turns the item at an
 * index into a kind caption and twenty label and value strings. In each item, the second field
 * indexes a record list and the third holds the line. The tests share no state.
 */
#include "gouge/ui/gouge_hit.h"
#include "gouge/ui/path_info_texts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using gouge::ui::FindItemOfLine;

// Gives one feed item per listed line, in order, so each item's index is its place in the list.
// Its record index and last field stay 0.
std::vector<nc::PathItem> itemsOnLines(std::initializer_list<std::int32_t> lines)
{
    std::vector<nc::PathItem> items;
    for (const std::int32_t line : lines) {
        items.push_back({nc::kItemFeed, 0, line, 0});
    }
    return items;
}

// One table row: a label printed on failure, the items, the line sought, and the expected index,
// or nullopt when no item should be found.
struct FindCase {
    const char* what;
    std::vector<nc::PathItem> items;
    std::int64_t line;
    std::optional<std::size_t> found;
};

TEST(FindItemOfLine, NearestItemOutwardFromTheLine)
{
    const FindCase cases[] = {
        {"items 4 and 6 carry line 5", itemsOnLines({0, 1, 2, 3, 5, 9, 5, 9}), 5, 4},
        {"the lower index first at equal distance", itemsOnLines({0, 2, 9, 2, 5}), 2, 1},
        {"a hit on the first item", itemsOnLines({3, 8, 8}), 3, 0},
        {"the line's own index", itemsOnLines({4, 4, 4, 4, 4}), 4, 4},
        {"a line no item carries", itemsOnLines({0, 1, 2}), 7, std::nullopt},
        {"a line at the count", itemsOnLines({0, 1, 3}), 3, 2},
        {"a line far beyond the count", itemsOnLines({0, 1, 2}), 1000, std::nullopt},
        {"the last item from a line far beyond", itemsOnLines({0, 1, 2000000000}), 2000000000, 2},
        {"no items", {}, 0, std::nullopt},
    };
    for (const FindCase& c : cases) {
        // Exactly sized, so a read past the items is an address fault.
        EXPECT_EQ(FindItemOfLine(c.items, c.line), c.found) << c.what;
    }
}

TEST(PathInfoTexts, AClockwiseArcFillsTenPairs)
{
    const std::vector<nc::PathItem> items{{nc::kItemCwArc, 0, 11, 0}};
    nc::PathArc arc;
    arc.startX = 1.5f;
    arc.startY = -2.0f;
    arc.startZ = 0.25f;
    arc.endX = 3.0f;
    arc.endY = 4.125f;
    arc.endZ = 0.0f;
    arc.centreX = 2.0f;
    arc.centreY = 1.0f;
    arc.centreZ = 0.0f;
    arc.radius = 3.5f;
    const std::vector<nc::PathArc> arcs{arc};
    const auto texts = gouge::ui::MakePathInfoTexts({items, {}, arcs, {}}, 0);
    ASSERT_TRUE(texts);
    EXPECT_EQ(texts->kind, "刀轨类型：CW");
    // Values are printed with four decimals, so 0.25f reads 0.2500. The pairs run start point, end
    // point, centre, then radius.
    const std::array<std::string, 20> expected{"X1 =", "1.5000", "Y1 =", "-2.0000", "Z1 =", "0.2500",
                                               "X2 =", "3.0000", "Y2 =", "4.1250",  "Z2 =", "0.0000",
                                               "CX =", "2.0000", "CY =", "1.0000",  "CZ =", "0.0000",
                                               "Radius =", "3.5000"};
    EXPECT_EQ(texts->pairs, expected);
}

TEST(PathInfoTexts, LinesFillSixPairsOtherKindsNothing)
{
    // Items 0 and 1 share line record 0, item 2 is a tool change, and item 3 names record 4 while
    // only one line record exists.
    const std::vector<nc::PathItem> items{{nc::kItemCycleFeed, 0, 2, 0}, {nc::kItemFeed, 0, 3, 0},
                                          {nc::kItemToolChange, 5, 5, 0}, {nc::kItemFeed, 4, 6, 0}};
    const std::vector<nc::PathLine> lines{{1, 2, 3, 4, 5, 6, 100, 0, 0}};
    const nc::PathRecordsView records{items, lines, {}, {}};
    const auto cycle = gouge::ui::MakePathInfoTexts(records, 0);
    ASSERT_TRUE(cycle);
    EXPECT_EQ(cycle->kind, "刀轨类型：FIXED_CYCLE");
    EXPECT_EQ(cycle->pairs[10], "Z2 =");
    EXPECT_EQ(cycle->pairs[11], "6.0000");
    // A line fills indices 0 to 11 only; the eight strings an arc uses for centre and radius stay
    // empty.
    for (std::size_t i = 12; i < cycle->pairs.size(); ++i) {
        EXPECT_TRUE(cycle->pairs[i].empty()) << i;
    }
    EXPECT_EQ(gouge::ui::MakePathInfoTexts(records, 1)->kind, "刀轨类型：LINE");
    EXPECT_FALSE(gouge::ui::MakePathInfoTexts(records, 2)) << "a tool change";
    EXPECT_FALSE(gouge::ui::MakePathInfoTexts(records, 3)) << "a record index past the lines";
    EXPECT_FALSE(gouge::ui::MakePathInfoTexts(records, 4)) << "past the items";
}

}  // namespace
