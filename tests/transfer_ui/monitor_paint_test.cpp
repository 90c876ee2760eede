// The machine list's pixels: the highlighted row, the alternate rows, the header, the
// machine name's colours and the direction arrows of the status column.

#include "monitor_fixture.h"

#include "transfer/ui/monitor_header_ctrl.h"

#include <QHeaderView>
#include <QImage>

namespace monitortest {
namespace {

using transfer::ui::CMachineListCtrl;

// The window is 700x500 and shown, and columns 2 to 5 are widened to 110 pixels so their cells are
// large enough to sample.
class MonitorPaintTest : public MonitorTest {
protected:
    void SetUp() override
    {
        MonitorTest::SetUp();
        open("[Panel]\r\nWidth=700\r\nHeight=500\r\n");
        monitor->show();
        for (int column = 2; column < 6; ++column) {
            list().header()->resizeSection(column, 110);
        }
    }
    // The viewport is grabbed so pixel coordinates match visualRect and the header's viewport
    // positions.
    QImage listPixels() { return list().viewport()->grab().toImage(); }
    // The row's top and height come from column 0's visual rect. The left edge and width come from
    // the header section, in viewport coordinates.
    QRect cellRect(int row, int column)
    {
        const QRect r = list().visualRect(list().model()->index(row, 0));
        return {list().header()->sectionViewportPosition(column), r.top(), list().header()->sectionSize(column),
                r.height()};
    }
    // QRect's right() and bottom() are inclusive, so both loops use <= and cover every pixel of
    // the area.
    int count(const QImage& image, const QRect& area, const std::function<bool(QColor)>& matches)
    {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                n += matches(image.pixelColor(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(MonitorPaintTest, TheHighlightedRowIsOrangeOnARedFootAndOddRowsAreGrey)
{
    // A real click is used, so the highlight comes from the list's own selection handling.
    clickRow(2);
    ASSERT_EQ(monitor->SelectedRow(), 2);
    const QImage pixels = listPixels();
    const QRect program = cellRect(2, 3);
    EXPECT_EQ(pixels.pixelColor(program.center()), CMachineListCtrl::kHighlightFill);
    // The bottom two pixel rows of the highlighted row are red and the third from the bottom is
    // the fill again, so the foot is exactly two pixels high.
    EXPECT_EQ(pixels.pixelColor(program.center().x(), program.bottom()), QColor(255, 0, 0));
    EXPECT_EQ(pixels.pixelColor(program.center().x(), program.bottom() - 1), QColor(255, 0, 0));
    EXPECT_EQ(pixels.pixelColor(program.center().x(), program.bottom() - 2), CMachineListCtrl::kHighlightFill);
    // Odd rows 1 and 3 are light grey, while even row 0 keeps the palette's base colour.
    EXPECT_EQ(pixels.pixelColor(cellRect(1, 3).center()), QColor(245, 245, 245));
    EXPECT_EQ(pixels.pixelColor(cellRect(3, 3).center()), QColor(245, 245, 245));
    EXPECT_EQ(pixels.pixelColor(cellRect(0, 3).center()), list().palette().color(QPalette::Base));
    // The picture column of the highlighted row shows the row picture on the window colour.
    const QRect picture = cellRect(2, 1);
    // More than ten greenish pixels in the picture column are taken as evidence that the row
    // picture was drawn.
    EXPECT_GT(count(pixels, picture, [](QColor c) { return c.green() > 120 && c.red() < 100 && c.blue() < 100; }), 10);
}

TEST_F(MonitorPaintTest, TheHeaderIsFlatOlive)
{
    const QImage header = list().header()->viewport()->grab().toImage();
    // Samples five pixels into section 3, two pixels down, away from the section borders.
    const int x = list().header()->sectionViewportPosition(3) + 5;
    EXPECT_EQ(header.pixelColor(x, 2), QColor(200, 200, 10));
    // Right of the last section: the window colour.
    const int end = list().header()->length();
    // Checked only when the sections end before the viewport's last pixel, since otherwise there
    // is no area right of them.
    if (end < header.width() - 1) {
        EXPECT_EQ(header.pixelColor(header.width() - 1, 2), list().palette().color(QPalette::Base));
    }
}

TEST_F(MonitorPaintTest, TheNameIsRedWhileATransferRunsAndBlueWhenHighlighted)
{
    const auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    const auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    // The status text is set directly, with no transfer, and that is all the test needs to turn
    // row 3's name red.
    list().topLevelItem(3)->setText(2, QStringLiteral("传送中"));
    clickRow(0);
    const QImage pixels = listPixels();
    EXPECT_GT(count(pixels, cellRect(3, 0), red), 3);
    EXPECT_EQ(count(pixels, cellRect(3, 0), blue), 0);
    EXPECT_GT(count(pixels, cellRect(0, 0), blue), 3);
    // Row 4 is neither running nor highlighted, so its name has no red or blue pixels.
    EXPECT_EQ(count(pixels, cellRect(4, 0), red) + count(pixels, cellRect(4, 0), blue), 0);
}

TEST_F(MonitorPaintTest, AGreenArrowPointsLeftAfterSendingAndRightAfterReceiving)
{
    list().topLevelItem(0)->setText(2, QStringLiteral("传送中"));
    list().topLevelItem(2)->setText(2, QStringLiteral("接收中"));
    const QImage pixels = listPixels();
    const auto green = [](QColor c) { return c == QColor(0, 255, 0); };
    for (const auto& [row, pointsLeft] : {std::pair{0, true}, std::pair{2, false}}) {
        const QRect status = cellRect(row, 2);
        int left = 0;
        int right = 0;
        // first and last start at opposite edges, so any green pixel narrows them. With no green
        // at all, first stays above last and the ASSERT fails.
        int first = status.right();
        int last = status.left();
        for (int y = status.top(); y <= status.bottom(); ++y) {
            for (int x = status.left(); x <= status.right(); ++x) {
                if (green(pixels.pixelColor(x, y))) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        ASSERT_LT(first, last) << "row " << row;
        // The green span is split at its middle; a span from 60 to 80 gives halves 60-70 and
        // 71-80. The half with more green holds the arrowhead.
        const int middle = (first + last) / 2;
        left = count(pixels, QRect(QPoint(first, status.top()), QPoint(middle, status.bottom())), green);
        right = count(pixels, QRect(QPoint(middle + 1, status.top()), QPoint(last, status.bottom())), green);
        // The head is the wider half.
        EXPECT_EQ(left > right, pointsLeft) << "row " << row << ": " << left << " left, " << right << " right";
        // The arrow starts right of the cell's centre, past the centred text.
        EXPECT_GT(first, status.center().x()) << "the arrow follows the centred text";
    }
    // Row 1 has no status text, so no arrow is drawn.
    EXPECT_EQ(count(pixels, cellRect(1, 2), green), 0);
}

}  // namespace
}  // namespace monitortest
