// The gouge check panel over a fake host, driven with QTest on the offscreen platform: the
// hit rows, deleting them, the progress, the options it hands over, and what it asks of
// the host in which order.

#include "gouge/ui/check_info_dlg.h"
#include "gouge/ui/gouge_check_dlg.h"
#include "gouge/ui/gouge_check_host.h"
#include "gouge/ui/gouge_panel_reports.h"
#include "gouge/ui/gouge_result_dlg.h"
#include "gouge/ui/gouge_settings_dlg.h"
#include "gouge/ui/overcut_controls.h"
#include "gouge/ui/overcut_checks.h"

#include "controls/widgets/mark_icon_list.h"
#include "controls/widgets/resource_icon.h"
#include "platform/ui/message_box.h"
#include "support/source_folder.h"
#include "tests/support/hang_bound.h"
#include "tests/support/modal_answer.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace gouge::ui;
namespace id = gouge::ui::gougepanel;
using gouge::OverCutSetting;

// Records what the panel asks, in order.
class FakeHost final : public IGougeCheckHost {
public:
    // Keeps the last setting handed over, so tests can inspect what Apply produced.
    void SetCheckOptions(const OverCutSetting& setting) override
    {
        calls.push_back("SetCheckOptions");
        options = setting;
    }
    // Each call is stored as text with its argument, so tests compare both the order and the
    // values.
    void SetCheckSpeed(int speed) override { calls.push_back("SetCheckSpeed " + std::to_string(speed)); }
    void StartCheck() override { calls.push_back("StartCheck"); }
    void SetRunFlag(bool run) override { calls.push_back(run ? "SetRunFlag 1" : "SetRunFlag 0"); }
    void GoToStart() override { calls.push_back("GoToStart"); }
    void CaptureScene() override { calls.push_back("CaptureScene"); }
    // Always reports that the line was found.
    bool LocateProgramLine(int line) override
    {
        calls.push_back("LocateProgramLine " + std::to_string(line));
        return true;
    }
    // A view over the fake's own vectors, with the fourth part empty.
    nc::PathRecordsView PathRecords() const override { return {items, lines, arcs, {}}; }
    // Returns whatever depth the test has set; a negative value is used below to check that no
    // dialog opens.
    double GetMoveGouge(std::size_t item) override
    {
        calls.push_back("GetMoveGouge " + std::to_string(item));
        return gouge;
    }
    // Tests flip this flag to see which controls stay enabled during a check.
    bool IsChecking() const override { return checking; }
    // Tests set this to see that selection and the context menu stop driving the host during a
    // run.
    bool IsRunActive() const override { return running; }
    void ShowToolPathInfo(const PathInfoTexts& texts, QWidget*) override { shownInfo.push_back(texts); }

    std::vector<std::string> calls;
    OverCutSetting options;
    std::vector<nc::PathItem> items;
    std::vector<nc::PathLine> lines;
    std::vector<nc::PathArc> arcs;
    double gouge = 0.0;
    bool checking = false;
    bool running = false;
    std::vector<PathInfoTexts> shownInfo;
};

// Whether the button shows icon 307 (a red disc with a white cross).
bool showsCloseIcon(QWidget* button)
{
    // Grabs the button's rendering and scans every pixel for one within 7 of (0xC8, 0x32, 0x32) on
    // each channel. It stops at the first match.
    const QImage image = button->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - 0xc8) < 8 && std::abs(c.green() - 0x32) < 8 && std::abs(c.blue() - 0x32) < 8) {
                return true;
            }
        }
    }
    return false;
}

// Builds the row number followed by one field per mark column: "|有" when bit column-1 of marks is
// set, else "|". Hit {20, 5} has bits 0 and 2 set, giving "20|有||有".
std::string rowText(const CGougeCheckDlg& panel, int row)
{
    const controls::MarkIconRow shown = panel.HitList()->Row(row).value();
    std::string text = std::to_string(shown.number);
    for (int column = 1; column <= controls::CMarkIconListCtrl::kMarkColumns; ++column) {
        text += (shown.marks & (1U << (column - 1))) != 0 ? "|有" : "|";
    }
    return text;
}

std::vector<std::string> rows(const CGougeCheckDlg& panel)
{
    std::vector<std::string> texts;
    // One text per hit row, in list order.
    for (int row = 0; row < panel.GetHitCount(); ++row) {
        texts.push_back(rowText(panel, row));
    }
    return texts;
}

class GougeCheckDlgTest : public ::testing::Test {
protected:
    // The interceptor answers every message box with the current answer and records its text, so
    // DeleteHit never blocks. The icon folder is set before the panel is built.
    GougeCheckDlgTest()
        : interceptor([this](const platform::ui::MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              return static_cast<int>(answer);
          })
    {
        controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource");
        panel = std::make_unique<CGougeCheckDlg>(testsupport::sourceFolder() / "Resource");
        panel->Attach(&host);
        panel->resize(420, 480);
        // The panel is shown and activated so that focus changes, key clicks and grabs act on a
        // real window.
        panel->show();
        panel->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(panel.get(), testsupport::kHangBoundMs));
        // Lines 12, 20 and 31 are carried by items 11, 19 and 30, each a feed of line record 0.
        for (std::int32_t line = 0; line < 40; ++line) {
            host.items.push_back({nc::kItemFeed, 0, line, 0});
        }
        // The single line record that every item points to.
        host.lines.push_back({1, 2, 3, 4, 5, 6, 100, 0, 0});
    }

    // Hits are given as {line, marks}.
    void showThreeHits() { panel->SetHits({{12, 1}, {20, 5}, {31, 2}}); }
    void selectRow(int row)
    {
        panel->HitList()->SelectRow(row);
    }
    // qobject_cast gives null if the control is not of type T.
    template <class T>
    T* control(int controlId)
    {
        return qobject_cast<T*>(panel->Control(controlId));
    }

    std::vector<std::string> messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    // Declared after messages and answer, so both exist before the interceptor's lambda can use
    // them.
    platform::ui::ScopedMessageInterceptor interceptor;
    FakeHost host;
    // Declared after host, so the panel is destroyed first while the host it is attached to is
    // still alive.
    std::unique_ptr<CGougeCheckDlg> panel;
};

TEST_F(GougeCheckDlgTest, HitsShowOneRowEachWithTheirMarks)
{
    showThreeHits();
    EXPECT_EQ(rows(*panel), (std::vector<std::string>{"12|有||", "20|有||有", "31||有|"}));
    // Filling the list selects nothing.
    EXPECT_EQ(panel->GetSelectedHit(), -1);
}

TEST_F(GougeCheckDlgTest, DeletingAskFirstAndClearsTheSelection)
{
    showThreeHits();
    selectRow(1);
    ASSERT_EQ(panel->GetSelectedHit(), 1);
    answer = QMessageBox::No;
    panel->DeleteHit();
    EXPECT_EQ(panel->GetHitCount(), 3) << "No keeps the row";
    answer = QMessageBox::Yes;
    panel->DeleteHit();
    EXPECT_EQ(messages, (std::vector<std::string>(2, "你确定要删除此纪录项吗?")));
    EXPECT_EQ(rows(*panel), (std::vector<std::string>{"12|有||", "31||有|"}));
    // After a deletion, no hit is selected in either the panel or the list.
    EXPECT_EQ(panel->GetSelectedHit(), -1);
    EXPECT_EQ(panel->HitList()->SelectedRow(), -1);

    panel->SetHits({{7, 4}});
    selectRow(0);
    // Deleting the only row leaves an empty list.
    panel->DeleteHit();
    EXPECT_EQ(panel->GetHitCount(), 0);

    showThreeHits();
    answer = QMessageBox::No;
    // Clearing everything asks its own question and also respects a No.
    panel->ClearAllHits();
    EXPECT_EQ(panel->GetHitCount(), 3);
    answer = QMessageBox::Yes;
    panel->ClearAllHits();
    EXPECT_EQ(messages.back(), "你确定要删除全部纪录项吗?");
    EXPECT_EQ(panel->GetHitCount(), 0);
}

TEST_F(GougeCheckDlgTest, ColumnWidthsFollowTheHeadings)
{
    auto* list = panel->HitList();
    panel->LayoutColumns();
    const QFontMetrics metrics = list->fontMetrics();
    const int w1 = metrics.horizontalAdvance(QStringLiteral("刀具"));
    const int w2 = metrics.horizontalAdvance(QStringLiteral("刀柄"));
    const int w3 = metrics.horizontalAdvance(QStringLiteral("夹头"));
    // The usable width is 19/20 of the viewport: 400 pixels gives 380. Each mark column is 1.5
    // times its heading's text width, and column 0 takes what is left.
    const int width = list->viewport()->width() * 19 / 20;
    EXPECT_EQ(list->columnWidth(0), static_cast<int>(width - 1.5 * (w1 + w2 + w3)));
    EXPECT_EQ(list->columnWidth(1), static_cast<int>(1.5 * w1));
    EXPECT_EQ(list->columnWidth(3), static_cast<int>(1.5 * w3));
}

TEST_F(GougeCheckDlgTest, ProgressAsAPercentageNeverDividingByZero)
{
    auto* percent = control<QLabel>(id::Percent);
    auto* detail = control<QLabel>(id::DetailText);
    auto* bar = control<QProgressBar>(id::Progress);
    EXPECT_FALSE(bar->isVisible()) << "hidden until a check reports";
    // 50 of a total of 200 is shown as 25%.
    panel->BeginProgress(200);
    panel->SetDetailText(QStringLiteral("检查中…"));
    panel->SetProgress(50);
    EXPECT_EQ(percent->text(), QStringLiteral("25%"));
    EXPECT_TRUE(bar->isVisible());
    // A count far past the total must neither overflow nor read above 100%.
    panel->SetProgress(4000000000u);
    EXPECT_EQ(percent->text(), QStringLiteral("100%")) << "no overflow, never above 100";
    // A zero total shows 0% for any count instead of dividing by it.
    panel->BeginProgress(0);
    panel->SetProgress(7);
    EXPECT_EQ(percent->text(), QStringLiteral("0%"));

    // Hiding the progress also clears both texts.
    panel->ShowProgress(false);
    EXPECT_TRUE(percent->text().isEmpty());
    EXPECT_TRUE(detail->text().isEmpty());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(percent->isVisible());
    EXPECT_FALSE(detail->isVisible());
}

TEST_F(GougeCheckDlgTest, WorkerReportsArriveInOrderOnTheUiThread)
{
    // Calls made on the worker thread are handed to the panel.
    GougePanelReports reports(panel.get());
    std::thread worker([&reports] {
        reports.BeginProgress(10);
        reports.SetProgress(5);
        std::vector<GougeHit> hits{{3, 1}, {4, 2}};
        reports.SetHits(std::move(hits));
        reports.SetMaxGougeText(QStringLiteral("0.1250"));
    });
    // After the worker has finished, nothing has reached the panel until the UI thread processes
    // its events.
    worker.join();
    EXPECT_EQ(panel->GetHitCount(), 0) << "nothing runs before the UI thread takes it";
    // QTRY_COMPARE_WITH_TIMEOUT processes events while it polls, so the queued calls arrive in the
    // order they were sent. 5 of 10 then reads 50%.
    QTRY_COMPARE_WITH_TIMEOUT(panel->GetHitCount(), 2, static_cast<int>(testsupport::kHangBound.count()));
    EXPECT_EQ(control<QLabel>(id::Percent)->text(), QStringLiteral("50%"));
    EXPECT_EQ(control<QLineEdit>(id::MaxGouge)->text(), QStringLiteral("0.1250"));
}

TEST_F(GougeCheckDlgTest, PathInfoOfTheSelectedHit)
{
    showThreeHits();
    selectRow(0);
    panel->ShowPathInfo();
    ASSERT_EQ(host.shownInfo.size(), 1u);
    EXPECT_EQ(host.shownInfo[0].kind, "刀轨类型：LINE");
    EXPECT_EQ(host.shownInfo[0].pairs[1], "1.0000");

    // Without an item for the line, ShowPathInfo hands nothing to the host.
    panel->SetHits({{99, 1}});  // line 99: no item carries it
    selectRow(0);
    panel->ShowPathInfo();
    EXPECT_EQ(host.shownInfo.size(), 1u);
}

TEST_F(GougeCheckDlgTest, CheckInfoOfARowMarkedUnderToolAndHolder)
{
    showThreeHits();
    selectRow(1);  // line 20: 刀具 and 夹头
    host.gouge = 0.123456;
    std::vector<QString> shown;
    // The check-info dialog is modal, so its rows are read and the dialog is rejected from inside
    // the handler.
    testsupport::answerNextModal<CCheckInfoDlg>([&shown](CCheckInfoDlg& dialog) {
        for (int row = 0; row < 3; ++row) {
            shown.push_back(dialog.Label(row)->text() + dialog.Value(row)->text());
        }
        dialog.reject();
    });
    panel->ShowCheckInfo();
    // 0.123456 is shown to four decimals as 0.1235. Marks 5 give no shank hit and a holder hit.
    EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("最大过切量 ：0.1235"), QStringLiteral("刀柄碰撞 ：无"),
                                           QStringLiteral("夹头碰撞 ：有")}));
    EXPECT_EQ(host.calls.back(), "GetMoveGouge 19");

    host.gouge = -1.0;
    bool opened = false;
    testsupport::answerNextModal<CCheckInfoDlg>([&opened](CCheckInfoDlg& dialog) {
        opened = true;
        dialog.reject();
    });
    panel->ShowCheckInfo();
    // Gives a queued modal time to appear before the test checks that none did.
    QTest::qWait(50);
    EXPECT_FALSE(opened) << "a negative depth opens nothing";
}

TEST_F(GougeCheckDlgTest, FastModeSettingsAndTheirEdits)
{
    OverCutSetting setting;
    setting.bFastMode = 1;
    setting.bStopOnGouge = 1;
    setting.dSafetyDistance = 2;
    setting.dTolerance = 0.01;
    // Loading a fast-mode record applies the rule: stop on gouge is cleared, hide is forced on and
    // locked, and the speed slider is set to its maximum and locked.
    panel->SetSettings(setting);
    auto* hide = control<QCheckBox>(id::HideToolAndPath);
    auto* speed = control<QSlider>(id::Speed);
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(hide->isEnabled());
    EXPECT_FALSE(speed->isEnabled());
    EXPECT_EQ(speed->minimum(), 0);
    EXPECT_EQ(speed->maximum(), 40000);
    EXPECT_EQ(speed->value(), 40000);
    EXPECT_EQ(panel->Settings().bStopOnGouge, 0);
    // The safety distance is shown with a trailing point and no fraction digits.
    EXPECT_EQ(control<QLineEdit>(id::SafetyDistance)->text(), QStringLiteral("2."));

    auto* fast = control<QCheckBox>(id::FastMode);
    // x = 6 clicks at the box's left edge, where the indicator sits, rather than on the label.
    QTest::mouseClick(fast, Qt::LeftButton, Qt::NoModifier, QPoint(6, fast->height() / 2));
    EXPECT_FALSE(fast->isChecked());
    // Turning fast mode off unchecks hide and re-enables both it and the speed slider.
    EXPECT_FALSE(hide->isChecked());
    EXPECT_TRUE(hide->isEnabled());
    EXPECT_TRUE(speed->isEnabled());
}

struct ApplyCase {
    const char* safety;
    const char* tolerance;
    double takenSafety;
    double takenTolerance;
};

// ApplySettings rejects an out-of-range entry and keeps the previous value. 10000 and 1 fall back
// to 2 and 0.01, 9999.9 and 0.0001 are accepted, safety 0 is taken, and tolerance 0 reverts to
// 0.01.
TEST_F(GougeCheckDlgTest, ApplyTakesNumbersOnlyWithinTheirRanges)
{
    const ApplyCase cases[] = {
        {"5", "0.5", 5, 0.5},
        {"10000", "1", 2, 0.01},
        {"9999.9", "0.0001", 9999.9, 0.0001},
        {"0", "0", 0, 0.01},
    };
    for (const ApplyCase& c : cases) {
        OverCutSetting setting;
        setting.dSafetyDistance = 2;
        setting.dTolerance = 0.01;
        panel->SetSettings(setting);
        control<QLineEdit>(id::SafetyDistance)->setText(QString::fromUtf8(c.safety));
        control<QLineEdit>(id::Tolerance)->setText(QString::fromUtf8(c.tolerance));
        panel->ApplySettings();
        EXPECT_DOUBLE_EQ(host.options.dSafetyDistance, c.takenSafety) << c.safety;
        EXPECT_DOUBLE_EQ(host.options.dTolerance, c.takenTolerance) << c.tolerance;
    }
}

TEST_F(GougeCheckDlgTest, LeavingTheEditsClampsTheirTexts)
{
    auto* safety = control<QLineEdit>(id::SafetyDistance);
    auto* tolerance = control<QLineEdit>(id::Tolerance);
    // Moving focus away from an edit clamps its text to the range: 1 becomes 0.9999 and 10000
    // becomes 9999.9. This differs from ApplySettings, which rejects.
    tolerance->setFocus();
    tolerance->setText(QStringLiteral("1"));
    safety->setFocus();
    EXPECT_EQ(tolerance->text(), QStringLiteral("0.9999"));
    safety->setText(QStringLiteral("10000"));
    tolerance->setFocus();
    EXPECT_EQ(safety->text(), QStringLiteral("9999.9"));
}

TEST_F(GougeCheckDlgTest, MoreOpensTheSettingsAndItsOkReloadsThePanel)
{
    OverCutSetting setting;
    setting.nStartLine = 1;
    setting.fCutTolerance = 0.25f;
    setting.dTolerance = 0.01;
    panel->SetSettings(setting);
    // The settings dialog is modal. The handler ticks gouge checking and presses OK, which both
    // closes the dialog and reloads the panel's own boxes.
    testsupport::answerNextModal<CGougeSettingsDlg>([](CGougeSettingsDlg& dialog) {
        auto* gougeBox = qobject_cast<QCheckBox*>(dialog.Control(overcut::CheckGouge));
        gougeBox->setChecked(true);
        dialog.OnOkButton();
        if (dialog.isVisible()) {
            dialog.reject();  // refused: the test fails below instead of hanging
        }
    });
    QTest::mouseClick(control<QPushButton>(id::More), Qt::LeftButton);
    EXPECT_TRUE(control<QCheckBox>(id::CheckGouge)->isChecked());
    EXPECT_EQ(panel->Settings().bCheckGouge, 1);
}

TEST_F(GougeCheckDlgTest, StartAppliesClearsSetsTheSpeedThenStarts)
{
    showThreeHits();
    QTest::mouseClick(control<QPushButton>(id::Start), Qt::LeftButton);
    // Start applies the options, clears the hits, passes the slider's value (40000 here) and only
    // then starts the check.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetCheckOptions", "SetCheckSpeed 40000", "StartCheck"}));
    EXPECT_EQ(panel->GetHitCount(), 0) << "the hits were cleared before the speed was set";
    host.calls.clear();
    QTest::mouseClick(control<QPushButton>(id::Stop), Qt::LeftButton);
    QTest::mouseClick(control<QPushButton>(id::BackToStart), Qt::LeftButton);
    // Stop clears the run flag. Back-to-start applies the options again before going to the start.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetRunFlag 0", "SetCheckOptions", "GoToStart"}));
}

TEST_F(GougeCheckDlgTest, SelectingARowShowsItsLineUnlessTheHostRuns)
{
    showThreeHits();
    selectRow(2);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"CaptureScene", "LocateProgramLine 30"}));
    host.calls.clear();
    host.running = true;
    selectRow(0);
    // During a run, selection still changes but nothing is asked of the host.
    EXPECT_TRUE(host.calls.empty());
    EXPECT_EQ(panel->GetSelectedHit(), 0);
}

TEST_F(GougeCheckDlgTest, DuringACheckOnlyTheListAndStopAreEnabled)
{
    host.checking = true;
    panel->EnableControls(false);
    // Every control listed is disabled whenever the panel is disabled.
    for (const int controlId : {id::BackToStart, id::Start, id::Speed, id::FastMode, id::HideToolAndPath,
                                id::CheckGouge, id::CheckShank, id::CheckHolder, id::SafetyDistance, id::Tolerance,
                                id::More}) {
        EXPECT_FALSE(panel->Control(controlId)->isEnabled()) << controlId;
    }
    EXPECT_TRUE(panel->Control(id::HitList)->isEnabled());
    EXPECT_TRUE(panel->Control(id::Stop)->isEnabled());
    host.checking = false;
    panel->EnableControls(false);
    // Stop stays enabled only while the host is checking.
    EXPECT_FALSE(panel->Control(id::Stop)->isEnabled()) << "a run without a check";
    panel->EnableControls(true);
    EXPECT_TRUE(panel->Control(id::Start)->isEnabled());
}

TEST_F(GougeCheckDlgTest, ContextMenuEnablesByTheSelectionAndTheRows)
{
    const auto enabled = [this] {
        std::vector<bool> states;
        for (QAction* action : panel->ContextMenu()->actions()) {
            states.push_back(action->isEnabled());
        }
        return states;
    };
    // Four actions. The first three need a selected row and the fourth needs at least one row; all
    // four are disabled while the host runs.
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
    showThreeHits();
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, true}));
    selectRow(0);
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true, true}));
    host.running = true;
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(GougeCheckDlgTest, EnterDoesNothingEscAppliesAndHides)
{
    // Return neither closes the panel nor calls the host.
    QTest::keyClick(panel.get(), Qt::Key_Return);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(host.calls.empty());
    QTest::keyClick(panel.get(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    // Escape applies the options once before hiding.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"SetCheckOptions"}));
}

TEST(GougeResultDlg, LabelsBesideTheirValuesEnterKeepsEscCloses)
{
    controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource");
    // Labels and values are separate texts kept verbatim, newlines included, so each value lines
    // up beside its label.
    CGougeResultDlg dialog(QStringLiteral("检查中途停止\n发生刀具过切:"), QStringLiteral("\n有"));
    dialog.show();
    EXPECT_EQ(dialog.LabelsText()->text(), QStringLiteral("检查中途停止\n发生刀具过切:"));
    EXPECT_EQ(dialog.ValuesText()->text(), QStringLiteral("\n有"));
    EXPECT_TRUE(showsCloseIcon(dialog.CloseButton())) << "icon 307";
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(CheckInfoDlg, EnterKeepsEscCloses)
{
    controls::SetResourceIconFolder(testsupport::sourceFolder() / "Resource");
    CCheckInfoDlg dialog(QStringLiteral("0.5000"), QStringLiteral("无"), QStringLiteral("有"));
    dialog.show();
    EXPECT_TRUE(showsCloseIcon(dialog.CloseButton())) << "icon 307";
    // Keys go to the value field itself, so Return inside a field must not close the dialog
    // either.
    QTest::keyClick(dialog.Value(0), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(dialog.Value(0), Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

}  // namespace
