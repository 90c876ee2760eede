/*
 * Checks the replace-all functions with and without case, ReplaceAllOccurrences and ReplaceRange.
 * Each returns the new text, or no value when nothing changes or the request is refused. The
 * replace-all forms also report how many matches they replaced, or where each one was.
 */
#include "editor/text/replace_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReplaceAllCase {
    const char* name;
    std::string text;
    std::string search;
    std::string replacement;
    bool matchCase;
    const char* expected;  // nullptr: the text stays as it is
    int count;
};

TEST(ReplaceAllInText, ReplacesEveryOccurrenceOnce)
{
    // AAA with AA gives BA and a count of 1: the scan goes on after the replaced bytes, so matches
    // never overlap.
    const ReplaceAllCase cases[] = {
        {"two in a line", "X1 X2", "X", "Y", true, "Y1 Y2", 2},
        {"no overlap", "AAA", "AA", "B", true, "BA", 1},
        {"longer replacement", "G0 X1", "X", "XX", true, "G0 XX1", 1},
        {"empty replacement deletes", "G0 X1", " ", "", true, "G0X1", 1},
        {"no match", "G0 X1", "Z", "Y", true, nullptr, 0},
        {"case differs", "G0 x1", "X", "Y", true, nullptr, 0},
        {"without case, the text around keeps its case", "g0 x1 X2", "X", "Y", false, "g0 Y1 Y2", 2},
        {"empty search", "G0", "", "Y", true, nullptr, 0},
        {"empty text", "", "X", "Y", true, nullptr, 0},
        // 圓 is 88 41 and 弧 BB A1: "A" must not take the second byte of 圓.
        {"a second byte is no match", "(\x88\x41\xBB\xA1) A", "A", "B", true, "(\x88\x41\xBB\xA1) B", 1},
        {"nor without case", "(\x88\x41\xBB\xA1) a", "A", "B", false, "(\x88\x41\xBB\xA1) B", 1},
    };
    for (const ReplaceAllCase& c : cases) {
        int count = 0;
        const auto out = c.matchCase ? editor::ReplaceAllInText(c.text, c.search, c.replacement, count)
                                     : editor::ReplaceAllInTextNoCase(c.text, c.search, c.replacement, count);
        // A null expected means no value comes back; the count is still checked.
        if (c.expected == nullptr) {
            EXPECT_FALSE(out.has_value()) << c.name;
        } else {
            EXPECT_EQ(out.value_or("(same)"), c.expected) << c.name;
        }
        EXPECT_EQ(count, c.count) << c.name;
    }
}

TEST(ReplaceAllOccurrences, TellsWhereEachOccurrenceWas)
{
    // The starting 99 shows the list is replaced, not appended to. The positions 0, 3 and 6 are
    // offsets in the input, since in the output the matches sit at 0, 4 and 8.
    std::vector<int> positions{99};
    const auto out = editor::ReplaceAllOccurrences("x1 X2 x3", "X", "YY", false, positions);
    EXPECT_EQ(out.value_or(""), "YY1 YY2 YY3");
    EXPECT_EQ(positions, (std::vector<int>{0, 3, 6}));
}

TEST(ReplaceRange, ReplacesTheBytesBetween)
{
    // The range runs from the first index up to, but not including, the second, so 3 to 4 is the
    // X. A start after the end, an end past the length of 5, or any range in empty text gives no
    // value.
    EXPECT_EQ(editor::ReplaceRange("G0 X1", 3, 4, "Y").value_or(""), "G0 Y1");
    EXPECT_EQ(editor::ReplaceRange("G0 X1", 3, 5, "").value_or(""), "G0 ");
    EXPECT_EQ(editor::ReplaceRange("G0 X1", 0, 0, "N1 ").value_or(""), "N1 G0 X1");
    EXPECT_FALSE(editor::ReplaceRange("G0 X1", 4, 3, "Y").has_value());
    EXPECT_FALSE(editor::ReplaceRange("G0 X1", 3, 6, "Y").has_value());
    EXPECT_FALSE(editor::ReplaceRange("", 0, 0, "Y").has_value());
}

}  // namespace
