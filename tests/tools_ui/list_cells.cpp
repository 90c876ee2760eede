/*
 * Finds the cells whose text is clipped by counting pixels. It first grabs the viewport as shown
 * and counts the non-background pixels of every cell. Then, for each column, it widens that column
 * to the full viewport width, shrinks every other column to zero, grabs again and counts the same
 * cells. A cell with fewer pixels as shown than alone is reported. The header's resize modes,
 * sizes and stretch flag are saved first and put back at the end.
 */
#include "list_cells.h"

#include "controls/widgets/report_lists.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>

#include <vector>

namespace tooltest {

namespace {

// Pixels unlike the list's background in the cell of the item and column.
int inkOf(const controls::CIconListCtrl& list, const QImage& image, int row, int column)
{
    // The cell takes its rows from the item and its columns from the header section, clipped to
    // the image, so a section of zero width, or one off screen, counts no pixels.
    const QRect rowRect = list.visualItemRect(list.topLevelItem(row));
    const QHeaderView& header = *list.header();
    const QRect cell = QRect(header.sectionViewportPosition(column), rowRect.top(), header.sectionSize(column),
                             rowRect.height())
                           .intersected(image.rect());
    // Any pixel other than the Base colour counts, so lines, icons and highlights count along with
    // the text.
    const QRgb background = list.palette().color(QPalette::Base).rgb();
    int ink = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            ink += image.pixel(x, y) != background ? 1 : 0;
        }
    }
    return ink;
}

QImage picture(controls::CIconListCtrl& list)
{
    // Pending events are handled first, so the grab shows the sections at the sizes just set.
    QApplication::processEvents();
    // In RGB32 every pixel has full alpha, as the palette colour's rgb() has, so the two compare
    // equal on background.
    return list.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QStringList cutCells(controls::CIconListCtrl& list)
{
    QHeaderView& header = *list.header();
    const int rows = list.topLevelItemCount();
    const int columns = list.columnCount();
    std::vector<int> shown;
    const QImage asShown = picture(list);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            shown.push_back(inkOf(list, asShown, row, column));
        }
    }

    // Each column alone across the viewport.
    std::vector<QHeaderView::ResizeMode> modes;
    std::vector<int> sizes;
    for (int column = 0; column < columns; ++column) {
        modes.push_back(header.sectionResizeMode(column));
        sizes.push_back(header.sectionSize(column));
    }
    const bool stretchLast = header.stretchLastSection();
    header.setStretchLastSection(false);
    header.setSectionResizeMode(QHeaderView::Interactive);
    QStringList cut;
    for (int column = 0; column < columns; ++column) {
        for (int other = 0; other < columns; ++other) {
            header.resizeSection(other, other == column ? list.viewport()->width() : 0);
        }
        const QImage alone = picture(list);
        for (int row = 0; row < rows; ++row) {
            const int whole = inkOf(list, alone, row, column);
            // The index matches the row-major order in which shown was filled. Equal counts mean
            // nothing is cut.
            if (shown[static_cast<std::size_t>(row * columns + column)] < whole) {
                cut << QStringLiteral("%1, %2: %3").arg(row).arg(column).arg(list.topLevelItem(row)->text(column));
            }
        }
    }
    for (int column = 0; column < columns; ++column) {
        header.setSectionResizeMode(column, modes[static_cast<std::size_t>(column)]);
        // Only Interactive sections get their saved widths back. The other modes are restored, and
        // those sections are sized by their mode.
        if (modes[static_cast<std::size_t>(column)] == QHeaderView::Interactive) {
            header.resizeSection(column, sizes[static_cast<std::size_t>(column)]);
        }
    }
    header.setStretchLastSection(stretchLast);
    return cut;
}

}  // namespace tooltest
