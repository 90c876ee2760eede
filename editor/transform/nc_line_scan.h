#pragma once

// Reading NC words out of one program line the way the text transforms do: tokens (a run
// of number characters, a double-byte character, or one byte), words that end at a token
// end, and the number after a word. Lines are GBK: a word never starts on the second
// byte of a double-byte character, so a character whose second byte is 'X' stays text.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace editor {

// A number read after a word: where its text ends and its value.
struct NcNumber {
    std::size_t end = 0;
    float value = 0.0f;
};

class CNcLineScan {
public:
    explicit CNcLineScan(bool decimalComma) : m_decimalComma(decimalComma) {}

    // The line the following calls read; the view must outlive them.
    void Reset(std::string_view line);
    std::string_view Line() const { return m_line; }
    std::size_t Size() const { return m_line.size(); }

    // Digits, signs and the decimal separator ('.', or ',' under decimal comma).
    bool IsNumberChar(char c) const;
    // The end of the token at p, one space at p skipped; the line's size at or past it.
    std::size_t NextTokenEnd(std::size_t p) const;
    // True when the bytes before p are word and the word starts a character.
    bool EndsWithWordAt(std::string_view word, std::size_t p) const;
    // The number after a word ending at p (one space skipped), read as far as the number
    // characters go; nothing when there are none or the value is not a finite float.
    std::optional<NcNumber> ParseNumber(std::size_t p) const;
    // The run of number characters after a word ending at p (one space skipped).
    std::string_view NumberRun(std::size_t p) const;
    // False where byte p is the second byte of a double-byte character.
    bool StartsCharacter(std::size_t p) const { return !m_hasDoubleBytes || m_trail[p] == 0; }

private:
    std::string_view m_line;
    bool m_decimalComma;
    bool m_hasDoubleBytes = false;
    std::vector<unsigned char> m_trail;  // 1 at each second byte; only for lines with any
};

}  // namespace editor
