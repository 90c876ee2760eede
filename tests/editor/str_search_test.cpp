/*
 * Checks editor::m_StrSearch over a table of cases. Each case runs one search from a starting byte
 * position, forward or backward, with or without case. The table gives the match start the search
 * must leave in the position, or -1 when the search must fail and leave the position as given.
 * Cases also cover double-byte characters, whose second byte must never start a match or be case
 * folded.
 */
#include "editor/text/str_search.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SearchCase {
    const char* name;
    std::string text;
    std::string pattern;
    int position;
    bool forward;
    bool matchCase;
    int expected;  // -1: no match, position unchanged
};

TEST(StrSearch, FindsForwardAndBackward)
{
    // Backward matches start at or before the position, which may equal the text's length (6 here)
    // but not exceed it; forward from 5 fails because only one byte remains for the two-byte
    // pattern.
    const SearchCase cases[] = {
        {"forward from 0", "ABCABC", "BC", 0, true, true, 1},
        {"forward from 2", "ABCABC", "BC", 2, true, true, 4},
        {"backward from 5", "ABCABC", "BC", 5, false, true, 4},
        {"backward from 3", "ABCABC", "BC", 3, false, true, 1},
        {"forward from 5", "ABCABC", "BC", 5, true, true, -1},
        {"backward from the text's length", "ABCABC", "BC", 6, false, true, 4},
        {"backward before any match", "ABCABC", "BC", 0, false, true, -1},
        {"empty text", "", "BC", 0, true, true, -1},
        {"empty pattern", "ABC", "", 0, true, true, -1},
        {"pattern longer than the text", "AB", "ABC", 0, true, true, -1},
        {"negative position", "ABCABC", "BC", -1, true, true, -1},
        {"position past the text", "ABCABC", "BC", 7, false, true, -1},
        {"case matters", "G01 X1", "g01", 0, true, true, -1},
        {"case ignored", "G01 X1", "g01", 0, true, false, 0},
        {"case ignored backward", "x1 X1", "x1", 4, false, false, 3},
        // 圓 is 88 41: its second byte reads 'A'.
        {"no match from a second byte", "(\x88\x41)A", "A", 0, true, true, 4},
        {"none backward from a second byte", "(\x88\x41)", "A", 3, false, false, -1},
        {"second byte not folded", "(\x88\x41)", "\x88\x61", 0, true, false, -1},
        {"double-byte pattern", "X(\x88\x41)", "\x88\x41", 0, true, false, 2},
    };
    for (const SearchCase& c : cases) {
        int position = c.position;
        const bool found = editor::m_StrSearch(c.text, c.pattern, position, c.forward, c.matchCase);
        EXPECT_EQ(found, c.expected >= 0) << c.name;
        EXPECT_EQ(position, c.expected >= 0 ? c.expected : c.position) << c.name;
    }
}

}  // namespace
