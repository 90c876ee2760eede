/*
 * Converts the single-byte letters of each program line to one case, stepping over each GBK byte
 * pair whole. ConvertCase reads every line into one buffer, converts it in place, and writes it
 * back only when a byte changed. The first write error is returned at once, and the lines
 * converted before it stay converted.
 */
#include "editor/ncfunctions/case_conversion.h"

#include "platform/gbk_bytes.h"

namespace editor::ncfunctions {

bool ConvertLineCase(std::string& line, LetterCase target)
{
    const char from = target == LetterCase::Upper ? 'a' : 'A';
    const char to = target == LetterCase::Upper ? 'A' : 'a';
    constexpr int kLetters = 26;
    bool changed = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        // A pair consumes both bytes, so a second byte equal to a letter is never converted.
        if (i + 1 < line.size() && platform::isGbkPair(c, static_cast<unsigned char>(line[i + 1]))) {
            ++i;
            continue;
        }
        if (line[i] >= from && line[i] < from + kLetters) {
            // For upper case 'g' becomes 'g' − 'a' + 'A' = 'G'; only the 26 letters from from
            // onwards match, so digits and other symbols stay.
            line[i] = static_cast<char>(line[i] - from + to);
            changed = true;
        }
    }
    return changed;
}

TextError ConvertCase(CProgramText& text, LetterCase target)
{
    std::string line;  // one buffer for the whole program
    const int count = text.GetLineCount();
    for (int i = 0; i < count; ++i) {
        line.assign(text.Line(i));
        if (!ConvertLineCase(line, target)) {
            continue;
        }
        if (const TextError error = text.SetLine(i, line); error != TextError::None) {
            return error;
        }
    }
    return TextError::None;
}

}  // namespace editor::ncfunctions
