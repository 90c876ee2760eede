#pragma once

// "加工时间": the machining time of the loaded path, each move's length over its feed
// rate (length units per minute, so minutes), with no acceleration, dwell or tool-change
// time; and the rules of the dialog's feed and override texts.

#include "nc/path_records.h"

#include <optional>
#include <string>
#include <string_view>

namespace toolpath {

inline constexpr int kOverrideStep = 10;  // the slider's tick, and the override's grain
inline constexpr int kMostOverride = 200;
inline constexpr int kPlainOverride = 100;
// A feed rate at or below this asks whether it is meant.
inline constexpr double kSmallestPlainFeed = 10.0;

// The typed feed rates of the cutting moves, per kind.
struct CuttingFeeds {
    double line = 0;
    double clockwise = 0;
    double counterClockwise = 0;
};

// Rapids at rapidFeed; feed lines and arcs at their programmed feeds, scaled by the
// override percent (rapids never are). A move whose feed is not above 0 adds nothing, nor
// does a canned-cycle leg or any other item. overridePercent is above 0.
long double EstimateTimeProgramFeeds(const nc::PathRecordsView& records, double rapidFeed, int overridePercent);
// The same with one typed feed rate per kind of cutting move in place of the programmed.
long double EstimateTimeSetFeeds(const nc::PathRecordsView& records, double rapidFeed, double lineFeed,
                                 double clockwiseFeed, double counterClockwiseFeed, int overridePercent);

// The override a slider position stands for: down to its tick.
int OverrideAtTick(int sliderPosition);
// The override a typed text gives: a whole number above 0 and not above 200, down to its
// tick ("155" 150, "5" 0); nothing for any other text.
std::optional<int> OverrideFromText(std::string_view text);
// A feed edit's text is kept when its number (as atof reads it) is above 0.
bool FeedTextAccepted(std::string_view text);
// The number of a feed or override text, as atof and atoi read it.
double FeedOfText(std::string_view text);
int WholeNumberOfText(std::string_view text);

// UTF-8 texts of the dialog: "总加工时间: %.1f min", "进给倍率：%d" and "%d".
std::string MachiningTimeResult(long double minutes);
std::string OverrideTip(int overridePercent);
std::string OverrideText(int overridePercent);

}  // namespace toolpath
