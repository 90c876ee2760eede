/*
 * Converts a ToolRecord to and from the fixed 56-byte parameter block, field by field at the
 * offsets below. Multi-byte values go through the little-endian helpers and the one-byte flags are
 * stored as they are. encodeParamBlock starts from a zeroed array, so padding and the bytes after
 * the name's NUL stay zero. applyParamBlock overwrites only the block's members and leaves the
 * record's number and dimension texts alone. Both directions cut the name with storedName's rule,
 * so a stored name reads back unchanged.
 */
#include "tools/param_block.h"

#include "platform/gbk_bytes.h"
#include "platform/le_bytes.h"

namespace tools {
namespace {

namespace offset {
constexpr std::size_t Name = 0;
constexpr std::size_t NameSize = 25;
constexpr std::size_t Kind = 28;
constexpr std::size_t Display = 32;
constexpr std::size_t Colour = 36;
constexpr std::size_t ShankDefined = 40;
constexpr std::size_t ShankDisplay = 41;
constexpr std::size_t ShankColour = 44;
constexpr std::size_t HolderDefined = 48;
constexpr std::size_t HolderDisplay = 49;
constexpr std::size_t HolderColour = 52;
}  // namespace offset

// The field holds one byte more than the name may use, so the NUL always fits: 24 name bytes and
// their NUL fill offsets 0..24, and 25..27 are padding before Kind.
static_assert(offset::NameSize == kNameCapacity + 1);

}  // namespace

std::string storedName(std::string_view name) { return std::string(platform::cutGbk(name, kNameCapacity)); }

ToolParamBlock encodeParamBlock(const ToolRecord& tool)
{
    ToolParamBlock block{};
    namespace le = platform::le;
    // Cut before writing so that the text never reaches the field's last byte and the terminator
    // stays.
    le::putText(block, offset::Name, offset::NameSize, platform::cutGbk(tool.name, kNameCapacity));
    le::putI32(block, offset::Kind, tool.kind);
    block[offset::Display] = tool.display;
    le::putU32(block, offset::Colour, tool.colour);
    block[offset::ShankDefined] = tool.shankDefined;
    block[offset::ShankDisplay] = tool.shankDisplay;
    le::putU32(block, offset::ShankColour, tool.shankColour);
    block[offset::HolderDefined] = tool.holderDefined;
    block[offset::HolderDisplay] = tool.holderDisplay;
    le::putU32(block, offset::HolderColour, tool.holderColour);
    return block;
}

void applyParamBlock(std::span<const std::uint8_t, kParamBlockSize> block, ToolRecord& tool)
{
    namespace le = platform::le;
    // A field filled with 25 bytes and no NUL is cut again here to kNameCapacity bytes, never
    // inside a GBK character.
    tool.name = storedName(le::getText(block, offset::Name, offset::NameSize));
    tool.kind = le::getI32(block, offset::Kind);
    tool.display = block[offset::Display];
    tool.colour = le::getU32(block, offset::Colour);
    tool.shankDefined = block[offset::ShankDefined];
    tool.shankDisplay = block[offset::ShankDisplay];
    tool.shankColour = le::getU32(block, offset::ShankColour);
    tool.holderDefined = block[offset::HolderDefined];
    tool.holderDisplay = block[offset::HolderDisplay];
    tool.holderColour = le::getU32(block, offset::HolderColour);
}

}  // namespace tools
