/*
 * Validates the tool and holder pages into a ToolRecord. The three entry points differ in how they
 * check the name, in the kind numbering and in the number, and then share checkDimensionsAndCones.
 * That function tests the tool dimensions the kind uses, copies display and colour, and checks
 * shank and holder through checkCone. The first failure is returned with its message, tab and
 * field id, and nullopt means the tool was accepted.
 */
#include "tools/ui/tool_holder_checks.h"

#include "numtext/normalize_number_text.h"
#include "numtext/typed_number.h"
#include "platform/number_scan.h"
#include "tools/dimension_ranges.h"
#include "controls/widgets/name_length_validator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tools::ui {

namespace {

// Only Simulator is treated differently: for it, the kinds below Cylinder skip some checks and may
// not have a shank or holder.
enum class Family { Simulator, Solid, Library };

using Failure = std::optional<CheckFailure>;

Failure toolField(const char* message, int fieldId) { return CheckFailure{message, CheckTab::Tool, fieldId}; }

double number(const std::string& text) { return platform::leadingNumber(text); }

// Normalises in place, so the caller's page values are changed too.
void normalizeTool(ToolPageValues& v)
{
    for (std::string* text : {&v.diameter, &v.cornerRadius, &v.angle, &v.length, &v.shankTopDiameter,
                              &v.shankBottomDiameter, &v.shankConeHeight, &v.shankTotalLength}) {
        app::NormalizeNumberText(*text);
    }
    app::NormalizeIntegerText(v.number);
}

std::string checkedNumber(const std::string& number)
{
    // The number text is kept only when its leading integer is non-negative; otherwise it is
    // stored empty.
    return app::LeadingIntegerValue(number) >= 0 ? number : std::string();
}

// The height of a cutter's cone from its angle: the tangent and the pi it is taken with
// are single precision, the height is rounded to single precision; false for a zero
// tangent.
bool coneHeight(double angle, double halfWidth, float& height)
{
    // Example: angle 45 and half width 5 give a tangent of about 1 and a height of about 5.
    constexpr float pi = std::numbers::pi_v<float>;
    const float t = static_cast<float>(std::tan(angle * pi / 180));
    if (t == 0) {
        return false;
    }
    height = static_cast<float>(halfWidth / t);
    return true;
}

// One shank or holder dimension: written, then tested when the cone is defined.
struct ConeField {
    const char* tooSmall;
    const char* tooLarge;
    double limit;
    int fieldId;
};

// In the order top, bottom, cone height, total length; only the total length uses the length
// limit.
constexpr ConeField kShankFields[4] = {
    {"刀柄上底直径必须大于0,请重新设置", "刀柄上底直径太大，必须小于10000,请重新设置", kDiameterLimit, toolpage::ShankTopDiameter},
    {"刀柄下底直径必须大于0,请重新设置", "刀柄下底直径太大，必须小于10000,请重新设置", kDiameterLimit, toolpage::ShankBottomDiameter},
    {"刀柄锥体高度必须大于0,请重新设置", "刀柄锥体高度太大，必须小于10000,请重新设置", kDiameterLimit, toolpage::ShankConeHeight},
    {"刀柄总长必须大于0,请重新设置", "刀柄总长太大，必须小于50000,请重新设置", kLengthLimit, toolpage::ShankTotalLength},
};
constexpr ConeField kHolderFields[4] = {
    {"夹头上底直径必须大于0,请重新设置", "夹头上底直径太大，必须小于10000,请重新设置", kDiameterLimit, holderpage::TopDiameter},
    {"夹头下底直径必须大于0,请重新设置", "夹头下底直径太大，必须小于10000,请重新设置", kDiameterLimit, holderpage::BottomDiameter},
    {"夹头锥体高度必须大于0,请重新设置", "夹头锥体高度太大，必须小于10000,请重新设置", kDiameterLimit, holderpage::ConeHeight},
    {"夹头总长必须大于0,请重新设置", "夹头总长太大，必须小于50000,请重新设置", kLengthLimit, holderpage::TotalLength},
};
constexpr const char* kShankTooShort = "刀柄总长必须大于刀柄锥体的高度,请重新设置";
constexpr const char* kHolderTooShort = "夹头总长必须大于夹头锥体的高度,请重新设置";

// The four dimensions of a shank or holder into dims, tested when defined.
Failure checkCone(const std::array<std::string, 4>& texts, bool defined, const ConeField (&fields)[4],
                  const char* tooShort, CheckTab tab, std::array<std::string, 4>& dims)
{
    // Each text is stored before it is tested, so a failure leaves the texts up to and including
    // the rejected one in dims; when not defined all four are copied untested.
    for (std::size_t i = 0; i < 4; ++i) {
        dims[i] = texts[i];
        if (!defined) {
            continue;
        }
        const double value = number(texts[i]);
        const ConeField& f = fields[i];
        if (value <= 0) {
            return CheckFailure{f.tooSmall, tab, f.fieldId};
        }
        if (value >= f.limit) {
            return CheckFailure{f.tooLarge, tab, f.fieldId};
        }
        // The cone height was tested at index 2; equal heights pass, so cone height 30 with total
        // 30 is accepted, while total 20 fails on the total-length field.
        if (i == cone::TotalLength && number(texts[cone::ConeHeight]) > value) {
            return CheckFailure{tooShort, tab, f.fieldId};
        }
    }
    return std::nullopt;
}

// Steps from the kind on: dimensions, display, shank, holder. simulatorKind is the kind in
// the simulator numbering, whatever numbering out.kind holds.
Failure checkDimensionsAndCones(Family family, int simulatorKind, ToolPageValues& v, HolderPageValues& holder,
                                ToolRecord& out)
{
    const bool eightKinds = family == Family::Simulator;
    const double d = number(v.diameter);
    const double s = number(v.cornerRadius);
    const double a = number(v.angle);
    const double l = number(v.length);

    out.toolDims[dim::Diameter] = v.diameter;
    // For the simulator, kinds below Cylinder skip the diameter test; the other families always
    // test it.
    if (!eightKinds || simulatorKind >= kind::Cylinder) {
        if (d <= 0) {
            return toolField("刀具直径必须大于0,请重新设置", toolpage::Diameter);
        }
        if (d >= kDiameterLimit) {
            return toolField("刀具直径太大，必须小于10000,请重新设置", toolpage::Diameter);
        }
    }
    out.toolDims[dim::CornerRadiusOrTopDiameter] = v.cornerRadius;
    if (simulatorKind == kind::BullNose) {
        if (s <= 0) {
            return toolField("刀角半径必须大于0,请重新设置", toolpage::CornerRadius);
        }
        if (s >= kDiameterLimit) {
            return toolField("刀角半径太大，必须小于10000,请重新设置", toolpage::CornerRadius);
        }
        // The radius may equal half the diameter: with diameter 10, radius 5 passes and 5.1 fails.
        if (s > d / 2) {
            return toolField("刀角半径太大，不能大于刀具直径的一半,请重新设置", toolpage::CornerRadius);
        }
    } else if (simulatorKind == kind::Taper) {
        if (s <= 0) {
            return toolField("锥体上底直径必须大于0,请重新设置", toolpage::CornerRadius);
        }
        if (s >= kDiameterLimit) {
            return toolField("锥体上底直径太大，必须小于10000,请重新设置", toolpage::CornerRadius);
        }
        // The top diameter must be strictly larger than the diameter.
        if (s <= d) {
            return toolField("锥体上底直径太小，必须大于刀具直径,请重新设置", toolpage::CornerRadius);
        }
    }
    out.toolDims[dim::Angle] = v.angle;
    const bool cone = simulatorKind == kind::Taper || simulatorKind == kind::Chamfer;
    if (cone) {
        if (a <= 0) {
            return toolField("锥度角必须大于0,请重新设置", toolpage::Angle);
        }
        if (a >= kAngleLimit) {
            return toolField("锥度角必须小于90,请重新设置", toolpage::Angle);
        }
    }
    out.toolDims[dim::Length] = v.length;
    // For the simulator, kinds below Line skip the length test.
    if (!eightKinds || simulatorKind >= kind::Line) {
        if (l <= 0) {
            return toolField("刀具长度必须大于0,请重新设置", toolpage::Length);
        }
        if (l >= kLengthLimit) {
            return toolField("刀具长度太大，必须小于50000,请重新设置", toolpage::Length);
        }
    }
    if (simulatorKind == kind::Ball && l <= d / 2) {
        return toolField("刀具长度太小，必须大于刀具直径的一半,请重新设置", toolpage::Length);
    }
    if (simulatorKind == kind::BullNose && l <= s) {
        return toolField("刀具长度太小，必须大于刀角半径,请重新设置", toolpage::Length);
    }
    if (cone) {
        float h = 0;
        // For a taper the cone spans from the diameter to the top diameter, otherwise from the
        // axis to the edge; e.g. diameter 10, top 20 and angle 45 give a height of about 5, so
        // length 4 fails.
        const double halfWidth = simulatorKind == kind::Taper ? (s - d) / 2 : d / 2;
        if (!coneHeight(a, halfWidth, h)) {
            // Reported with no tab and field 0.
            return CheckFailure{"参数错误", std::nullopt, 0};
        }
        if (h > l || h <= 0) {
            return toolField(simulatorKind == kind::Taper
                                 ? "刀具长度太小，必须大于锥度刀锥体的高度,请重新设置刀具长度，或刀具直径、锥体上底直径及锥度角"
                                 : "刀具长度太小，必须大于倒角刀锥体的高度,请重新设置刀具长度，或刀具直径及锥度角",
                             toolpage::Length);
        }
    }
    // Display flags are capped at 1 and the defined flags forced to 0 or 1 before being stored.
    out.display = std::min<std::uint8_t>(v.display, 1);
    out.colour = v.colour;
    out.shankDefined = v.shankDefined != 0 ? 1 : 0;
    out.shankDisplay = std::min<std::uint8_t>(v.shankDisplay, 1);
    out.shankColour = v.shankColour;
    const std::array<std::string, 4> shank{v.shankTopDiameter, v.shankBottomDiameter, v.shankConeHeight,
                                           v.shankTotalLength};
    if (auto f = checkCone(shank, out.shankDefined != 0, kShankFields, kShankTooShort, CheckTab::Tool, out.shankDims)) {
        return f;
    }
    // The shank dimensions are tested before this rule, so a bad dimension on a non-solid kind is
    // reported first.
    const bool solid = simulatorKind >= kind::Cylinder;
    if (eightKinds && !solid && out.shankDefined != 0) {
        return CheckFailure{"点、直线等非实体刀具不能定义刀柄,请重新设置", CheckTab::Tool, 0};
    }
    // The holder texts are normalised here because the entry points normalise only the tool page.
    for (std::string& text : holder.dims) {
        app::NormalizeNumberText(text);
    }
    out.holderDefined = holder.defined != 0 ? 1 : 0;
    out.holderDisplay = std::min<std::uint8_t>(holder.shaded, 1);
    out.holderColour = holder.colour;
    if (auto f = checkCone(holder.dims, out.holderDefined != 0, kHolderFields, kHolderTooShort, CheckTab::Holder,
                           out.holderDims)) {
        return f;
    }
    if (eightKinds && !solid && out.holderDefined != 0) {
        return CheckFailure{"点、直线等非实体刀具不能定义夹头,请重新设置", CheckTab::Holder, 0};
    }
    return std::nullopt;
}

constexpr const char* kEmptyName = "刀具名称不能为空,请重新设置";
constexpr const char* kDuplicateName = "刀具名称与刀库中已有的刀具重复,请重新设置";

}  // namespace

// The name is cut to the edit length first, so only a name that is empty after cutting is refused;
// the kind is clamped to the simulator range.
std::optional<CheckFailure> ValidateSimulatorTool(ToolPageValues& tool, HolderPageValues& holder, ToolRecord& out)
{
    normalizeTool(tool);
    out.name = controls::cutName(tool.name, kNameEditLength);
    if (out.name.empty()) {
        return toolField(kEmptyName, toolpage::Name);
    }
    out.kind = std::clamp(tool.kind, kind::None, kind::Chamfer);
    out.number = checkedNumber(tool.number);
    return checkDimensionsAndCones(Family::Simulator, out.kind, tool, holder, out);
}

std::optional<CheckFailure> ValidateSolidTool(ToolPageValues& tool, HolderPageValues& holder,
                                              const SolidToolContext& context, ToolRecord& out)
{
    normalizeTool(tool);
    // The name is tested before cutting.
    if (tool.name.empty()) {
        return toolField(kEmptyName, toolpage::Name);
    }
    // Numbered tools need a number and skip the duplicate-name test.
    if (context.numbered) {
        if (tool.number.empty()) {
            return toolField("必须输入刀具编号,请重新设置", toolpage::Number);
        }
    } else if (!(context.editingEntry && tool.name == context.libraryName) && context.libraryHolds &&
               context.libraryHolds(tool.name)) {
        return toolField(kDuplicateName, toolpage::Name);
    }
    out.name = controls::cutName(tool.name, kNameEditLength);
    // The kind is clamped in the library numbering and stays in that numbering in out, while the
    // checks use it converted to the simulator numbering.
    out.kind = std::clamp(tool.kind, 0, toLibraryKind(kind::Chamfer));
    out.number = checkedNumber(tool.number);
    return checkDimensionsAndCones(Family::Solid, toSimulatorKind(out.kind), tool, holder, out);
}

// The name tests run before normalising; the kind is clamped in the simulator numbering, stored in
// the library numbering, and checked in the simulator numbering.
std::optional<CheckFailure> ValidateForLibrary(ToolPageValues& tool, HolderPageValues& holder,
                                               const LibraryHolds& libraryHolds, ToolRecord& out)
{
    if (tool.name.empty()) {
        return toolField(kEmptyName, toolpage::Name);
    }
    if (libraryHolds && libraryHolds(tool.name)) {
        return toolField(kDuplicateName, toolpage::Name);
    }
    out.name = controls::cutName(tool.name, kNameEditLength);
    normalizeTool(tool);
    const int simulatorKind = std::clamp(tool.kind, kind::None, kind::Chamfer);
    out.kind = toLibraryKind(simulatorKind);
    return checkDimensionsAndCones(Family::Library, simulatorKind, tool, holder, out);
}

}  // namespace tools::ui
