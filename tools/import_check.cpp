/*
 * Normalises the tool's number and dimension texts, then checks the name, number, kind, per-kind
 * dimensions, display byte, shank and holder. It refuses the tool at the first rule that fails.
 */
#include "tools/import_check.h"

#include "numtext/normalize_number_text.h"
#include "numtext/typed_number.h"
#include "platform/number_scan.h"
#include "tools/dimension_ranges.h"

#include <cmath>
#include <numbers>

namespace tools {

namespace {

double number(const std::string& text) { return platform::leadingNumber(text); }

bool validCone(std::uint8_t defined, std::uint8_t display, const std::array<std::string, 4>& dims)
{
    // Defined and display are 0/1 flags. An undefined cone passes without its dimensions being
    // read.
    if (defined > 1 || display > 1) {
        return false;
    }
    if (defined == 0) {
        return true;
    }
    for (std::size_t i = 0; i < dims.size(); ++i) {
        if (!inOpenRange(dims[i], kConeLimits[i])) {
            return false;
        }
    }
    // The cone height may equal the total length, but not exceed it.
    return number(dims[cone::ConeHeight]) <= number(dims[cone::TotalLength]);
}

// The cutter's cone fits in its length: the tangent, pi and the height are single precision.
bool coneFits(double angle, double halfWidth, double length)
{
    constexpr float pi = std::numbers::pi_v<float>;
    const float t = static_cast<float>(std::tan(angle * pi / 180));
    // A zero tangent gives no height, so the tool is refused.
    if (t == 0) {
        return false;
    }
    const float h = static_cast<float>(halfWidth) / t;
    return h > 0 && h <= length;
}

}  // namespace

bool IsImportableTool(ToolRecord tool)
{
    app::NormalizeIntegerText(tool.number);
    for (auto* dims : {&tool.toolDims, &tool.shankDims, &tool.holderDims}) {
        for (std::string& text : *dims) {
            app::NormalizeNumberText(text);
        }
    }
    if (tool.name.size() > kNameEditLength || app::LeadingIntegerValue(tool.number) < 0) {
        return false;
    }
    const int ball = toLibraryKind(kind::Ball);
    const int bullNose = toLibraryKind(kind::BullNose);
    const int taper = toLibraryKind(kind::Taper);
    const int chamfer = toLibraryKind(kind::Chamfer);
    // Only kinds from 0 up to the chamfer's library kind are accepted.
    if (tool.kind < 0 || tool.kind > chamfer) {
        return false;
    }
    const double d = number(tool.toolDims[dim::Diameter]);
    const double second = number(tool.toolDims[dim::CornerRadiusOrTopDiameter]);
    const double a = number(tool.toolDims[dim::Angle]);
    const double l = number(tool.toolDims[dim::Length]);
    if (!inOpenRange(tool.toolDims[dim::Diameter], kDiameterLimit)) {
        return false;
    }
    // The corner radius may reach half the diameter. For example, diameter 10 allows up to 5,
    // which is a ball.
    if (tool.kind == bullNose && !(second > 0 && second < kDiameterLimit && second <= d / 2)) {
        return false;
    }
    // For a taper the second text is the top diameter, which must exceed the tip diameter.
    if (tool.kind == taper && !(second > 0 && second < kDiameterLimit && d < second)) {
        return false;
    }
    if ((tool.kind == taper || tool.kind == chamfer) && !(a > 0 && a < kAngleLimit)) {
        return false;
    }
    if (!inOpenRange(tool.toolDims[dim::Length], kLengthLimit)) {
        return false;
    }
    // The ball needs a length above its radius and the bull-nose above its corner radius. Taper
    // and chamfer need their cone height within the length. For example, chamfer diameter 10 at 45
    // degrees needs about 5.
    if ((tool.kind == ball && !(l > d / 2)) || (tool.kind == bullNose && !(l > second)) ||
        (tool.kind == taper && !coneFits(a, (second - d) / 2, l)) || (tool.kind == chamfer && !coneFits(a, d / 2, l))) {
        return false;
    }
    if (tool.display > 1) {
        return false;
    }
    return validCone(tool.shankDefined, tool.shankDisplay, tool.shankDims) &&
           validCone(tool.holderDefined, tool.holderDisplay, tool.holderDims);
}

}  // namespace tools
