// The controller grid: check square toggling, the fixed check column, scroll reports,
// value colours, flags that travel with their rows, and the colour item combo.

#include "controls/widgets/grid_list.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

using controls::CGridListCtrl;

// Five columns and forty 18 px rows in a 400 by 200 px view, so only part of the rows show and the
// view can scroll.
class GridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        grid.setColumnCount(5);
        grid.setHorizontalHeaderLabels({QStringLiteral("地址"), QStringLiteral("说明"), QStringLiteral("选"),
                                        QStringLiteral("值"), QStringLiteral("备注")});
        grid.setRowCount(40);
        // row % 3 picks the value: row 0 gets "N", row 1 "", row 2 "Yes", and so on.
        const char* values[]{"N", "", "Yes"};
        for (int row = 0; row < 40; ++row) {
            grid.setItem(row, 0, new QTableWidgetItem(QStringLiteral("R%1").arg(row)));
            grid.setItem(row, 3, new QTableWidgetItem(QString::fromLatin1(values[row % 3])));
        }
        grid.SetRowHeight(18);
        grid.resize(400, 200);
        grid.show();
    }
    CGridListCtrl grid;
};

TEST_F(GridTest, ClickOnTheCheckSquareTogglesAndElsewhereInColumn2DoesNot)
{
    // CheckSquare gives row 1's square in viewport coordinates, the coordinates the clicks use.
    const QRect square = grid.CheckSquare(1);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, square.center());
    EXPECT_TRUE(grid.GetRowFlag(1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, square.center());
    EXPECT_FALSE(grid.GetRowFlag(1));
    // A point one pixel inside column 2, still left of the square, must leave the flag alone but
    // still be taken as a click on row 1.
    const int outside = grid.columnViewportPosition(2) + 1;
    ASSERT_LT(outside, square.left());
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(outside, square.center().y()));
    EXPECT_FALSE(grid.GetRowFlag(1));
    EXPECT_EQ(grid.LastClickedRow(), 1);
}

TEST_F(GridTest, CheckColumnCannotBeResized)
{
    // The check column is fixed while the column next to it can be dragged.
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(2), QHeaderView::Fixed);
    EXPECT_EQ(grid.horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
}

TEST_F(GridTest, WheelScrollBarAndKeysEachReportAScroll)
{
    int reports = 0;
    // EXPECT_GE below, since one action may report more than once.
    QObject::connect(&grid, &CGridListCtrl::scrolled, [&reports] { ++reports; });
    // A delta of -120 is one wheel notch downwards.
    QWheelEvent wheel(QPointF(50, 50), grid.viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid.viewport(), &wheel);
    EXPECT_GE(reports, 1);

    reports = 0;
    grid.verticalScrollBar()->setValue(grid.verticalScrollBar()->value() + 3);
    EXPECT_GE(reports, 1);

    reports = 0;
    // The current cell goes to the lowest row in view, so PageDown must scroll the view.
    grid.setCurrentCell(grid.rowAt(grid.viewport()->height() - 2), 0);
    QTest::keyClick(&grid, Qt::Key_PageDown);
    EXPECT_GE(reports, 1);
}

// Pure red and pure green pixels inside a cell.
std::pair<int, int> redAndGreen(const QImage& image, const QRect& cell)
{
    int red = 0;
    int green = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Thresholds rather than exact values, so antialiased text pixels that are mostly red
            // or green still count.
            red += (c.red() > 200 && c.green() < 80 && c.blue() < 80) ? 1 : 0;
            green += (c.green() > 200 && c.red() < 80 && c.blue() < 80) ? 1 : 0;
        }
    }
    return {red, green};
}

TEST_F(GridTest, ValueNoAndEmptyAreRedYesIsGreen)
{
    // Row 1's value is replaced with "X".
    grid.item(1, 3)->setText(QStringLiteral("X"));  // any text not starting with Y
    const QImage image = grid.viewport()->grab().toImage();
    const auto cell = [this](int row) {
        // Built from viewport positions, to match the grab of the viewport.
        return QRect(grid.columnViewportPosition(3), grid.rowViewportPosition(row), grid.columnWidth(3), grid.rowHeight(row));
    };
    const auto [noRed, noGreen] = redAndGreen(image, cell(0));
    EXPECT_GT(noRed, 0);
    EXPECT_EQ(noGreen, 0);
    const auto [xRed, xGreen] = redAndGreen(image, cell(1));
    EXPECT_GT(xRed, 0);
    EXPECT_EQ(xGreen, 0);
    const auto [yesRed, yesGreen] = redAndGreen(image, cell(2));
    EXPECT_EQ(yesRed, 0);
    EXPECT_GT(yesGreen, 0);
}

TEST(GridFlagsTest, TwelveHundredRowsKeepTheirFlagsThroughInsertRemoveAndMove)
{
    CGridListCtrl grid;
    grid.setColumnCount(5);
    grid.setRowCount(1200);
    for (int row = 0; row < 1200; ++row) {
        grid.setItem(row, 0, new QTableWidgetItem(QString::number(row)));
        // Every seventh row by its starting number is flagged; the number is kept in column 0 so
        // each row can be traced after it moves.
        grid.SetRowFlag(row, row % 7 == 0);
    }
    // Every row shifts down one, so the row labelled "500" is now row 501.
    grid.insertRow(0);
    grid.removeRow(501);  // row "500"
    grid.MoveRow(1199, 3);  // row "1199" up
    // After the insert "1" sits at row 2 and "1199" at row 3; moving row 2 away lifts "1199" to
    // row 2.
    grid.MoveRow(2, 1150);  // row "1" down; "1199" now at 2
    for (int row = 0; row < grid.rowCount(); ++row) {
        const QTableWidgetItem* label = grid.item(row, 0);
        // The inserted row has no label item and must not be flagged.
        if (label == nullptr || label->text().isEmpty()) {
            EXPECT_FALSE(grid.GetRowFlag(row)) << row;
            continue;
        }
        const int original = label->text().toInt();
        EXPECT_EQ(grid.GetRowFlag(row), original % 7 == 0) << "row " << row << " was " << original;
    }
    EXPECT_EQ(grid.item(2, 0)->text(), QStringLiteral("1199"));
    EXPECT_EQ(grid.item(1150, 0)->text(), QStringLiteral("1"));
}

TEST(ColorItemComboTest, FirstCharacterInTheItemsColourBlackPastTheTable)
{
    controls::CColorItemComboBox combo;
    combo.addItems({QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Z")});
    // Two colours for three items: "Z" has none in the table.
    combo.SetItemColors({QColor(0, 255, 0), QColor(255, 0, 0)});
    combo.resize(80, 24);
    combo.show();
    EXPECT_EQ(combo.GetItemColor(0), QColor(0, 255, 0));
    EXPECT_EQ(combo.GetItemColor(2), QColor(Qt::black));
    // Past the table and for -1 the colour is black.
    EXPECT_EQ(combo.GetItemColor(-1), QColor(Qt::black));
    const QRect all(0, 0, 80, 24);
    combo.setCurrentIndex(0);
    EXPECT_GT(redAndGreen(combo.grab().toImage(), all).second, 0);
    combo.setCurrentIndex(1);
    EXPECT_GT(redAndGreen(combo.grab().toImage(), all).first, 0);
    combo.setCurrentIndex(2);
    const QImage black = combo.grab().toImage();
    int dark = 0;
    // Only the left 40 px, where the current item's text starts, is searched for dark pixels.
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 24; ++y) {
            dark += qGray(black.pixel(x, y)) < 40 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 0);
    // With black text not one pure red or pure green pixel is drawn.
    EXPECT_EQ(redAndGreen(black, all), (std::pair<int, int>{0, 0}));
}

}  // namespace
