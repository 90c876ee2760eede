/*
 * Encodes and decodes the bytes of a tool list. Encoding writes the count and then, per tool, its
 * text, 0x13, its block and 0x13. Decoding starts after the 4-byte count and ends each text at the
 * next 0x13. It takes the next 56 bytes as the block by length, since a block may itself hold
 * 0x13. A record is accepted only when 0x13 or the end of the bytes follows its block.
 */
#include "tools/tool_list_file.h"

#include "platform/le_bytes.h"
#include "tools/dimension_text.h"
#include "tools/param_block.h"

#include <algorithm>
#include <limits>

namespace tools {
namespace {

constexpr std::size_t kCountSize = 4;
// The shortest complete record: 12 separators, 0x13, block; the last record of a file
// may lack its closing 0x13.
constexpr std::size_t kShortestRecord = (kDimensionFieldCount - 1) + 1 + kParamBlockSize;

std::size_t findRecordEnd(std::string_view bytes, std::size_t from)
{
    // A missing separator gives npos, which is mapped to size so callers can compare with total.
    return std::min(bytes.find(kToolListRecordEnd, from), bytes.size());
}

}  // namespace

std::string encodeToolList(std::span<const ToolRecord> tools)
{
    std::string bytes(kCountSize, '\0');
    // The count is capped at the int32 maximum, and the loop writes only that many records, so the
    // count and the records agree.
    const auto count = static_cast<std::int32_t>(
        std::min<std::size_t>(tools.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
    platform::le::putI32(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), kCountSize), 0, count);
    // Only an estimate for reserve; longer texts just make the string grow.
    bytes.reserve(kCountSize + tools.size() * (kDimensionFieldCount * 3 + kParamBlockSize + 2));
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        bytes += dimensionText(tools[i]);
        bytes += kToolListRecordEnd;
        const ToolParamBlock block = encodeParamBlock(tools[i]);
        bytes.append(reinterpret_cast<const char*>(block.data()), block.size());
        bytes += kToolListRecordEnd;
    }
    return bytes;
}

std::optional<std::vector<ToolRecord>> decodeToolList(std::string_view bytes)
{
    if (bytes.size() < kCountSize) {
        return std::nullopt;
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const std::int32_t count = platform::le::getI32(std::span(data, kCountSize), 0);
    if (count <= 0) {
        return std::nullopt;
    }
    const auto wanted = static_cast<std::size_t>(count);
    std::vector<ToolRecord> tools;
    // The count is only a claim: room for no more records than the bytes can hold.
    tools.reserve(std::min(wanted, (bytes.size() - kCountSize) / kShortestRecord + 1));

    const std::size_t total = bytes.size();
    std::size_t pos = kCountSize;
    while (pos < total && tools.size() < wanted) {
        const std::size_t textEnd = findRecordEnd(bytes, pos);
        const std::size_t blockStart = textEnd + 1;
        const std::size_t blockEnd = blockStart + kParamBlockSize;
        // The text needs its 0x13, all 56 block bytes must exist, and either the bytes end there
        // or a 0x13 follows; the final record may lack its closing byte.
        const bool complete = textEnd < total && blockEnd <= total &&
                              (blockEnd == total || bytes[blockEnd] == kToolListRecordEnd);
        if (!complete) {
            // A damaged record: go on behind the next 0x13 after its text.
            pos = textEnd < total ? findRecordEnd(bytes, blockStart) + 1 : total;
            continue;
        }
        ToolRecord& tool = tools.emplace_back();
        // The text is taken without its separator.
        applyDimensionFields(splitDimensionText(bytes.substr(pos, textEnd - pos)), tool);
        applyParamBlock(std::span<const std::uint8_t, kParamBlockSize>(data + blockStart, kParamBlockSize), tool);
        // Steps over the closing 0x13; a final record without one makes pos total + 1, which ends
        // the loop.
        pos = blockEnd + 1;
    }
    return tools;
}

}  // namespace tools
