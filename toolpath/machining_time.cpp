/*
 * Estimates machining minutes by summing length over feed for each rapid and cutting move, and
 * parses the dialog's override and feed texts.
 */
#include "toolpath/machining_time.h"

#include "toolpath/path_lengths.h"

#include "numtext/printf_text.h"
#include "numtext/read_out.h"
#include "platform/number_scan.h"

#include <charconv>
#include <limits>

namespace toolpath {

namespace {

constexpr long double kPercent = 100.0L;

// The feed rate of a cutting move: programmed, or typed per kind.
template <class FeedOf>
long double estimate(const nc::PathRecordsView& records, double rapidFeed, int overridePercent, FeedOf feedOf)
{
    // Rapid and cutting times are summed apart so that only the cutting sum is scaled by the
    // override.
    long double rapid = 0.0L;
    long double cutting = 0.0L;
    for (const nc::PathItem& item : records.items) {
        if (item.kind == nc::kItemRapid) {
            if (rapidFeed > 0.0) {
                rapid += MoveLength(records, item) / rapidFeed;  // each move's time in a double
            }
            continue;
        }
        if (item.kind != nc::kItemFeed && item.kind != nc::kItemCwArc && item.kind != nc::kItemCcwArc) {
            continue;
        }
        const std::optional<double> feed = feedOf(item);
        if (feed && *feed > 0.0) {
            cutting += MoveLength(records, item) / *feed;
        }
    }
    // The override divides cutting time: at 50 percent a 3-minute cutting sum becomes 6 minutes,
    // at 200 it becomes 1.5.
    return rapid + cutting * (kPercent / overridePercent);
}

// A negative or out-of-range record index gives no feed, so that move adds no time.
template <class Record>
std::optional<double> programmedFeed(std::span<const Record> records, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return std::nullopt;
    }
    return records[static_cast<std::size_t>(index)].feed;
}

}  // namespace

long double EstimateTimeProgramFeeds(const nc::PathRecordsView& records, double rapidFeed, int overridePercent)
{
    return estimate(records, rapidFeed, overridePercent, [&records](const nc::PathItem& item) {
        // Straight feeds read the line records and both arc kinds the arc records, each by the
        // item's index.
        return item.kind == nc::kItemFeed ? programmedFeed(records.lines, item.index)
                                          : programmedFeed(records.arcs, item.index);
    });
}

long double EstimateTimeSetFeeds(const nc::PathRecordsView& records, double rapidFeed, double lineFeed,
                                 double clockwiseFeed, double counterClockwiseFeed, int overridePercent)
{
    return estimate(records, rapidFeed, overridePercent, [&](const nc::PathItem& item) -> std::optional<double> {
        switch (item.kind) {
        case nc::kItemFeed:
            return lineFeed;
        case nc::kItemCwArc:
            return clockwiseFeed;
        // Only straight feeds and the two arc kinds reach this callback, so the default case is
        // the counter-clockwise arc.
        default:
            return counterClockwiseFeed;
        }
    });
}

// Integer division truncates: position 155 gives 150 and 9 gives 0.
int OverrideAtTick(int sliderPosition) { return sliderPosition / kOverrideStep * kOverrideStep; }

double FeedOfText(std::string_view text) { return platform::leadingNumber(text); }

int WholeNumberOfText(std::string_view text)
{
    const platform::NumberStart start = platform::scanNumberStart(text);
    long long magnitude = 0;
    const std::string_view digits = text.substr(start.digits);
    // A failed or out-of-range parse leaves magnitude at 0; a value above int's range also gives
    // 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    if (magnitude > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(start.negative ? -magnitude : magnitude);
}

std::optional<int> OverrideFromText(std::string_view text)
{
    const double value = FeedOfText(text);
    const int whole = WholeNumberOfText(text);
    // The double read and the whole-number read must agree, so "150.5" is refused while "150.0"
    // gives 150.
    if (value > 0.0 && static_cast<float>(value) <= kMostOverride && value == whole) {
        return OverrideAtTick(whole);
    }
    return std::nullopt;
}

bool FeedTextAccepted(std::string_view text) { return FeedOfText(text) > 0.0; }

// The minutes are narrowed to double for the read-out.
std::string MachiningTimeResult(long double minutes)
{
    std::string text = "总加工时间: ";
    app::AppendReadOut(text, static_cast<double>(minutes), 1);
    text += " min";
    return text;
}

std::string OverrideTip(int overridePercent) { return "进给倍率：" + OverrideText(overridePercent); }

std::string OverrideText(int overridePercent)
{
    std::string text;
    app::detail::appendInteger(text, overridePercent, 1, false);
    return text;
}

}  // namespace toolpath
