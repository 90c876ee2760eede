/*
 * Computes the monitor's control rectangles from fixed template distances. In the detail view they
 * are anchored to the top and to the client's vertical middle; in the list-only view they are
 * anchored to the bottom. No layout is returned when the list or the echo would be too low. It
 * also clamps the stored window size, view mode and column widths the monitor opens with, falling
 * back to the template's values.
 */
#include "transfer/ui/monitor_layout.h"

#include <algorithm>

namespace transfer::ui {

namespace {

// The template, in pixels.
constexpr int kLeft = 7;
constexpr int kTop = 7;
constexpr int kRightMargin = 7;
constexpr int kBottomMargin = 7;
constexpr int kListBottomToMiddle = 40;
constexpr int kButtonsAboveMiddle = 32;
constexpr QSize kStopSize{75, 25};
constexpr int kDetailsLeft = 88;
constexpr QSize kDetailsSize{85, 25};
constexpr QSize kCloseSize{75, 25};
constexpr int kSeparatorAboveMiddle = 3;
constexpr int kSeparatorHeight = 1;
constexpr QSize kLabelSize{60, 14};
constexpr int kMachineLabelBelowMiddle = 8;
constexpr int kProgramLabelBelowMiddle = 34;
constexpr int kTextLeft = 72;
constexpr int kTextHeight = 20;
constexpr int kMachineTextBelowMiddle = 4;
constexpr int kProgramTextBelowMiddle = 30;
constexpr int kEchoBelowMiddle = 56;
constexpr int kLowestControl = 50;
constexpr int kPictureColumn = 1;

}  // namespace

std::optional<MonitorLayout> layoutMonitor(QSize client, int viewMode)
{
    const int w = client.width();
    const int h = client.height();
    // The list ends 7 pixels (half of 7+7) from the client's right edge: a 545-wide client gives a
    // 531-wide list.
    const int listWidth = w - kLeft - (kLeft + kRightMargin) / 2;
    MonitorLayout out;
    if (viewMode == kDetailView) {
        // Example: height 452 puts the middle at 226, the list 179 high and the echo at 282, 163
        // high; heights below 225 leave the echo under 50 and return null.
        const int middle = h / 2;
        const int listHeight = middle - kListBottomToMiddle - kTop;
        const int echoTop = middle + kEchoBelowMiddle;
        const int echoHeight = h - kBottomMargin - echoTop;
        if (listHeight < kLowestControl || echoHeight < kLowestControl) {
            return std::nullopt;
        }
        out.list = QRect(kLeft, kTop, listWidth, listHeight);
        out.echo = QRect(kLeft, echoTop, listWidth, echoHeight);
        out.separator = QRect(kLeft, middle - kSeparatorAboveMiddle, w - kLeft - kRightMargin, kSeparatorHeight);
        const int buttonsTop = middle - kButtonsAboveMiddle;
        out.stop = QRect(QPoint(kLeft, buttonsTop), kStopSize);
        out.details = QRect(QPoint(kDetailsLeft, buttonsTop), kDetailsSize);
        out.close = QRect(QPoint(w - kRightMargin - kCloseSize.width(), buttonsTop), kCloseSize);
        out.machineLabel = QRect(QPoint(kLeft, middle + kMachineLabelBelowMiddle), kLabelSize);
        out.programLabel = QRect(QPoint(kLeft, middle + kProgramLabelBelowMiddle), kLabelSize);
        out.machineText = QRect(kTextLeft, middle + kMachineTextBelowMiddle, w - kTextLeft - kRightMargin, kTextHeight);
        out.programText = QRect(kTextLeft, middle + kProgramTextBelowMiddle, w - kTextLeft - kRightMargin, kTextHeight);
        return out;
    }
    // List only: the buttons at the bottom, the list above them.
    const int listHeight = h - kTop - kStopSize.height() - (3 * kLeft) / 2;
    if (listHeight < kLowestControl) {
        return std::nullopt;
    }
    out.list = QRect(kLeft, kTop, listWidth, listHeight);
    out.stop = QRect(QPoint(kLeft, h - kLeft - kStopSize.height()), kStopSize);
    out.details = QRect(QPoint(kDetailsLeft, h - kLeft - kDetailsSize.height()), kDetailsSize);
    out.close = QRect(QPoint(w - kRightMargin - kCloseSize.width(), h - kLeft - kCloseSize.height()), kCloseSize);
    return out;
}

QSize openingWindowSize(std::optional<int> width, std::optional<int> height, QSize workArea)
{
    // When the work area is below 350 the upper bound wins, so the result never exceeds the work
    // area.
    const auto fit = [](int value, int least, int most) { return std::min(std::max(value, least), most); };
    return {fit(width.value_or(kTemplateSize.width()), kMinimumSize.width(), workArea.width()),
            fit(height.value_or(kTemplateSize.height()), kMinimumSize.height(), workArea.height())};
}

// Any stored value other than the two views opens the detail view.
int openingViewMode(int stored) { return stored == kListOnlyView || stored == kDetailView ? stored : kDetailView; }

std::array<int, kMachineColumnCount> defaultColumnWidths(int listWidth)
{
    // Shares of 4, 1, 4, 4, 7 and 4 twenty-fourths; a 531-wide list gives 88, 22, 88, 88, 154, 88,
    // losing 3 pixels to rounding.
    return {listWidth / 6, listWidth / 24, listWidth / 6, listWidth / 6, listWidth * 7 / 24, listWidth / 6};
}

std::array<int, kMachineColumnCount> openingColumnWidths(const std::array<int, kMachineColumnCount>& stored,
                                                         int listWidth, int clientWidth)
{
    const auto defaults = defaultColumnWidths(listWidth);
    std::array<int, kMachineColumnCount> widths{};
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (stored[i] < 0) {
            widths[i] = defaults[i];
        } else if (stored[i] > clientWidth) {
            // Example with client width 545: a stored 600 becomes 545, but in the picture column
            // it becomes the default.
            widths[i] = static_cast<int>(i) == kPictureColumn ? defaults[i] : clientWidth;
        } else {
            widths[i] = stored[i];
        }
    }
    return widths;
}

}  // namespace transfer::ui
