#pragma once

// One settings file described as a table of its keys, from which the loader, the writer
// and the tests work. Each row names the key's section and key, how its value is read
// (the rule), the member of the settings struct it fills, its default, its range and its
// buffer size. Rows are read in table order.

#include "settings/allowance_bands.h"
#include "settings/colour.h"
#include "settings/log_font.h"
#include "settings/page_setup.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace settings {

inline constexpr std::size_t kLetterColourCount = 29;  // A..Z, '%', '#', '/'
inline constexpr std::size_t kOverCutBlockSize = 64;
using OverCutBlock = std::array<std::uint8_t, kOverCutBlockSize>;
using LetterColours = std::array<Colour, kLetterColourCount>;

// A section name that stands for the unit section (MetricCutting or EnglishCutting).
inline constexpr std::string_view kUnitSectionKey = "<unit>";

enum class Rule : std::uint8_t {
    Integer,           // decimal; clamped into [min, max] when min <= max
    Flag,              // any non-zero value is on
    BoundedFlag,       // clamped into 0..1: a negative value is off
    Text,              // at most buffer - 1 bytes
    PositiveNumber,    // text read into a float; a value not above 0 takes the default text
    Tolerance,         // text; not above 0 -> lowest, 1 or more -> highest, else normalised
    Block,             // fixed-size block; missing or of another size leaves the member as it was
    BandCount,         // number of allowance bands; outside [min, max] -> the default
    BandColours,       // count x 4-byte colour block; otherwise the default bands' colours
    BandLimits,        // count x 4-byte float block; otherwise the default bands' limits
};

template <class S>
using MemberRef = std::variant<std::monostate, int S::*, bool S::*, std::string S::*, float S::*, Colour S::*,
                               LetterColours S::*, LogFont S::*, PageSetup S::*, OverCutBlock S::*,
                               AllowanceBands S::*>;

template <class S>
struct KeyRow {
    std::string_view section{};       // a section name or kUnitSectionKey
    std::string_view key{};
    Rule rule = Rule::Integer;
    MemberRef<S> member{};
    std::size_t index = 0;            // element of a LetterColours member
    int intDefault = 0;
    std::string_view textDefault{};     // metric default of unit-dependent texts
    std::string_view inchTextDefault{}; // empty: the same as textDefault
    int min = 0;
    int max = -1;                     // min > max: no range
    std::size_t buffer = 0;           // text buffer size in bytes, terminator included
    std::string_view factorySection{};  // section holding the factory copy; empty: none
    bool written = true;              // the file's settings command writes it

    constexpr bool hasRange() const { return min <= max; }
    constexpr std::string_view defaultText(bool metric) const
    {
        return metric || inchTextDefault.empty() ? textDefault : inchTextDefault;
    }
};

// Whether a row's rule, member and sizes belong together; every table is checked with it
// at compile time.
template <class S>
constexpr bool rowIsConsistent(const KeyRow<S>& row)
{
    const auto& m = row.member;
    switch (row.rule) {
    case Rule::Integer:
        return std::holds_alternative<int S::*>(m);
    case Rule::Flag:
    case Rule::BoundedFlag:
        return std::holds_alternative<bool S::*>(m) && (row.intDefault == 0 || row.intDefault == 1);
    case Rule::Text:
    case Rule::Tolerance:
        return std::holds_alternative<std::string S::*>(m) && row.buffer > 0;
    case Rule::PositiveNumber:
        return std::holds_alternative<float S::*>(m) && row.buffer > 0 && !row.textDefault.empty();
    case Rule::Block:
        return std::holds_alternative<Colour S::*>(m) || std::holds_alternative<LogFont S::*>(m) ||
               std::holds_alternative<PageSetup S::*>(m) || std::holds_alternative<OverCutBlock S::*>(m) ||
               (std::holds_alternative<LetterColours S::*>(m) && row.index < kLetterColourCount);
    case Rule::BandCount:
        return std::holds_alternative<AllowanceBands S::*>(m) && row.hasRange();
    case Rule::BandColours:
    case Rule::BandLimits:
        return std::holds_alternative<AllowanceBands S::*>(m);
    }
    return false;
}

template <class S, std::size_t N>
constexpr bool tableIsConsistent(const KeyRow<S> (&table)[N])
{
    for (const KeyRow<S>& row : table) {
        if (!rowIsConsistent(row) || row.key.empty() || row.section.empty()) {
            return false;
        }
    }
    return true;
}

}  // namespace settings
