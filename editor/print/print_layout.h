#pragma once

// Where the program text goes on a printed page: margins, right edge, line height and
// lines per page, from the printer's resolution and printable size, the page set-up
// margins and the printer text font.

#include "settings/page_setup.h"

#include <QFont>

#include <optional>

class QPaintDevice;

namespace editor::print {

struct PrintLayout {
    int width = 0;         // printable width W, device units
    int height = 0;        // printable height H
    int leftMargin = 0;
    int topMargin = 0;
    int rightEdge = 0;     // W - right margin
    int lineHeight = 0;
    int charWidth = 0;     // average character width of the printer text font
    int linesPerPage = 0;
    int pages = 0;
};

// The screen font at the device's resolution (its pixel size scaled by dpi / 96).
QFont printerFont(const QFont& screenFont, const QPaintDevice& device);

// The layout of lineCount lines on the device; nothing when the margins leave no room
// for a line. A program without lines gets a layout of 0 pages.
std::optional<PrintLayout> computePrintLayout(const QPaintDevice& device, const settings::PageRect& margins,
                                              const QFont& screenTextFont, int lineCount);

}  // namespace editor::print
