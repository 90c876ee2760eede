#pragma once

// The bytes of a tool-list file (.lst): an int32 count (little-endian), then per tool
// its "Dimension" text, the byte 0x13, its 56-byte parameter block (library kind
// numbering) and the byte 0x13. The name is only in the block, the number only in the
// text. The text never holds 0x13; a block may.

#include "tools/tool_record.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools {

constexpr char kToolListRecordEnd = '\x13';

std::string encodeToolList(std::span<const ToolRecord> tools);

// The complete records of a file, in order, at most as many as its count says; a record
// without its whole block is skipped and reading goes on behind its next 0x13. Nothing
// when the file is too short to hold the count or the count is not positive.
std::optional<std::vector<ToolRecord>> decodeToolList(std::string_view bytes);

}  // namespace tools
