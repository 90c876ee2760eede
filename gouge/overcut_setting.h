#pragma once

// OverCutSetting: every option of the gouge and collision check in one record, stored in
// Simulator.ini as a 64-byte block (32-bit little-endian, no padding):
//
//    0 nStartMode (int32)   4 nStartLine (uint32)   8 fCutTolerance (float32)
//   12 the nine flags (int32 each, in the order of kOverCutFlags)
//   48 dSafetyDistance (float64)   56 dTolerance (float64)
//
// The block is read and written field by field, never copied from the struct. A loaded
// record is normalised by whoever takes it: the settings page, its "恢复默认", or the
// tool-path view's working copy, each by its own column of rules.

#include "settings/key_table.h"

#include <array>
#include <cstdint>

namespace gouge {

// Where a check starts (nStartMode).
enum StartMode : std::int32_t {
    kStartAtProgramStart = 0,
    kStartAtToolPosition = 1,
    kStartAtGivenLine = 2,
};

struct OverCutSetting {
    std::int32_t nStartMode = 0;
    std::uint32_t nStartLine = 0;  // 1-based; used only when nStartMode is kStartAtGivenLine
    float fCutTolerance = 0;       // the cell size of the check's height grids
    std::int32_t bCheckGouge = 0;
    std::int32_t bStopOnGouge = 0;
    std::int32_t bCheckShank = 0;
    std::int32_t bStopOnShank = 0;
    std::int32_t bCheckHolder = 0;
    std::int32_t bStopOnHolder = 0;
    std::int32_t bFastMode = 0;  // the whole path on a worker, without animation
    std::int32_t bHideToolAndPath = 0;
    std::int32_t bOutputReport = 0;  // an animated check collects its hits into the panel
    double dSafetyDistance = 0;
    double dTolerance = 0;

    bool operator==(const OverCutSetting&) const = default;
};

// The nine flags in the order the block holds them.
inline constexpr std::array<std::int32_t OverCutSetting::*, 9> kOverCutFlags = {
    &OverCutSetting::bCheckGouge,  &OverCutSetting::bStopOnGouge,     &OverCutSetting::bCheckShank,
    &OverCutSetting::bStopOnShank, &OverCutSetting::bCheckHolder,     &OverCutSetting::bStopOnHolder,
    &OverCutSetting::bFastMode,    &OverCutSetting::bHideToolAndPath, &OverCutSetting::bOutputReport,
};

// The ranges every editor and normalisation keeps.
inline constexpr double kSafetyDistanceLimit = 10000;  // the distance must stay below it
inline constexpr double kSafetyDistanceClamp = 9999.9;
inline constexpr double kToleranceLimit = 1;  // the tolerance must stay below it
inline constexpr double kToleranceLowest = 0.0001;
inline constexpr double kToleranceHighest = 0.9999;
inline constexpr float kCutToleranceFallback = 0.25f;
// What a tolerance of 0 or less becomes in the working copy, and after "恢复默认".
inline constexpr double kWorkingTolerance = 0.005;
inline constexpr double kFactoryToleranceMetric = 0.005;
inline constexpr double kFactoryToleranceInch = 0.0002;

settings::OverCutBlock encodeOverCutSetting(const OverCutSetting& setting);
OverCutSetting decodeOverCutSetting(const settings::OverCutBlock& block);

// The record as the settings page shows it after loading the unit section: mode and flags
// clamped, safety distance into [0, 9999.9], tolerance into [0.0001, 0.9999], a cutting
// tolerance not above 0 as 0.25, and the fast-mode rule.
OverCutSetting normalizedForPage(OverCutSetting setting);

// The same after "恢复默认" read the factory section, except that a tolerance of 0 or less
// becomes the unit's factory tolerance.
OverCutSetting normalizedFactory(OverCutSetting setting, bool metric);

// The tool-path view's working copy: start line 0 becomes 1, a safety distance only above
// 10000 is clamped, a tolerance of 0 or less becomes 0.005; no fast-mode rule.
OverCutSetting normalizedWorkingCopy(OverCutSetting setting);

// In fast mode nothing stops, nothing is drawn and no report is collected.
void applyFastModeRule(OverCutSetting& setting);

}  // namespace gouge
