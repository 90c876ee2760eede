/*
 * Checks tool and part dimensions against fixed strict bounds, builds tool shapes from text
 * records, and reports the first problem it finds. Record text is parsed leniently, so an
 * unreadable field becomes 0, which every bound here then rejects. toolShapeError checks the tool
 * before the shank and the holder.
 */
#include "zmap/tool_shape.h"

#include <charconv>
#include <cmath>

namespace zmap {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// p < a < q
bool within(float a, float p, float q) { return p < a && a < q; }

}  // namespace

bool toolValid(const ToolShape& tool)
{
    const float r = tool.radius();
    const float length = tool.length();
    // Every kind shares these bounds: radius in (0, 10000), length in (0, 50000) and a display
    // mode of at most 1.
    const bool common = within(r, 0.0f, 10000.0f) && within(length, 0.0f, 50000.0f) && tool.displayMode <= 1;
    switch (tool.kind) {
    case kFlatTool:
        return common;
    case kBallTool:
        return common && length > r;
    case kBullNoseTool: {
        const float rc = tool.dims[1];
        return common && within(rc, 0.0f, 10000.0f) && length > rc && r >= rc;
    }
    case kTaperTool: {
        const float topRadius = tool.dims[1] / 2.0f;
        const float angle = tool.dims[2];
        const float t = std::tan(angle * kPi / 180.0f);
        // A zero tangent is turned away before it can divide.
        if (t == 0.0f) {
            return false;
        }
        // The flank's height must fit within the length: r 2, top radius 5 and 30 degrees (t about
        // 0.577) give about 5.2.
        const float height = (topRadius - r) / t;
        return common && within(topRadius, 0.0f, 10000.0f) && within(angle, 0.0f, 90.0f) && r < topRadius &&
               height > 0.0f && length >= height;
    }
    case kChamferTool: {
        const float angle = tool.dims[2];
        const float t = std::tan(angle * kPi / 180.0f);
        if (t == 0.0f) {
            return false;
        }
        const float height = r / t;
        return common && within(angle, 0.0f, 90.0f) && height > 0.0f && length >= height;
    }
    default:
        return false;
    }
}

bool partValid(const ToolPartShape& part)
{
    const auto& s = part.dims;
    // Each part needs dims[3] to be at least dims[2], with half of dims[0] and half of dims[1]
    // both positive and bounded.
    return within(s[0] / 2.0f, 0.0f, 10000.0f) && within(s[3], 0.0f, 50000.0f) &&
           within(s[1] / 2.0f, 0.0f, 10000.0f) && within(s[2], 0.0f, 10000.0f) && s[3] >= s[2] &&
           part.displayMode <= 1;
}

ToolShape toolShapeFromRecord(const tools::ToolRecord& record)
{
    ToolShape tool;
    tool.kind = record.kind;
    for (std::size_t i = 0; i < 4; ++i) {
        tool.dims[i] = parseDimension(record.toolDims[i]);
        tool.shank.dims[i] = parseDimension(record.shankDims[i]);
        tool.holder.dims[i] = parseDimension(record.holderDims[i]);
    }
    tool.displayMode = record.display;
    tool.colour = record.colour;
    tool.shank.defined = record.shankDefined != 0;
    tool.shank.displayMode = record.shankDisplay;
    tool.shank.colour = record.shankColour;
    tool.holder.defined = record.holderDefined != 0;
    tool.holder.displayMode = record.holderDisplay;
    tool.holder.colour = record.holderColour;
    return tool;
}

ToolShape flatTool(float diameter, float length)
{
    ToolShape tool;
    tool.kind = kFlatTool;
    tool.dims = {diameter, 0.0f, 0.0f, length};
    tool.displayMode = 1;
    return tool;
}

float parseDimension(std::string_view text)
{
    std::size_t start = 0;
    // std::from_chars accepts neither leading blanks nor a plus sign, so spaces, tabs and one '+'
    // are skipped first. Text after the number is ignored, so " +3.5mm" reads as 3.5.
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    if (start < text.size() && text[start] == '+') {
        ++start;
    }
    float value = 0.0f;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // Unreadable or out-of-range text reads as 0, which the validity checks then reject.
    if (result.ec != std::errc()) {
        return 0.0f;
    }
    return value;
}

int parseToolNumber(std::string_view text)
{
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    if (start < text.size() && text[start] == '+') {
        ++start;
    }
    int value = 0;
    const auto result = std::from_chars(text.data() + start, text.data() + text.size(), value);
    // Whole numbers get the same leniency: "12a" gives 12, and a failed parse gives 0.
    return result.ec == std::errc() ? value : 0;
}

std::optional<std::string_view> toolShapeError(const ToolShape& tool)
{
    static constexpr std::string_view kMessages[] = {"圆柱刀参数错误", "球形刀参数错误", "鼻形刀参数错误",
                                                     "锥度刀参数错误", "倒角刀参数错误"};
    // A kind out of range gets a general message and is never used as an index into kMessages.
    if (tool.kind < kFlatTool || tool.kind > kChamferTool) {
        return std::string_view("刀具参数错误");
    }
    if (!toolValid(tool)) {
        return kMessages[tool.kind];
    }
    // The shank and holder are checked only when defined, and only once the tool itself passes.
    if (tool.shank.defined && !partValid(tool.shank)) {
        return kShankError;
    }
    if (tool.holder.defined && !partValid(tool.holder)) {
        return kHolderError;
    }
    return std::nullopt;
}

}  // namespace zmap
