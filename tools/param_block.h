#pragma once

// ToolParamBlock: the tool without its 13 texts, 56 bytes in the 32-bit little-endian
// layout that profile files and tool-list files share.
//
//   0 name (25, zero-terminated)   28 kind (int32)      32 display      36 colour
//  40 shank defined  41 shank display  44 shank colour
//  48 holder defined 49 holder display 52 holder colour
//
// Padding and the name bytes after its NUL are written as zero and never read.

#include "tools/tool_record.h"

#include <array>
#include <cstdint>
#include <span>

namespace tools {

constexpr std::size_t kParamBlockSize = 56;
using ToolParamBlock = std::array<std::uint8_t, kParamBlockSize>;

ToolParamBlock encodeParamBlock(const ToolRecord& tool);

// Takes name, kind, display, colours and the shank and holder flags from a block. A name
// that fills its field without a NUL is cut to kNameCapacity bytes.
void applyParamBlock(std::span<const std::uint8_t, kParamBlockSize> block, ToolRecord& tool);

// The name as the block and ToolLib.ini hold it: at most kNameCapacity bytes, never
// ending inside a GBK character.
std::string storedName(std::string_view name);

}  // namespace tools
