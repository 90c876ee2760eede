/*
 * Converts an OverCutSetting to its fixed little-endian block and back, and normalises a loaded
 * record by one of three sets of rules. Encoding and decoding go field by field at fixed offsets
 * through the platform's little-endian helpers, so the block does not depend on the struct's
 * layout or the host's byte order. Decoding keeps every value as stored. The caller then picks
 * normalizedForPage, normalizedFactory or normalizedWorkingCopy; all three call one routine and
 * differ only in the Rules they pass it.
 */
#include "gouge/overcut_setting.h"

#include "platform/le_bytes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace gouge {

namespace {

// Byte offsets within the block; the flags sit at 12, 16, ... 44, four bytes apart, in
// kOverCutFlags order.
constexpr std::size_t kStartModeAt = 0;
constexpr std::size_t kStartLineAt = 4;
constexpr std::size_t kCutToleranceAt = 8;
constexpr std::size_t kFlagsAt = 12;
constexpr std::size_t kFlagWidth = 4;
constexpr std::size_t kSafetyDistanceAt = 48;
constexpr std::size_t kToleranceAt = 56;
// Ties the offsets together: 12 + 9 * 4 = 48, so the flags end exactly where the safety distance
// starts, and the tolerance's eight bytes must end exactly at the block's size.
static_assert(kFlagsAt + kOverCutFlags.size() * kFlagWidth == kSafetyDistanceAt);
static_assert(kToleranceAt + sizeof(double) == settings::kOverCutBlockSize);

// One column of the normalisation table.
struct Rules {
    // The defaults are the page's column, which normalizedForPage passes as {}; each field is one
    // rule that the other columns change.
    bool startLineZeroIsOne = false;
    bool safetyClampedAtLimit = true;  // 10000 itself is clamped (else only above it)
    double lowTolerance = kToleranceLowest;
    bool fastModeRule = true;
};

// The comparisons are written so that a NaN, which no range holds, takes the low value.
OverCutSetting normalized(OverCutSetting s, const Rules& rules)
{
    // A mode outside 0..2 goes to the nearer end, e.g. 5 becomes kStartAtGivenLine and -3 becomes
    // kStartAtProgramStart.
    s.nStartMode = std::clamp<std::int32_t>(s.nStartMode, kStartAtProgramStart, kStartAtGivenLine);
    if (rules.startLineZeroIsOne && s.nStartLine == 0) {
        s.nStartLine = 1;
    }
    // Each flag is clamped, e.g. 7 becomes 1 and -1 becomes 0.
    for (std::int32_t OverCutSetting::*flag : kOverCutFlags) {
        s.*flag = std::clamp<std::int32_t>(s.*flag, 0, 1);
    }
    if (!(s.dSafetyDistance >= 0)) {
        s.dSafetyDistance = 0;
    } else if (rules.safetyClampedAtLimit ? s.dSafetyDistance >= kSafetyDistanceLimit
                                          : s.dSafetyDistance > kSafetyDistanceLimit) {
        // With the page's rules 10000 becomes 9999.9; with the working copy's rules 10000 stays
        // and 10000.5 becomes 9999.9.
        s.dSafetyDistance = kSafetyDistanceClamp;
    }
    if (!(s.dTolerance > 0)) {
        s.dTolerance = rules.lowTolerance;
    } else if (s.dTolerance >= kToleranceLimit) {
        s.dTolerance = kToleranceHighest;
    }
    // An infinite cell size is no cell size either.
    if (!(s.fCutTolerance > 0) || !std::isfinite(s.fCutTolerance)) {
        s.fCutTolerance = kCutToleranceFallback;
    }
    // Runs after the flags are clamped, so it sees each flag as 0 or 1.
    if (rules.fastModeRule) {
        applyFastModeRule(s);
    }
    return s;
}

}  // namespace

settings::OverCutBlock encodeOverCutSetting(const OverCutSetting& s)
{
    settings::OverCutBlock block{};
    platform::le::putI32(block, kStartModeAt, s.nStartMode);
    platform::le::putU32(block, kStartLineAt, s.nStartLine);
    platform::le::putF32(block, kCutToleranceAt, s.fCutTolerance);
    for (std::size_t i = 0; i < kOverCutFlags.size(); ++i) {
        platform::le::putI32(block, kFlagsAt + i * kFlagWidth, s.*kOverCutFlags[i]);
    }
    platform::le::putF64(block, kSafetyDistanceAt, s.dSafetyDistance);
    platform::le::putF64(block, kToleranceAt, s.dTolerance);
    return block;
}

OverCutSetting decodeOverCutSetting(const settings::OverCutBlock& block)
{
    OverCutSetting s;
    s.nStartMode = platform::le::getI32(block, kStartModeAt);
    s.nStartLine = platform::le::getU32(block, kStartLineAt);
    s.fCutTolerance = platform::le::getF32(block, kCutToleranceAt);
    for (std::size_t i = 0; i < kOverCutFlags.size(); ++i) {
        s.*kOverCutFlags[i] = platform::le::getI32(block, kFlagsAt + i * kFlagWidth);
    }
    s.dSafetyDistance = platform::le::getF64(block, kSafetyDistanceAt);
    s.dTolerance = platform::le::getF64(block, kToleranceAt);
    return s;
}

OverCutSetting normalizedForPage(OverCutSetting setting) { return normalized(setting, {}); }

OverCutSetting normalizedFactory(OverCutSetting setting, bool metric)
{
    return normalized(setting, {.lowTolerance = metric ? kFactoryToleranceMetric : kFactoryToleranceInch});
}

OverCutSetting normalizedWorkingCopy(OverCutSetting setting)
{
    return normalized(setting, {.startLineZeroIsOne = true,
                                .safetyClampedAtLimit = false,
                                .lowTolerance = kWorkingTolerance,
                                .fastModeRule = false});
}

void applyFastModeRule(OverCutSetting& s)
{
    // A flag above 1 counts as set, as clamping would make it.
    if (s.bFastMode <= 0) {
        return;
    }
    s.bStopOnGouge = 0;
    s.bStopOnShank = 0;
    s.bStopOnHolder = 0;
    s.bHideToolAndPath = 1;
    s.bOutputReport = 0;
}

}  // namespace gouge
