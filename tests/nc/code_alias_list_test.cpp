/*
 * Splits comma lists with CCodeAliasList and checks the item count, the last item, whole-item
 * lookup and the out-of-range accessors.
 */
#include "nc/code_alias_list.h"

#include <gtest/gtest.h>

namespace {

// One split input, with the number of items expected and the text of the last item.
struct SplitCase {
    const char* text;
    int count;
    const char* last;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class CodeAliasSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CodeAliasSplit, CountsItemsBetweenCommas)
{
    nc::CCodeAliasList list;
    list.Split(GetParam().text);
    EXPECT_EQ(list.GetCount(), GetParam().count);
    // For an empty list this reads index -1, which the next test shows returns an empty string.
    EXPECT_EQ(list.GetAt(list.GetCount() - 1), GetParam().last);
}

// A trailing comma adds an empty item, "," gives two empty items, and an empty text gives none.
// Spaces after a comma stay in the item (" Y"), and '@' is plain text.
INSTANTIATE_TEST_SUITE_P(Lists, CodeAliasSplit,
                         ::testing::Values(SplitCase{"G81,G82,G83,G84,G85,G86,G87,G88", 8, "G88"},
                                           SplitCase{"X,Y,", 3, ""}, SplitCase{"", 0, ""},
                                           SplitCase{",", 2, ""}, SplitCase{"X, Y", 2, " Y"},
                                           SplitCase{"1@G65", 1, "1@G65"}));

TEST(CodeAliasList, FindMatchesWholeItemsOnly)
{
    nc::CCodeAliasList list;
    list.Split("G68,G51");
    EXPECT_EQ(list.Find("G68"), 0);
    EXPECT_EQ(list.Find("G51"), 1);
    EXPECT_EQ(list.Find("G6"), -1);
    // Lookup is case-sensitive and matches only whole items, so neither "G6" nor "g68" is found.
    EXPECT_EQ(list.Find("g68"), -1);
    EXPECT_EQ(list.GetLength(1), 3);
    // Index 2 is past the two items, so its length is 0 and not an error.
    EXPECT_EQ(list.GetLength(2), 0);
    EXPECT_EQ(list.GetAt(-1), "");

    list.Split("");
    // An empty list has no empty item to match, so Find("") gives -1. The next test finds "" when
    // the list does contain an empty item.
    EXPECT_EQ(list.Find(""), -1);
}

TEST(CodeAliasList, EmptyItemIsFoundByEmptyText)
{
    nc::CCodeAliasList list;
    list.Split("X,Y,");
    EXPECT_EQ(list.Find(""), 2);
}

}  // namespace
