#pragma once

// Rewrites a whole NC program in place by the words of the current controller definition:
// line numbers, spaces between words, feed and spindle numbers, and the coordinates of a
// translation, rotation or mirror. It does not interpret the program; it finds the words
// of the address and instruction tables byte for byte (upper-case table words do not
// match lower-case text) and rewrites the numbers after them. Lines are never added or
// removed, and a line in which nothing matched keeps its bytes.
//
// Without an interpreter, or with an empty address table, every operation but
// DeleteSpaces changes nothing. An operation that runs out of memory returns
// OutOfMemory: the lines written so far keep their new text, the rest their old text.

#include "editor/model/program_text.h"

#include "nc/address_kind.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nc {
class CNcInterpreter;
}

namespace editor {

enum class ScaledStyle;

// How Translate, Rotate and Mirror write the numbers they compute (see FormatNcNumber).
struct NcNumberFormat {
    int integerDigits = 3;
    int decimalDigits = 3;
    bool leadZero = false;
    bool trailZero = false;
    bool sign = false;
};

class CNcTextTransform {
public:
    // The tables are read from interpreter (may be null) now; text is rewritten in place.
    CNcTextTransform(const nc::CNcInterpreter* interpreter, CProgramText& text, bool decimalComma);
    CNcTextTransform(const CNcTextTransform&) = delete;
    CNcTextTransform& operator=(const CNcTextTransform&) = delete;
    virtual ~CNcTextTransform();

    // Removes the leading line numbers, then puts "N<n> " in front of every line ("<n> "
    // without a line-number word): n runs from start by step and starts again after maximum.
    TextError AddLineNumbers(int start, int maximum, int step);
    // Removes the line-number word with its digits and the spaces around them at the
    // start of each line.
    TextError DeleteLineNumbers();
    // One space before every recognised word that has none; comments stay as they are.
    TextError AddSpaces();
    // Removes every space byte; tabs stay.
    TextError DeleteSpaces();
    // By percent: every feed number times percent / 100, truncated on the number's own
    // decimals (F333 at 150 % gives F499.); otherwise value in every feed word.
    TextError ScaleFeed(bool byPercent, bool addZero, int percent, int value);
    TextError ScaleSpindle(bool byPercent, int percent, int value);
    // Adds the offsets to X, Y and Z words; an axis with offset 0 keeps its text.
    TextError Translate(const NcNumberFormat& format, float dx, float dy, float dz);
    // Turns X/Y coordinates and arc centres by angle degrees (counter-clockwise seen from
    // +Z) about (centreX, centreY). Coordinates are modal: a line writes only the rotated
    // coordinates that changed, in the place of its first X or Y word.
    TextError Rotate(const NcNumberFormat& format, float centreX, float centreY, float angle);
    // Mirrors X (axis 0) at x or Y (axis 1) at y, and swaps the arc directions.
    TextError Mirror(const NcNumberFormat& format, int axis, float x, float y);

    // The code of the first instruction row with that function code; empty when none.
    std::string_view FindInstructionCode(int function) const;

private:
    struct Instruction {
        std::string code;
        int function = 0;
    };
    // Rewrites every line through build(index, line, out): true when out holds a
    // changed line. The build may keep state from line to line.
    template <class Build>
    TextError rewriteLines(Build&& build);
    TextError scaleWord(int kind, bool byPercent, int percent, int value, ScaledStyle style);
    const std::string& word(int kind) const { return m_words[static_cast<std::size_t>(kind)]; }
    bool hasTables() const { return !m_addresses.empty(); }
    // The number text a coordinate transform writes.
    void formatNumber(std::string& out, float value, const NcNumberFormat& format) const;

    CProgramText& m_text;
    bool m_decimalComma;
    std::vector<std::string> m_addresses;  // every address row's word, in table order
    std::array<std::string, nc::kAddressKindCount> m_words;  // the last row's word per kind
    std::vector<Instruction> m_instructions;
    std::string m_programStart;
    std::string m_programEnd;
    std::string m_commentStart;
    bool m_arcCentreAbsolute = false;
};

}  // namespace editor
