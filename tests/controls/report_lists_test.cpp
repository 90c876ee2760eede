// The report lists: the drag list's order rules and lock, column width limits and the
// statistics list's widening.

#include "controls/widgets/report_lists.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using controls::CDragCheckListCtrl;

// Exercises the drag-and-check list through raw mouse events sent to its viewport; send builds a
// press, move or release with the matching global position. The DragListTest fixture fills a shown
// list with ten rows whose first column reads 0 to 9, even rows checked and the third column T0 to
// T9. It records every currentRowReported value in order and reads the row order and selection
// back as strings of first-column texts. The tests cover moving selected rows below a drop row,
// reported rows, the lock, scrolling past the bottom edge, the 80-pixel column minimum, and the
// auto-width list widening a column to its text width plus 10.
void send(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class DragListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setColumnCount(4);
        list.setHeaderLabels({QStringLiteral("程序"), QStringLiteral("状态"), QStringLiteral("刀具"), QString()});
        for (int i = 0; i < 10; ++i) {
            auto* item = new QTreeWidgetItem(&list, {QString::number(i), QString(), QStringLiteral("T%1").arg(i)});
            item->setCheckState(0, i % 2 == 0 ? Qt::Checked : Qt::Unchecked);
        }
        list.SetRowHeight(18);
        list.resize(400, 400);
        list.show();
        // Each report is appended, so a test sees the whole sequence of reported rows in order.
        QObject::connect(&list, &CDragCheckListCtrl::currentRowReported, [this](int row) { reports.push_back(row); });
    }
    // The rect is in viewport coordinates, which is why every event goes to the viewport rather
    // than to the list.
    QPoint rowCentre(int row) const { return list.visualRect(list.model()->index(row, 0)).center(); }
    void select(std::initializer_list<int> rows)
    {
        list.clearSelection();
        for (const int row : rows) {
            list.topLevelItem(row)->setSelected(true);
        }
    }
    // Presses on the first row, moves over the given rows, releases over the last one.
    void drag(int from, std::initializer_list<int> over)
    {
        QWidget* vp = list.viewport();
        send(vp, QEvent::MouseButtonPress, rowCentre(from), Qt::LeftButton, Qt::LeftButton);
        QPoint last = rowCentre(from);
        for (const int row : over) {
            last = rowCentre(row);
            send(vp, QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
        }
        // Releases where the last move went; with an empty list of rows the release falls on the
        // press point.
        send(vp, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    }
    // The row texts are single digits, so the string reads directly as the order, "0123456789"
    // before any move.
    std::string order() const
    {
        std::string text;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            text += list.topLevelItem(i)->text(0).toStdString();
        }
        return text;
    }
    std::string selected() const
    {
        std::string text;
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            if (list.topLevelItem(i)->isSelected()) {
                text += list.topLevelItem(i)->text(0).toStdString();
            }
        }
        return text;
    }

    CDragCheckListCtrl list;
    std::vector<int> reports;
};

TEST_F(DragListTest, SelectedRowsMoveBelowTheDropRowInTheirOrder)
{
    struct Case {
        const char* name;
        std::initializer_list<int> rows;
        int target;
        const char* order;
        const char* selected;
    };
    // Worked case: lifting rows 2, 3 and 5 leaves 0146789, and they go back in their old order
    // just below 7, giving 0146723589. The moved rows stay selected. With row 9 as the target, the
    // moved rows go to the end.
    const Case cases[]{
        {"down below row 7", {2, 3, 5}, 7, "0146723589", "235"},
        {"up below row 1", {6, 7}, 1, "0167234589", "67"},
        {"over the last row appends", {1, 4}, 9, "0235678914", "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Calling SetUp again adds ten more rows to the same list, 20 in all after the first call.
        // The loop then deletes the oldest rows from the top until only the newest ten remain.
        SetUp();
        for (int i = list.topLevelItemCount() - 10; i > 0; --i) {
            delete list.topLevelItem(0);
        }
        select(c.rows);
        drag(*c.rows.begin(), {c.target});
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(selected(), c.selected);
    }
}

// Row 2 dropped on row 5 lands at index 5, because lifting it moves row 5 up to index 4 and the
// row goes just below it. Its texts and its check mark travel with it.
TEST_F(DragListTest, MovedRowsKeepTheirCheckMarksAndTexts)
{
    select({2});
    drag(2, {5});
    const QTreeWidgetItem* moved = list.topLevelItem(5);
    EXPECT_EQ(moved->text(0), QStringLiteral("2"));
    EXPECT_EQ(moved->text(2), QStringLiteral("T2"));
    EXPECT_EQ(moved->checkState(0), Qt::Checked);
}

// Ten rows of 18 pixels end far above the viewport's bottom. A press there reports -1 but leaves
// CurrentRow at 4, the row of the earlier press.
TEST_F(DragListTest, PressesReportTheRowAndBelowTheRowsMinusOne)
{
    send(list.viewport(), QEvent::MouseButtonPress, rowCentre(4), Qt::LeftButton, Qt::LeftButton);
    send(list.viewport(), QEvent::MouseButtonRelease, rowCentre(4), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(list.CurrentRow(), 4);
    const QPoint below(50, list.viewport()->height() - 5);
    send(list.viewport(), QEvent::MouseButtonPress, below, Qt::LeftButton, Qt::LeftButton);
    send(list.viewport(), QEvent::MouseButtonRelease, below, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(reports, (std::vector<int>{4, -1}));
    EXPECT_EQ(list.CurrentRow(), 4);
}

TEST_F(DragListTest, DropReportsTheCurrentRowsNewPlace)
{
    send(list.viewport(), QEvent::MouseButtonPress, rowCentre(8), Qt::LeftButton, Qt::LeftButton);
    send(list.viewport(), QEvent::MouseButtonRelease, rowCentre(8), Qt::LeftButton, Qt::NoButton);
    select({2, 3});
    // Clears the report from the press on row 8, so only the drag's own reports are compared.
    reports.clear();
    drag(2, {4, 5});
    EXPECT_EQ(reports, (std::vector<int>{2, 5}));  // the press, then the current row below the target
}

TEST_F(DragListTest, ReleaseBeforePassingOverAnyRowMovesNothing)
{
    select({2, 3});
    QWidget* vp = list.viewport();
    send(vp, QEvent::MouseButtonPress, rowCentre(2), Qt::LeftButton, Qt::LeftButton);
    // Moves straight out below the viewport without passing over another row, so there is no drop
    // target and the order stays as it was.
    const QPoint outside(rowCentre(2).x(), list.viewport()->height() + 40);
    send(vp, QEvent::MouseMove, outside, Qt::NoButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, outside, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(order(), "0123456789");
}

// While locked, a drag moves no row and a header resize is held at the old width. After unlocking,
// the same resize takes effect.
TEST_F(DragListTest, LockedListDragsNeitherRowsNorDividers)
{
    list.SetLocked(true);
    select({2});
    drag(2, {7});
    EXPECT_EQ(order(), "0123456789");

    const int before = list.header()->sectionSize(0);
    list.header()->resizeSection(0, before + 50);
    EXPECT_EQ(list.header()->sectionSize(0), before);
    list.SetLocked(false);
    list.header()->resizeSection(0, before + 50);
    EXPECT_EQ(list.header()->sectionSize(0), before + 50);
}

// Forty rows in a 120-pixel list, so it can scroll. Passing over row 2 sets the drop target to 2.
// Holding the pointer 10 pixels below the viewport then scrolls on a timer and moves the target
// down to at least 4 within 350 ms. Moving back inside stops it: the target read right after stays
// the same over the next 250 ms.
TEST(DragListScrollTest, HoldingThePointerBelowTheListScrollsAndMovesTheTargetDown)
{
    CDragCheckListCtrl list;
    list.setColumnCount(1);
    for (int i = 0; i < 40; ++i) {
        new QTreeWidgetItem(&list, {QString::number(i)});
    }
    list.SetRowHeight(18);
    list.resize(200, 120);
    list.show();
    list.topLevelItem(0)->setSelected(true);
    QWidget* vp = list.viewport();
    const QPoint first = list.visualRect(list.model()->index(0, 0)).center();
    const QPoint third = list.visualRect(list.model()->index(2, 0)).center();
    send(vp, QEvent::MouseButtonPress, first, Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseMove, third, Qt::NoButton, Qt::LeftButton);
    ASSERT_EQ(list.DropTarget(), 2);
    send(vp, QEvent::MouseMove, QPoint(third.x(), vp->height() + 10), Qt::NoButton, Qt::LeftButton);
    QTest::qWait(350);
    EXPECT_GE(list.DropTarget(), 4);
    EXPECT_GT(list.verticalScrollBar()->value(), 0);
    const int target = list.DropTarget();
    send(vp, QEvent::MouseMove, third, Qt::NoButton, Qt::LeftButton);  // back inside: scrolling stops
    const int afterStop = list.DropTarget();
    QTest::qWait(250);
    EXPECT_EQ(list.DropTarget(), afterStop);
    EXPECT_GE(target, 4);
    send(vp, QEvent::MouseButtonRelease, third, Qt::LeftButton, Qt::NoButton);
}

// Asking for a 30-pixel column gives 80, the smallest width the list allows.
TEST_F(DragListTest, ColumnsAreNeverNarrowerThan80)
{
    list.header()->resizeSection(1, 30);
    EXPECT_EQ(list.header()->sectionSize(1), 80);
}

TEST(AutoWidthListTest, ACellWiderThanItsColumnWidensItToTextPlus10)
{
    controls::CAutoWidthListCtrl list;
    list.setColumnCount(2);
    const QString longText = QStringLiteral("G01 X100.000 Y200.000 Z-5.000 F1200");
    new QTreeWidgetItem(&list, {QStringLiteral("直线"), longText});
    list.header()->resizeSection(1, 40);
    list.resize(600, 200);
    list.show();
    // grab renders the list once and processEvents delivers anything queued. The widening has
    // therefore run whichever of the two triggers it, and the column becomes the text's advance
    // plus 10.
    list.grab();
    QApplication::processEvents();
    EXPECT_EQ(list.header()->sectionSize(1), list.fontMetrics().horizontalAdvance(longText) + 10);
}

}  // namespace
