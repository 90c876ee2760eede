/*
 * Generic readers and writers that walk a key table and move each row's value between an IniFile
 * and a settings struct. readKey and writeKey first pick the section through sectionOf, then
 * std::visit the row's member pointer, letting the member type choose the handling. The row's rule
 * then separates flags from bounded flags, plain texts from tolerances, and the three band rows.
 * Rows run in table order, which matters for bands because the colour and limit rows size their
 * blocks from the bands the count row built. textsFitOnOneLine lets a writer refuse values before
 * touching the file.
 */
#pragma once

// Reading and writing a settings struct through its key table.

#include "platform/ini_file.h"
#include "platform/number_scan.h"
#include "settings/key_table.h"
#include "settings/unit.h"
#include "settings/value_text.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

namespace settings {

// A default-constructed context ({}) means the current sections and the metric defaults.
struct KeyContext {
    bool metric = true;   // picks the unit section and the unit's defaults
    bool factory = false; // read the factory sections instead of the current ones
};

namespace detail {

// Merges several lambdas into one visitor, so std::visit calls the lambda whose parameter matches
// the member pointer type. The generic lambdas take every type no other lambda names.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Whether S can hold a member of type T at all. Every table's member variant lists every
// member type; a visitor reads only the types that fit, so GCC sees no read of a member
// larger than the struct (it warns about those in Release).
template <class T, class S>
inline constexpr bool canHoldMember = sizeof(T) <= sizeof(S);

// The section a row reads in this context; empty when the row has no factory copy.
template <class S>
std::string_view sectionOf(const KeyRow<S>& row, const KeyContext& ctx)
{
    // In factory mode the unit section key is not resolved: factorySection is used as it stands,
    // and an empty one makes readKey and writeKey skip the row.
    if (ctx.factory) {
        return row.factorySection;
    }
    return row.section == kUnitSectionKey ? unitSection(ctx.metric) : row.section;
}

// The last branch covers std::array members such as OverCutBlock, whose byte size is its element
// count of 64.
template <class T>
constexpr std::size_t blockSizeOf()
{
    if constexpr (std::is_same_v<T, Colour>) {
        return kColourBlockSize;
    } else if constexpr (std::is_same_v<T, LogFont>) {
        return kLogFontBlockSize;
    } else if constexpr (std::is_same_v<T, PageSetup>) {
        return kPageSetupBlockSize;
    } else {
        return std::tuple_size_v<T>;
    }
}

template <class T>
void putBlock(std::span<std::uint8_t> block, const T& value)
{
    if constexpr (std::is_same_v<T, Colour>) {
        putColour(block, 0, value);
    } else if constexpr (std::is_same_v<T, LogFont>) {
        putLogFont(block, value);
    } else if constexpr (std::is_same_v<T, PageSetup>) {
        putPageSetup(block, value);
    } else {
        std::copy(value.begin(), value.end(), block.begin());
    }
}

template <class T>
T getBlock(std::span<const std::uint8_t> block)
{
    if constexpr (std::is_same_v<T, Colour>) {
        return getColour(block, 0);
    } else if constexpr (std::is_same_v<T, LogFont>) {
        return getLogFont(block);
    } else if constexpr (std::is_same_v<T, PageSetup>) {
        return getPageSetup(block);
    } else {
        T value{};
        std::copy(block.begin(), block.end(), value.begin());
        return value;
    }
}

// A failed readStruct leaves out untouched, so the member keeps its struct default or an earlier
// value.
template <class T>
bool readBlock(const platform::IniFile& ini, std::string_view section, std::string_view key, T& out)
{
    std::array<std::uint8_t, blockSizeOf<T>()> bytes{};
    if (!ini.readStruct(section, key, bytes)) {
        return false;
    }
    out = getBlock<T>(bytes);
    return true;
}

template <class T>
void writeBlock(platform::IniFile& ini, std::string_view section, std::string_view key, const T& value)
{
    // The array is zero-filled so that bytes the put functions do not set are written as zeros.
    std::array<std::uint8_t, blockSizeOf<T>()> bytes{};
    putBlock(std::span<std::uint8_t>(bytes), value);
    ini.writeStruct(section, key, bytes);
}

std::string readText(const platform::IniFile& ini, std::string_view section, std::string_view key,
                     std::string_view def, std::size_t buffer);
std::string toleranceText(std::string_view text);
void readBandColours(const platform::IniFile& ini, std::string_view section, std::string_view key,
                     AllowanceBands& bands, bool metric);
void readBandLimits(const platform::IniFile& ini, std::string_view section, std::string_view key,
                    AllowanceBands& bands, bool metric);
void writeBandColours(platform::IniFile& ini, std::string_view section, std::string_view key,
                      const AllowanceBands& bands);
void writeBandLimits(platform::IniFile& ini, std::string_view section, std::string_view key,
                     const AllowanceBands& bands);

// std::clamp needs min <= max, so callers use this only when hasRange() holds.
inline int clampToRange(int value, int min, int max) { return std::clamp(value, min, max); }

}  // namespace detail

template <class S>
void readKey(const platform::IniFile& ini, const KeyRow<S>& row, S& out, const KeyContext& ctx)
{
    const std::string_view section = detail::sectionOf(row, ctx);
    // Skipping leaves the member at whatever the struct already held.
    if (section.empty()) {
        return;
    }
    const std::string_view key = row.key;
    std::visit(
        detail::Overloaded{
            [](std::monostate) {},
            [&](int S::*m) {
                const int v = ini.readInt(section, key, row.intDefault);
                // For example, with range 0..9 a stored 12 gives 9 and -3 gives 0. Rows with no
                // range (min 0, max -1) keep the value as read.
                out.*m = row.hasRange() ? detail::clampToRange(v, row.min, row.max) : v;
            },
            [&](bool S::*m) {
                const int v = ini.readInt(section, key, row.intDefault);
                // A stored -1 gives on for Flag but off for BoundedFlag; a stored 2 gives on for
                // both.
                out.*m = row.rule == Rule::BoundedFlag ? v > 0 : v != 0;
            },
            [&](std::string S::*m) {
                // The text is cut to the buffer before the tolerance check, and the default text
                // is chosen by unit.
                std::string text = detail::readText(ini, section, key, row.defaultText(ctx.metric), row.buffer);
                if (row.rule == Rule::Tolerance) {
                    text = detail::toleranceText(text);
                }
                out.*m = std::move(text);
            },
            [&](float S::*m) {
                const std::string_view def = row.defaultText(ctx.metric);
                double v = platform::leadingNumber(detail::readText(ini, section, key, def, row.buffer));
                // Beyond a float (1e39) is no tolerance either.
                if (!(v > 0.0) || !std::isfinite(static_cast<float>(v))) {
                    // rowIsConsistent requires a non-empty textDefault for these rows, so there is
                    // always a default text to parse.
                    v = platform::leadingNumber(def);
                }
                out.*m = static_cast<float>(v);
            },
            [&](LetterColours S::*m) { detail::readBlock(ini, section, key, (out.*m)[row.index]); },
            [&](AllowanceBands S::*m) {
                AllowanceBands& bands = out.*m;
                // The count row replaces the whole bands object with the defaults for that count,
                // so it must come before the colour and limit rows. For example, with range 1..5 a
                // stored 7 takes intDefault.
                if (row.rule == Rule::BandCount) {
                    int count = ini.readInt(section, key, row.intDefault);
                    if (count < row.min || count > row.max) {
                        count = row.intDefault;
                    }
                    bands = defaultAllowanceBands(count, ctx.metric);
                } else if (row.rule == Rule::BandColours) {
                    detail::readBandColours(ini, section, key, bands, ctx.metric);
                } else {
                    detail::readBandLimits(ini, section, key, bands, ctx.metric);
                }
            },
            [&](auto S::*m) { detail::readBlock(ini, section, key, out.*m); },
        },
        row.member);
}

template <class S>
void readKeys(const platform::IniFile& ini, std::span<const KeyRow<S>> table, S& out, const KeyContext& ctx)
{
    // Each row writes only its own member, so later rows see the effects of earlier ones, such as
    // a rebuilt AllowanceBands.
    for (const KeyRow<S>& row : table) {
        readKey(ini, row, out, ctx);
    }
}

// Writes one row's value as the settings commands do: integers and flags as "%d"
// (clamped into the row's range), texts as they are, blocks in their block form.
template <class S>
void writeKey(platform::IniFile& ini, const KeyRow<S>& row, const S& in, const KeyContext& ctx)
{
    const std::string_view section = detail::sectionOf(row, ctx);
    if (section.empty()) {
        return;
    }
    const std::string_view key = row.key;
    std::visit(
        detail::Overloaded{
            [](std::monostate) {},
            [&](int S::*m) {
                const int v = in.*m;
                // Clamping also happens here. A recentFileCount of 15 is written as 9, though the
                // struct passed in still holds 15.
                ini.writeInt(section, key, row.hasRange() ? detail::clampToRange(v, row.min, row.max) : v);
            },
            [&](bool S::*m) { ini.writeInt(section, key, in.*m ? 1 : 0); },
            [&](std::string S::*m) { ini.writeString(section, key, in.*m); },
            [&](float S::*m) { ini.writeString(section, key, detail::formatFloat(in.*m)); },
            [&](LetterColours S::*m) { detail::writeBlock(ini, section, key, (in.*m)[row.index]); },
            [&](AllowanceBands S::*m) {
                const AllowanceBands& bands = in.*m;
                if (row.rule == Rule::BandCount) {
                    // The count row writes the number of bands, while the colour and limit rows
                    // write one entry per band.
                    ini.writeInt(section, key, bands.count());
                } else if (row.rule == Rule::BandColours) {
                    detail::writeBandColours(ini, section, key, bands);
                } else {
                    detail::writeBandLimits(ini, section, key, bands);
                }
            },
            [&](auto S::*m) { detail::writeBlock(ini, section, key, in.*m); },
        },
        row.member);
}

template <class S>
void writeKeys(platform::IniFile& ini, std::span<const KeyRow<S>> table, const S& in, const KeyContext& ctx)
{
    for (const KeyRow<S>& row : table) {
        // Rows with written false are still read by readKeys; they are only left out of writing.
        if (row.written) {
            writeKey(ini, row, in, ctx);
        }
    }
}

using platform::fitsOnOneLine;

// Whether every text of values fits on one line, so that a writer can refuse the values
// before changing anything.
template <class S>
bool textsFitOnOneLine(std::span<const KeyRow<S>> table, const S& values)
{
    for (const KeyRow<S>& row : table) {
        // std::get_if yields a pointer to the member pointer, hence the double dereference. Only
        // string members are checked.
        if (const auto* member = std::get_if<std::string S::*>(&row.member);
            member != nullptr && !fitsOnOneLine(values.**member)) {
            return false;
        }
    }
    return true;
}

// The size in bytes of a row's block, the band blocks sized by the bands of values (0
// for rows that are not blocks).
template <class S>
std::size_t blockSize(const KeyRow<S>& row, const S& values)
{
    // For example, a colour or limit row of 3 bands gives 12, a BandCount row gives 0, and a
    // LetterColours row gives the size of one colour.
    return std::visit(detail::Overloaded{
                          [](std::monostate) -> std::size_t { return 0; },
                          [](int S::*) -> std::size_t { return 0; },
                          [](bool S::*) -> std::size_t { return 0; },
                          [](std::string S::*) -> std::size_t { return 0; },
                          [](float S::*) -> std::size_t { return 0; },
                          [&](AllowanceBands S::*m) -> std::size_t {
                              // For a struct smaller than AllowanceBands the branch is discarded
                              // and the lambda returns 0.
                              if constexpr (detail::canHoldMember<AllowanceBands, S>) {
                                  return row.rule == Rule::BandCount ? 0 : (values.*m).colours.size() * 4;
                              }
                              return 0;
                          },
                          [](LetterColours S::*) -> std::size_t { return kColourBlockSize; },
                          []<class T>(T S::*) -> std::size_t { return detail::blockSizeOf<T>(); },
                      },
                      row.member);
}

// Whether two structs hold the same value for one row (tests compare a loaded file with
// the table's defaults row by row through it).
template <class S>
bool sameValue(const KeyRow<S>& row, const S& a, const S& b)
{
    // A LetterColours row compares only its own element, so rows sharing one array are checked
    // separately. Member types the struct cannot hold compare as equal.
    return std::visit(detail::Overloaded{
                          [](std::monostate) { return true; },
                          [&](LetterColours S::*m) {
                              if constexpr (detail::canHoldMember<LetterColours, S>) {
                                  return (a.*m)[row.index] == (b.*m)[row.index];
                              }
                              return true;
                          },
                          [&]<class T>(T S::*m) {
                              if constexpr (detail::canHoldMember<T, S>) {
                                  return a.*m == b.*m;
                              }
                              return true;
                          },
                      },
                      row.member);
}

}  // namespace settings
