/*
 * Turns the check settings record into edit texts and back, and checks those texts. overCutTexts
 * formats the record; the leaving functions correct one edit when it loses focus;
 * checkOverCutTexts returns the first refusal in the order the caller picks, rewriting a refused
 * tolerance or cutting-tolerance text first; storeOverCutTexts writes only in-range values into
 * the record.
 */
#include "gouge/ui/overcut_checks.h"

#include "numtext/normalize_number_text.h"
#include "numtext/printf_text.h"
#include "numtext/typed_number.h"
#include "platform/number_scan.h"

#include <algorithm>
#include <limits>

namespace gouge::ui {

namespace {

constexpr int kEditDecimals = 4;

using Refusal = std::optional<OverCutRefusal>;

double valueOf(const std::string& text) { return platform::leadingNumber(text); }

Refusal checkSafetyDistance(const OverCutTexts& texts)
{
    const double v = valueOf(texts.safetyDistance);
    if (v < 0) {
        return OverCutRefusal{"安全距离不能小于0,请重新设置", overcut::SafetyDistance};
    }
    if (v >= kSafetyDistanceLimit) {
        return OverCutRefusal{"安全距离必须小于10000,请重新设置", overcut::SafetyDistance};
    }
    return std::nullopt;
}

Refusal checkTolerance(OverCutTexts& texts)
{
    const double v = valueOf(texts.tolerance);
    // The negated test refuses NaN as well as zero and negatives.
    if (!(v > 0)) {
        // A refused tolerance text is replaced by the nearest allowed value: too small gives
        // kToleranceLowest, too large kToleranceHighest.
        texts.tolerance = numberText(kToleranceLowest);
        return OverCutRefusal{"公差必须大于0,请重新设置", overcut::Tolerance};
    }
    if (v >= kToleranceLimit) {
        texts.tolerance = numberText(kToleranceHighest);
        return OverCutRefusal{"公差太大，必须小于1,请重新设置", overcut::Tolerance};
    }
    // A positive tolerance below kToleranceLowest is not refused; only its text is raised to that
    // value.
    if (v < kToleranceLowest) {
        texts.tolerance = numberText(kToleranceLowest);
    }
    return std::nullopt;
}

Refusal checkCutTolerance(OverCutTexts& texts)
{
    if (!(valueOf(texts.cutTolerance) > 0)) {
        texts.cutTolerance = numberText(kCutToleranceFallback);
        return OverCutRefusal{"切削公差必须大于0,请重新设置", overcut::CutTolerance};
    }
    return std::nullopt;
}

Refusal checkStartLine(const OverCutTexts& texts)
{
    // The start line is checked only when the mode asks for a given line.
    if (texts.startMode == kStartAtGivenLine && valueOf(texts.startLine) < 0) {
        return OverCutRefusal{"过切碰撞检查开始程序行不能小于0,请重新设置", overcut::StartLine};
    }
    return std::nullopt;
}

}  // namespace

std::string numberText(double value)
{
    std::string text;
    app::detail::appendFixed(text, value, kEditDecimals);
    app::NormalizeNumberText(text);
    return text;
}

OverCutTexts overCutTexts(const OverCutSetting& setting)
{
    OverCutTexts texts;
    // An out-of-range start mode becomes -1 here; storeOverCutTexts clamps it back into range.
    texts.startMode =
        setting.nStartMode >= kStartAtProgramStart && setting.nStartMode <= kStartAtGivenLine ? setting.nStartMode : -1;
    app::detail::appendInteger(texts.startLine, setting.nStartLine, 1, false);
    app::NormalizeIntegerText(texts.startLine);
    texts.safetyDistance = numberText(setting.dSafetyDistance);
    texts.tolerance = numberText(setting.dTolerance);
    texts.cutTolerance = numberText(setting.fCutTolerance);
    return texts;
}

std::string safetyTextOnLeaving(std::string text)
{
    const double v = valueOf(text);
    // Zero, negatives and NaN become 0, values at or past the limit become kSafetyDistanceClamp,
    // and any other text is kept, only normalised.
    if (!(v > 0)) {
        return numberText(0);
    }
    if (v >= kSafetyDistanceLimit) {
        return numberText(kSafetyDistanceClamp);
    }
    app::NormalizeNumberText(text);
    return text;
}

std::string toleranceTextOnLeaving(std::string text)
{
    const double v = valueOf(text);
    if (!(v > 0)) {
        return numberText(kToleranceLowest);
    }
    if (v >= kToleranceLimit) {
        return numberText(kToleranceHighest);
    }
    app::NormalizeNumberText(text);
    return text;
}

std::optional<OverCutRefusal> checkOverCutTexts(OverCutTexts& texts, CheckOrder order)
{
    if (Refusal r = checkSafetyDistance(texts)) {
        return r;
    }
    if (Refusal r = checkTolerance(texts)) {
        return r;
    }
    // The page checks the cutting tolerance before the start line, the dialog the other way round,
    // so with both wrong each shows a different first message.
    if (order == CheckOrder::Page) {
        if (Refusal r = checkCutTolerance(texts)) {
            return r;
        }
        return checkStartLine(texts);
    }
    if (Refusal r = checkStartLine(texts)) {
        return r;
    }
    return checkCutTolerance(texts);
}

void storeOverCutTexts(const OverCutTexts& texts, OverCutSetting& setting)
{
    setting.nStartMode =
        std::clamp(texts.startMode, static_cast<int>(kStartAtProgramStart), static_cast<int>(kStartAtGivenLine));
    // Each field is stored only when its text is in the range the checks allow; otherwise the
    // record keeps its old value, e.g. a tolerance text of 0 leaves dTolerance unchanged.
    if (valueOf(texts.startLine) >= 0) {
        setting.nStartLine = static_cast<std::uint32_t>(app::LeadingIntegerValue(texts.startLine));
    }
    if (const double v = valueOf(texts.safetyDistance); v >= 0 && v < kSafetyDistanceLimit) {
        setting.dSafetyDistance = v;
    }
    if (const double v = valueOf(texts.tolerance); v > 0 && v < kToleranceLimit) {
        setting.dTolerance = v;
    }
    // A cutting tolerance beyond a float has no float to go into: the field keeps its value.
    if (const double cut = valueOf(texts.cutTolerance); !(cut > 0)) {
        // Unlike the other fields, a cutting tolerance of 0, below 0 or NaN stores the fallback
        // instead of keeping the old value.
        setting.fCutTolerance = kCutToleranceFallback;
    } else if (cut <= std::numeric_limits<float>::max()) {
        setting.fCutTolerance = static_cast<float>(cut);
    }
}

}  // namespace gouge::ui
