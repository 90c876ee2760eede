// The mark-icon list: rows kept as values, marks drawn as icons in their columns, the
// selection reported by row, and the column width limits.

#include "controls/widgets/mark_icon_list.h"

#include <QHeaderView>
#include <QPixmap>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {

using controls::CMarkIconListCtrl;
using controls::MarkIconRow;

constexpr int kRowHeight = 18;

QIcon solidIcon(Qt::GlobalColor colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// Four 60 px columns, the number first, then one column per mark with a solid red, green and blue
// icon, and rows 18 px high.
class MarkIconListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetHeadings({QStringLiteral("程序行"), QStringLiteral("刀具"), QStringLiteral("刀柄"), QStringLiteral("夹头")});
        list.SetIcons(solidIcon(Qt::red), solidIcon(Qt::green), solidIcon(Qt::blue));
        list.SetRowHeight(kRowHeight);
        list.resize(300, 200);
        for (int column = 0; column < 4; ++column) {
            list.header()->resizeSection(column, 60);
        }
        list.show();
    }

    // Whether the cell of the row and column shows a pixel of the colour.
    bool cellShows(const QImage& image, int row, int column, QColor colour) const
    {
        // The row's rectangle comes from the view in viewport coordinates and is mapped into the
        // list, since the grab covers the header as well.
        const QRect cell = list.visualRect(list.model()->index(row, 0));
        const int left = list.header()->sectionViewportPosition(column);
        const QPoint origin = list.viewport()->mapTo(&list, QPoint(left, cell.top()));
        for (int y = origin.y(); y < origin.y() + cell.height(); ++y) {
            for (int x = origin.x(); x < origin.x() + list.header()->sectionSize(column); ++x) {
                if (image.pixelColor(x, y) == colour) {
                    return true;
                }
            }
        }
        return false;
    }

    CMarkIconListCtrl list;
};

TEST_F(MarkIconListTest, EachMarkShowsItsColumnsIconAndNoOther)
{
    // Mark bits: 1 is column 1 (red), 2 column 2 (green), 4 column 3 (blue), so 0b101 shows red
    // and blue.
    list.SetRows({{12, 0b001}, {20, 0b101}, {31, 0b010}});
    const QImage image = list.grab().toImage();
    const struct {
        int row;
        bool tool, shank, holder;
    } cases[] = {{0, true, false, false}, {1, true, false, true}, {2, false, true, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(cellShows(image, c.row, 1, Qt::red), c.tool) << "row " << c.row;
        EXPECT_EQ(cellShows(image, c.row, 2, Qt::green), c.shank) << "row " << c.row;
        EXPECT_EQ(cellShows(image, c.row, 3, Qt::blue), c.holder) << "row " << c.row;
        // No red in column 2 checks that each icon stays inside its own 60 px column.
        EXPECT_FALSE(cellShows(image, c.row, 2, Qt::red)) << "an icon strays into the next column";
    }
    // The number column shows the row's number as text.
    EXPECT_EQ(list.model()->index(1, 0).data().toString(), QStringLiteral("20"));
}

TEST_F(MarkIconListTest, RowsAreRemovedAndSelectedByNumber)
{
    list.SetRows({{12, 1}, {20, 5}, {31, 2}});
    QSignalSpy changed(&list, &CMarkIconListCtrl::selectedRowChanged);
    list.SelectRow(2);
    EXPECT_EQ(list.SelectedRow(), 2);
    // One selection gives exactly one selectedRowChanged.
    EXPECT_EQ(changed.count(), 1);

    list.RemoveRow(1);
    ASSERT_EQ(list.RowCount(), 2);
    // Removing row 1 moves "31" up to index 1, keeping its marks; index 2 is now empty.
    EXPECT_EQ(list.Row(1)->number, 31);
    EXPECT_EQ(list.Row(1)->marks, 2);
    EXPECT_FALSE(list.Row(2).has_value());
    // Removing a row that does not exist changes nothing.
    list.RemoveRow(7);  // a row the list does not have
    EXPECT_EQ(list.RowCount(), 2);

    list.SetRows({{5, 4}});
    EXPECT_EQ(list.SelectedRow(), -1) << "new rows drop the selection";
    list.SelectRow(3);
    // Selecting past the rows is ignored, so the selection stays -1.
    EXPECT_EQ(list.SelectedRow(), -1);
}

TEST_F(MarkIconListTest, AClickOnARowSelectsIt)
{
    list.SetRows({{12, 1}, {20, 5}, {31, 2}});
    const QRect second = list.visualRect(list.model()->index(1, 0));
    EXPECT_EQ(list.RowAt(second.center()), 1);
    // Three 18 px rows end well above the bottom of a 200 px view, so a point there is on no row
    // and gives -1.
    EXPECT_EQ(list.RowAt(QPoint(5, list.viewport()->height() - 2)), -1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, second.center());
    EXPECT_EQ(list.SelectedRow(), 1);
}

TEST_F(MarkIconListTest, ColumnsStayBetween10AndTheClientWidth)
{
    list.SetHeadings({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                      QStringLiteral("e")});
    list.header()->resizeSection(0, 4);
    // A section can be no narrower than 10 px and no wider than the viewport; the third column
    // cannot be resized.
    EXPECT_EQ(list.header()->sectionSize(0), 10);
    list.header()->resizeSection(4, 1000);
    EXPECT_EQ(list.header()->sectionSize(4), list.viewport()->width());
    EXPECT_EQ(list.header()->sectionResizeMode(2), QHeaderView::Fixed);
}

TEST_F(MarkIconListTest, AHundredThousandRowsAreValuesNotItems)
{
    std::vector<MarkIconRow> rows(100000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row i gets number 3i + 1 and marks 1 to 7 in turn; the last, i = 99999, gets 299998.
        rows[i] = {static_cast<std::int64_t>(3 * i + 1), static_cast<std::uint8_t>(1 + i % 7)};
    }
    list.SetRows(std::move(rows));
    EXPECT_EQ(list.RowCount(), 100000);
    // Scrolling to the bottom and grabbing makes the list lay out and paint its last rows.
    list.scrollToBottom();
    list.grab();
    EXPECT_EQ(list.Row(99999)->number, 299998);
}

}  // namespace
