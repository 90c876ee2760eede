/*
 * Checks ConvertLineCase against a table of lines. ASCII letters change case. The second byte of a
 * two-byte character stays as it is even when it equals a letter. A lead byte with no valid byte
 * after it is taken as a single byte. The return value must report whether the line changed.
 */
#include "editor/ncfunctions/case_conversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using editor::ncfunctions::ConvertLineCase;
using editor::ncfunctions::LetterCase;

TEST(CaseConversion, SingleByteLettersOnly)
{
    struct Case {
        const char* name;
        std::string line;
        LetterCase target;
        std::string expected;
    };
    const Case cases[] = {
        {"letters, digits and signs", "g01 x-1.5 (go)", LetterCase::Upper, "G01 X-1.5 (GO)"},
        {"lower", "G01 X-1.5 (GO)", LetterCase::Lower, "g01 x-1.5 (go)"},
        {"second byte a", "(\x81\x61)a", LetterCase::Upper, "(\x81\x61)A"},
        {"second byte A", "(\x81\x41)A", LetterCase::Lower, "(\x81\x41)a"},
        {"a GB2312 character", "\xB5\xB6x", LetterCase::Upper, "\xB5\xB6X"},
        // A lead byte at the end, or before a byte that cannot follow it, stands alone.
        {"a lead byte at the end", "a\x81", LetterCase::Upper, std::string("A\x81")},
        {"a lead byte before a space", "\x81 b", LetterCase::Upper, "\x81 B"},
        {"characters back to back", "\x81\x61\x81\x41z", LetterCase::Upper, "\x81\x61\x81\x41Z"},
    };
    for (const Case& c : cases) {
        std::string line = c.line;
        // Every case in this table changes at least one letter, so each one expects true; a case
        // whose expected text equals its input would expect false.
        EXPECT_EQ(ConvertLineCase(line, c.target), c.line != c.expected) << c.name;
        EXPECT_EQ(line, c.expected) << c.name;
    }
}

}  // namespace
