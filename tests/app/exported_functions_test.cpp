/*
 * m_StrSearch is checked against a table: a hit returns 1 and moves *position to where the match
 * starts, and every refusal returns 0 and leaves position as passed. Forward search takes the
 * first match at or after position, and backward takes the last match starting at or before it.
 */
#include "app/exported_functions.h"

#include <gtest/gtest.h>

namespace {

TEST(ExportedStrSearch, FindsAndRefusesAsItsCallersExpect)
{
    struct Case {
        const char* name;
        const char* text;
        const char* pattern;
        int position;
        int forward;
        int expected;  // -1: 0 returned, position unchanged
    };
    const Case cases[] = {
        {"forward from 0", "ABCABC", "BC", 0, 1, 1},
        {"forward from 2", "ABCABC", "BC", 2, 1, 4},
        {"backward from 5", "ABCABC", "BC", 5, 0, 4},
        {"backward from 3", "ABCABC", "BC", 3, 0, 1},
        {"forward from 5", "ABCABC", "BC", 5, 1, -1},
        {"null text", nullptr, "BC", 0, 1, -1},
        {"null pattern", "ABCABC", nullptr, 0, 1, -1},
        {"empty text", "", "BC", 0, 1, -1},
        {"empty pattern", "ABCABC", "", 0, 1, -1},
        {"pattern longer than the text", "BC", "BCBC", 0, 1, -1},
        {"negative position", "ABCABC", "BC", -2, 1, -1},
        {"position past the end", "ABCABC", "BC", 7, 0, -1},
    };
    for (const Case& c : cases) {
        int position = c.position;
        EXPECT_EQ(m_StrSearch(c.text, c.pattern, &position, c.forward), c.expected >= 0 ? 1 : 0) << c.name;
        EXPECT_EQ(position, c.expected >= 0 ? c.expected : c.position) << c.name;
    }
    // A null position pointer is refused even though the text contains the pattern.
    EXPECT_EQ(m_StrSearch("ABC", "B", nullptr, 1), 0);
}

}  // namespace
