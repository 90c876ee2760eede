#pragma once

// The bytes of a controller definition file (.ctl): seven sections separated by 0x13,
// fields inside a section separated by 0x11, GBK text, no header and no line structure.
// Numbers are decimal text as typed ("100."), read by their leading number.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nc {

inline constexpr char kSectionSeparator = 0x13;
inline constexpr char kFieldSeparator = 0x11;
inline constexpr int kSectionCount = 7;

// A definition is a few kilobytes; anything this large is not one and is refused
// before it is read.
inline constexpr std::uintmax_t kMaxControllerFileBytes = 16u * 1024u * 1024u;

enum ControllerSection : int {
    kSectionMachine = 0,
    kSectionMultiAxis = 1,
    kSectionAddresses = 2,
    kSectionMotion = 3,
    kSectionCannedCycle = 4,
    kSectionProgramFormat = 5,
    kSectionInstructions = 6,
};

using ControllerSections = std::array<std::string, kSectionCount>;

// Splits at a separator. The text ends at its first NUL; an empty text has no parts; a
// separator that is the last byte ends the split (no empty part after it). At most
// maxParts parts are taken.
std::vector<std::string_view> SplitParts(std::string_view text, char separator, std::size_t maxParts);

// The fields of a section: one more than the separators it holds, a trailing empty
// field included ("G1\x11\x11" has three). An empty section has none.
std::vector<std::string_view> SplitFields(std::string_view section);

// The first seven sections of a file's bytes (later ones are ignored); nullopt when
// there are fewer than seven.
std::optional<ControllerSections> SplitSections(std::string_view fileBytes);

// Joins fields or sections with their separator; nothing before the first or after the
// last, so an empty last field leaves a trailing separator.
std::string JoinFields(const std::vector<std::string>& fields);
std::string JoinSections(const ControllerSections& sections);

// The leading number of a field as a C reader takes it: spaces skipped, an optional
// sign, then digits (and a fraction and exponent for floats); the rest is ignored and a
// field without a number reads as 0. Integers saturate instead of overflowing.
float ReadFieldFloat(std::string_view field);
long long ReadFieldInt(std::string_view field);

// Reads a definition file's bytes: a missing, unreadable or oversized file is an error.
std::error_code ReadControllerFile(const std::filesystem::path& file, std::string& bytes);

// The seven sections of a file, as the controller editor reads them before its pages
// check them; nullopt when the file cannot be read or holds fewer than seven.
std::optional<ControllerSections> ReadControllerSections(const std::filesystem::path& file);

// Writes the seven sections through a temporary file and a rename.
std::error_code WriteControllerFile(const std::filesystem::path& file, const ControllerSections& sections);

}  // namespace nc
