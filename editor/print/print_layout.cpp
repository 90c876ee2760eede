/*
 * Sizes a printed page for the program text. The screen text font is rescaled to the device's
 * resolution, and margins in hundredths of a millimetre become device units. The lines that fit
 * between the top and bottom margins give the lines per page and the page count.
 */
#include "editor/print/print_layout.h"

#include <QFontMetrics>
#include <QPaintDevice>

#include <cmath>

namespace editor::print {

namespace {

// The screen the fonts were chosen on.
constexpr int kScreenDpi = 96;
constexpr double kHundredthsMmPerInch = 2540.0;

int toDevice(std::int32_t hundredthsMm, int dpi)
{
    // At 600 dpi, a 1000-hundredth margin is 1000 * 600 / 2540 = 236.2, truncated to 236 device
    // units.
    return static_cast<int>(static_cast<double>(hundredthsMm) * dpi / kHundredthsMmPerInch);
}

}  // namespace

QFont printerFont(const QFont& screenFont, const QPaintDevice& device)
{
    QFont font(screenFont);
    // Only pixel-sized fonts are rescaled: a 16-pixel font becomes 100 pixels at 600 dpi, and a
    // point-sized font keeps its size.
    if (screenFont.pixelSize() > 0) {
        font.setPixelSize(std::max(1, screenFont.pixelSize() * device.logicalDpiY() / kScreenDpi));
    }
    return font;
}

std::optional<PrintLayout> computePrintLayout(const QPaintDevice& device, const settings::PageRect& margins,
                                              const QFont& screenTextFont, int lineCount)
{
    // QFontMetrics of a paint device measures at its resolution.
    const QFontMetrics metrics(printerFont(screenTextFont, device), const_cast<QPaintDevice*>(&device));
    PrintLayout layout;
    layout.width = device.width();
    layout.height = device.height();
    layout.lineHeight = metrics.height();
    layout.charWidth = metrics.averageCharWidth();
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    layout.leftMargin = toDevice(margins.left, dpiX);
    layout.topMargin = toDevice(margins.top, dpiY);
    const int right = toDevice(margins.right, dpiX);
    const int bottom = toDevice(margins.bottom, dpiY);
    layout.rightEdge = layout.width - right;
    const int textHeight = layout.height - bottom - layout.topMargin;
    if (textHeight <= 0 || layout.rightEdge <= 0 || layout.lineHeight <= 0) {
        return std::nullopt;
    }
    layout.linesPerPage = textHeight / layout.lineHeight;
    if (layout.linesPerPage <= 0) {
        return std::nullopt;
    }
    // Rounds up: 125 lines at 60 per page give 2 full pages plus 1.
    layout.pages = lineCount / layout.linesPerPage + (lineCount % layout.linesPerPage != 0 ? 1 : 0);
    return layout;
}

}  // namespace editor::print
