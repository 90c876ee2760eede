/*
 * Joins a tool's thirteen dimension texts into one separated line, and splits such a line back
 * into fields that replace the tool's texts. Both directions cut each field to the same byte
 * length without splitting a GBK character.
 */
#include "tools/dimension_text.h"

#include "platform/gbk_bytes.h"

#include <algorithm>

namespace tools {
namespace {

void appendField(std::string& out, std::string_view field) { out += platform::cutGbk(field, kDimensionFieldLength); }

}  // namespace

std::string dimensionText(const ToolRecord& tool)
{
    std::string text;
    // Thirteen full fields and their separators fit, so the appends below do not reallocate.
    text.reserve(kDimensionFieldCount * (kDimensionFieldLength + 1));
    for (const auto* group : {&tool.toolDims, &tool.shankDims, &tool.holderDims}) {
        for (const auto& value : *group) {
            appendField(text, value);
            // A separator follows each of the twelve group fields, so the number, appended last,
            // ends the text with none after it.
            text += kDimensionSeparator;
        }
    }
    appendField(text, tool.number);
    return text;
}

DimensionFields splitDimensionText(std::string_view text, std::size_t maxFields)
{
    DimensionFields fields;
    const auto nul = text.find('\0');
    if (nul != std::string_view::npos) {
        text = text.substr(0, nul);
    }
    maxFields = std::min(maxFields, kDimensionFieldCount);
    std::size_t start = 0;
    for (std::size_t field = 0; field < maxFields; ++field) {
        // A missing separator gives npos, which min turns into the text's end. For example
        // "1\x11\x11" splits into "1", "" and "", and the loop stops at the third field.
        const auto end = std::min(text.find(kDimensionSeparator, start), text.size());
        fields[field] = platform::cutGbk(text.substr(start, end - start), kDimensionFieldLength);
        if (end == text.size()) {
            break;
        }
        start = end + 1;
    }
    return fields;
}

void applyDimensionFields(DimensionFields&& fields, ToolRecord& tool)
{
    for (std::size_t i = 0; i < 4; ++i) {
        tool.toolDims[i] = std::move(fields[i]);
        tool.shankDims[i] = std::move(fields[4 + i]);
        tool.holderDims[i] = std::move(fields[8 + i]);
    }
    tool.number = std::move(fields[kNumberField]);
}

}  // namespace tools
