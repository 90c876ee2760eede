#pragma once

// The "Dimension" text: the 13 texts of a tool in one line, joined by the byte 0x11 in
// the order tool dimensions 0..3, shank 0..3, holder 0..3, tool number. Each field holds
// at most kDimensionFieldLength bytes.

#include "tools/tool_record.h"

#include <array>
#include <string>
#include <string_view>

namespace tools {

constexpr char kDimensionSeparator = '\x11';
constexpr std::size_t kDimensionFieldCount = 13;
constexpr std::size_t kDimensionFieldLength = 20;
constexpr std::size_t kNumberField = 12;

using DimensionFields = std::array<std::string, kDimensionFieldCount>;

// The text of a tool: always 12 separators, every field cut to its first 20 bytes.
std::string dimensionText(const ToolRecord& tool);

// Splits a text into its fields: the text ends at its last byte or at a NUL; an empty
// field keeps its place; fields beyond maxFields (at most 13) are ignored and missing
// ones stay empty; each field is cut to its first 20 bytes.
DimensionFields splitDimensionText(std::string_view text, std::size_t maxFields = kDimensionFieldCount);

// Puts the 13 fields into the tool's dimensions and number.
void applyDimensionFields(DimensionFields&& fields, ToolRecord& tool);

}  // namespace tools
