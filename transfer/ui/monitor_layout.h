#pragma once

// Where the monitor's controls go: the detail view (list above the middle, the machine,
// program and echo below it) and the list-only view, from distances measured on the
// window's template; the window size and column widths the monitor opens with.

#include <QRect>
#include <QSize>

#include <array>
#include <optional>

namespace transfer::ui {

inline constexpr QSize kTemplateSize{545, 490};
inline constexpr QSize kMinimumSize{350, 350};
inline constexpr int kDetailView = 1;
inline constexpr int kListOnlyView = 0;
inline constexpr int kMachineColumnCount = 6;

struct MonitorLayout {
    QRect list;
    QRect echo;
    QRect separator;
    QRect stop;
    QRect details;
    QRect close;
    QRect machineLabel;
    QRect programLabel;
    QRect machineText;
    QRect programText;
};

// Null when the list (or, in the detail view, the echo edit) would be lower than 50
// pixels: the controls stay where they are.
std::optional<MonitorLayout> layoutMonitor(QSize client, int viewMode);

// Stored Width and Height (absent: the template's size), each at least 350 and at most the
// work area's.
QSize openingWindowSize(std::optional<int> width, std::optional<int> height, QSize workArea);
int openingViewMode(int stored);
std::array<int, kMachineColumnCount> defaultColumnWidths(int listWidth);
// A stored width below 0 gives the default; one above the client width is cut to it,
// except the picture column's, which gives the default.
std::array<int, kMachineColumnCount> openingColumnWidths(const std::array<int, kMachineColumnCount>& stored,
                                                         int listWidth, int clientWidth);

}  // namespace transfer::ui
