// "查询" as the cutting view feeds it: a point with its normal, two picked points and their
// distance of each type, an area and a volume; the distance page's buttons choosing the
// next pick, and closing ending the view's query.

#include "cutting/dialogs/query_dlg.h"

#include "controls/widgets/display_controls.h"
#include "cutting/dialogs/distance_page.h"
#include "cutting/dialogs/query_result_page.h"
#include "cutting/dialogs/query_texts.h"
#include "cutting/dialogs/query_view.h"
#include "support/hang_bound.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace cutting::dialogs;

// The cutting view as the dialog sees it: its calls written down in order.
class RecordingView : public QWidget, public IQueryView {
public:
    void SetQueryStep(int step) override { calls.push_back("step " + std::to_string(step)); }
    void SetOverlayMode(int mode) override { calls.push_back("overlay " + std::to_string(mode)); }
    bool HasCuttingModel() const override { return hasModel; }
    void EndQuery() override { calls.push_back("end"); }

    bool hasModel = true;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

class QueryDlgTest : public testing::Test {
protected:
    CQueryDlg& open(int mode)
    {
        dialog = new CQueryDlg(mode, view.get(), view.get());
        dialog->show();
        QApplication::setActiveWindow(dialog);
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog, testsupport::kHangBoundMs));
        return *dialog;
    }
    QString resultText() const { return dialog->ResultPage()->Result()->toPlainText(); }
    QString distanceText() const { return dialog->DistancePage()->Distance()->toPlainText(); }

    std::unique_ptr<RecordingView> view = std::make_unique<RecordingView>();
    // Owned by the view, as the view owns its dialog.
    CQueryDlg* dialog = nullptr;
};

TEST(QueryTextsTest, LinesAreSeparatedByCarriageReturnLineFeed)
{
    EXPECT_EQ(PointInfoText(1, 2, 3, 0, 0, 1),
              QStringLiteral("点坐标:\r\nX=1.0000  Y=2.0000  Z=3.0000\r\n法向:\r\nX=0.0000  Y=0.0000  Z=1.0000"));
    // Halves away from zero: 2.03125 is exact in a float.
    EXPECT_EQ(PickedPointText(-0.5f, 2.03125f, 0), QStringLiteral("坐标:\r\nX=-0.5000  Y=2.0313  Z=0.0000"));
    EXPECT_EQ(DistanceText(13), QStringLiteral("距离:\r\n13.0000"));
    EXPECT_EQ(QueryValueText(12.3456f), QStringLiteral("12.35"));
    EXPECT_EQ(QueryValueText(0.004f), QStringLiteral("0.00"));
    // A normal's or a point's component just below zero reads as zero, without a sign.
    EXPECT_EQ(PointInfoText(-0.00001f, 5, -0.0f, 0, -0.00004f, -1),
              QStringLiteral("点坐标:\r\nX=0.0000  Y=5.0000  Z=0.0000\r\n法向:\r\nX=0.0000  Y=0.0000  Z=-1.0000"));
    EXPECT_EQ(QueryValueText(-0.004f), QStringLiteral("0.00"));
}

TEST_F(QueryDlgTest, TheResultPageShowsAPointWithItsNormalAnAreaOrAVolume)
{
    open(CQueryDlg::kResultMode);
    ASSERT_NE(dialog->ResultPage(), nullptr);
    EXPECT_EQ(dialog->DistancePage(), nullptr);
    EXPECT_TRUE(resultText().isEmpty());

    dialog->ShowPointInfo(1, 2, 3, 0, 0, 1);
    EXPECT_EQ(resultText(), QStringLiteral("点坐标:\nX=1.0000  Y=2.0000  Z=3.0000\n法向:\nX=0.0000  Y=0.0000  Z=1.0000"));
    EXPECT_EQ(dialog->ResultPage()->Result()->document()->blockCount(), 4);

    dialog->ShowArea(12.3456f);
    EXPECT_EQ(resultText(), QStringLiteral("12.35"));
    dialog->ShowVolume(0.004f);
    EXPECT_EQ(resultText(), QStringLiteral("0.00"));

    // The distance calls address a page this dialog does not have.
    dialog->SetFirstPoint(1, 1, 1);
    dialog->SetSecondPoint(2, 2, 2);
    EXPECT_EQ(resultText(), QStringLiteral("0.00"));
    EXPECT_TRUE(view->calls.empty());
}

TEST_F(QueryDlgTest, TheDistanceOfEachTypeBetweenTwoPickedPoints)
{
    open(CQueryDlg::kDistanceMode);
    CDistancePage* page = dialog->DistancePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(dialog->ResultPage(), nullptr);
    EXPECT_EQ(page->TypeCombo()->currentText(), QStringLiteral("3D"));
    EXPECT_TRUE(page->FirstButton()->isChecked());
    EXPECT_FALSE(page->SecondButton()->isChecked());

    dialog->SetFirstPoint(0, 0, 0);
    EXPECT_EQ(page->FirstPoint()->toPlainText(), QStringLiteral("坐标:\nX=0.0000  Y=0.0000  Z=0.0000"));
    EXPECT_TRUE(distanceText().isEmpty()) << "no distance with one point";
    EXPECT_FALSE(page->FirstButton()->isChecked());
    EXPECT_TRUE(page->SecondButton()->isChecked());

    dialog->SetSecondPoint(3, 4, 12);
    EXPECT_EQ(page->SecondPoint()->toPlainText(), QStringLiteral("坐标:\nX=3.0000  Y=4.0000  Z=12.0000"));
    EXPECT_EQ(distanceText(), QStringLiteral("距离:\n13.0000"));
    EXPECT_TRUE(page->SecondButton()->isChecked()) << "the buttons stay";

    // A change of type recomputes without a new pick and redraws the overlay that way.
    struct Case {
        const char* type;
        const char* distance;
    };
    const Case cases[] = {{"2D沿X轴", "距离:\n3.0000"},
                          {"2D沿Y轴", "距离:\n4.0000"},
                          {"2D沿Z轴", "距离:\n12.0000"},
                          {"3D", "距离:\n13.0000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int index = page->TypeCombo()->findText(QString::fromUtf8(c.type));
        ASSERT_GE(index, 0);
        page->TypeCombo()->setFocus();
        // Keys walk the list as a user without the mouse does.
        while (page->TypeCombo()->currentIndex() != index) {
            QTest::keyClick(page->TypeCombo(), index > page->TypeCombo()->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        }
        EXPECT_EQ(distanceText(), QString::fromUtf8(c.distance));
    }
    // Walking back from 2D沿Z轴 to 3D passed the two others on the way.
    EXPECT_EQ(view->calls, (Calls{"overlay 1", "overlay 2", "overlay 3", "overlay 2", "overlay 1", "overlay 0"}));

    // A new second point keeps the type.
    page->TypeCombo()->setCurrentIndex(CDistancePage::kAlongY);
    dialog->SetSecondPoint(3, -6, 12);
    EXPECT_EQ(distanceText(), QStringLiteral("距离:\n6.0000"));

    // The result page's calls are ignored here.
    dialog->ShowPointInfo(1, 2, 3, 0, 0, 1);
    dialog->ShowArea(1);
    EXPECT_EQ(distanceText(), QStringLiteral("距离:\n6.0000"));
}

TEST_F(QueryDlgTest, WithoutACuttingModelAChangeOfTypeAsksNothing)
{
    view->hasModel = false;
    open(CQueryDlg::kDistanceMode);
    dialog->SetFirstPoint(0, 0, 0);
    dialog->SetSecondPoint(3, 4, 12);
    dialog->DistancePage()->TypeCombo()->setCurrentIndex(CDistancePage::kAlongX);
    EXPECT_TRUE(view->calls.empty());
    EXPECT_EQ(distanceText(), QStringLiteral("距离:\n13.0000"));
}

TEST_F(QueryDlgTest, ThePointButtonsChooseTheNextPick)
{
    open(CQueryDlg::kDistanceMode);
    CDistancePage* page = dialog->DistancePage();
    EXPECT_EQ(page->FirstButton()->toolTip(), QStringLiteral("选择第一点"));
    EXPECT_EQ(page->SecondButton()->toolTip(), QStringLiteral("选择第二点"));

    QTest::mouseClick(page->SecondButton(), Qt::LeftButton);
    EXPECT_FALSE(page->FirstButton()->isChecked());
    EXPECT_TRUE(page->SecondButton()->isChecked());
    // A click on the button already down keeps it down.
    QTest::mouseClick(page->SecondButton(), Qt::LeftButton);
    EXPECT_TRUE(page->SecondButton()->isChecked());
    QTest::mouseClick(page->FirstButton(), Qt::LeftButton);
    EXPECT_TRUE(page->FirstButton()->isChecked());
    EXPECT_FALSE(page->SecondButton()->isChecked());
    EXPECT_EQ(view->calls, (Calls{"step 2", "step 2", "step 1"}));

    // A picked first point moves on to the second without asking the view.
    dialog->SetFirstPoint(1, 1, 1);
    EXPECT_TRUE(page->SecondButton()->isChecked());
    EXPECT_EQ(view->calls.size(), 3u);
}

TEST_F(QueryDlgTest, EachWayOfClosingEndsTheQueryAndHidesAndEnterDoesNothing)
{
    for (const char* way : {"关闭", "Esc", "title bar"}) {
        SCOPED_TRACE(way);
        view->calls.clear();
        open(CQueryDlg::kDistanceMode);
        for (QWidget* target : {static_cast<QWidget*>(dialog), static_cast<QWidget*>(dialog->CloseButton()),
                                static_cast<QWidget*>(dialog->DistancePage()->TypeCombo()),
                                static_cast<QWidget*>(dialog->DistancePage()->Distance())}) {
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Enter);
        }
        ASSERT_TRUE(dialog->isVisible());
        ASSERT_TRUE(view->calls.empty());

        const std::string w = way;
        if (w == "关闭") {
            QTest::mouseClick(dialog->CloseButton(), Qt::LeftButton);
        } else if (w == "Esc") {
            QTest::keyClick(dialog->DistancePage()->TypeCombo(), Qt::Key_Escape);
        } else {
            dialog->close();
        }
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(view->calls, Calls{"end"});
        delete dialog;
    }
}

TEST_F(QueryDlgTest, TheViewOwnsItsDialog)
{
    QPointer<CQueryDlg> owned = &open(CQueryDlg::kResultMode);
    dialog->close();
    EXPECT_EQ(view->calls, Calls{"end"});
    view.reset();
    EXPECT_TRUE(owned.isNull());
}

TEST_F(QueryDlgTest, WithoutAViewClosingOnlyHides)
{
    CQueryDlg lone(CQueryDlg::kDistanceMode, nullptr, nullptr);
    lone.show();
    QTest::mouseClick(lone.DistancePage()->SecondButton(), Qt::LeftButton);
    EXPECT_TRUE(lone.DistancePage()->SecondButton()->isChecked());
    QTest::mouseClick(lone.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(lone.isVisible());
}

}  // namespace
