// The dialog "过切碰撞检查设置" over a working copy, driven with QTest on the offscreen
// platform.

#include "gouge/ui/gouge_settings_dlg.h"

#include "gouge/ui/overcut_controls.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace gouge::ui;
using gouge::OverCutSetting;
using platform::ui::MessageRequest;

// The interceptor answers every message box with Ok and appends its text to messages. This lets a
// test check which refusal came first and that a later click raised none. Because it is declared
// after messages, it is built after that vector and destroyed before it.
class GougeSettingsDlgTest : public ::testing::Test {
protected:
    GougeSettingsDlgTest()
        : interceptor([this](const MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              return static_cast<int>(QMessageBox::Ok);
          })
    {
    }

    // Returns once the dialog is the active window, since the focus and key checks below depend on
    // it. A wait that runs out records a failure but does not stop the test.
    std::unique_ptr<CGougeSettingsDlg> open(const OverCutSetting& setting)
    {
        auto dialog = std::make_unique<CGougeSettingsDlg>(setting);
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return dialog;
    }

    // Looks a control up by its overcut id and casts it; a control of another type gives nullptr.
    template <class T = QLineEdit>
    static T* control(const CGougeSettingsDlg& dialog, int id)
    {
        return qobject_cast<T*>(dialog.Control(id));
    }

    std::vector<std::string> messages;
    platform::ui::ScopedMessageInterceptor interceptor;
};

// The tool-path view's working copy of an all-zero stored record.
const OverCutSetting kWorking = gouge::normalizedWorkingCopy({});

// Mode 5 matches none of the three radios, so none is checked and the start line edit stays
// disabled. Accepting then stores mode 0.
TEST_F(GougeSettingsDlgTest, AStartModeOutsideTheRadiosSelectsNoneAndOkStoresMode0)
{
    OverCutSetting odd = kWorking;
    odd.nStartMode = 5;
    auto dialog = open(odd);
    for (int id : {overcut::ProgramStart, overcut::ToolPosition, overcut::GivenLine}) {
        EXPECT_FALSE(control<QRadioButton>(*dialog, id)->isChecked()) << id;
    }
    EXPECT_FALSE(control(*dialog, overcut::StartLine)->isEnabled());
    dialog->OkButton()->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->Setting().nStartMode, 0);
}

// The dialog shows the record as given: a safety distance of 10000 reads "10000." and a start line
// of 0 is shown and editable under mode 2. Fast mode still governs the boxes. All three stop boxes
// show unchecked and disabled. Hide shows checked and report unchecked, the opposite of the
// record, and both are disabled.
TEST_F(GougeSettingsDlgTest, TheRecordShowsUnnormalisedButUnderTheFastModeRule)
{
    const OverCutSetting given{.nStartMode = 2,
                               .nStartLine = 0,
                               .fCutTolerance = 0.25f,
                               .bCheckGouge = 1,
                               .bStopOnGouge = 1,
                               .bCheckShank = 1,
                               .bStopOnShank = 1,
                               .bFastMode = 1,
                               .bHideToolAndPath = 0,
                               .bOutputReport = 1,
                               .dSafetyDistance = 10000,
                               .dTolerance = 0.005};
    auto dialog = open(given);
    EXPECT_EQ(control(*dialog, overcut::SafetyDistance)->text(), "10000.");
    EXPECT_EQ(control(*dialog, overcut::StartLine)->text(), "0");
    EXPECT_TRUE(control(*dialog, overcut::StartLine)->isEnabled());
    for (int id : {overcut::StopOnGouge, overcut::StopOnShank, overcut::StopOnHolder}) {
        EXPECT_FALSE(control<QCheckBox>(*dialog, id)->isChecked()) << id;
        EXPECT_FALSE(control<QCheckBox>(*dialog, id)->isEnabled()) << id;
    }
    EXPECT_TRUE(control<QCheckBox>(*dialog, overcut::HideToolAndPath)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*dialog, overcut::HideToolAndPath)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(*dialog, overcut::OutputReport)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*dialog, overcut::OutputReport)->isEnabled());
}

TEST_F(GougeSettingsDlgTest, OkChecksTheStartLineBeforeTheCuttingTolerance)
{
    auto dialog = open(kWorking);
    control<QRadioButton>(*dialog, overcut::GivenLine)->click();
    control(*dialog, overcut::StartLine)->setText("-1");
    control(*dialog, overcut::CutTolerance)->setText("0");
    dialog->OkButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"过切碰撞检查开始程序行不能小于0,请重新设置"});
    EXPECT_TRUE(dialog->isVisible());
    control(*dialog, overcut::StartLine)->setText("3");
    dialog->OkButton()->click();
    EXPECT_EQ(messages.back(), "切削公差必须大于0,请重新设置");
    EXPECT_EQ(control(*dialog, overcut::CutTolerance)->text(), "0.25");
    EXPECT_TRUE(control(*dialog, overcut::CutTolerance)->hasFocus());
    EXPECT_TRUE(dialog->isVisible());
}

// 确定 reached from the keyboard meets 10000 as typed; clicked with the mouse, the edit
// loses the focus first and its text becomes 9999.9, which passes.
TEST_F(GougeSettingsDlgTest, ASafetyDistanceOf10000TypedThenOk)
{
    auto dialog = open(kWorking);
    QLineEdit* safety = control(*dialog, overcut::SafetyDistance);
    safety->setFocus();
    safety->selectAll();
    QTest::keyClicks(safety, "10000");
    dialog->OkButton()->click();
    EXPECT_EQ(messages, std::vector<std::string>{"安全距离必须小于10000,请重新设置"});
    // The refused edit keeps the focus with its whole text selected, ready to be typed over.
    EXPECT_TRUE(safety->hasFocus());
    EXPECT_EQ(safety->selectedText(), "10000");
    EXPECT_TRUE(dialog->isVisible());

    // The mouse click moves the focus out of the edit first, which turns 10000 into 9999.9. So no
    // second message appears and the dialog accepts.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(safety->text(), "9999.9");
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog->Setting().dSafetyDistance, 9999.9);
}

TEST_F(GougeSettingsDlgTest, OnlyOkAccepts)
{
    auto dialog = open(kWorking);
    QLineEdit* tolerance = control(*dialog, overcut::Tolerance);
    tolerance->setFocus();
    // Return and Enter in an edit, and Return on the focused 确定 button, all leave the dialog open.
    // Only Escape closes it, as rejected.
    QTest::keyClick(tolerance, Qt::Key_Return);
    QTest::keyClick(tolerance, Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    dialog->OkButton()->setFocus();
    QTest::keyClick(dialog->OkButton(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter clicked 确定";
    QTest::keyClick(tolerance, Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    // Cancel discards the click on the gouge check, so the setting read back equals the working
    // copy the dialog opened with.
    auto cancelled = open(kWorking);
    control<QCheckBox>(*cancelled, overcut::CheckGouge)->click();
    cancelled->CancelButton()->click();
    EXPECT_EQ(cancelled->result(), QDialog::Rejected);
    EXPECT_EQ(cancelled->Setting(), kWorking);
}

TEST_F(GougeSettingsDlgTest, AcceptedSettingsHoldEveryControl)
{
    auto dialog = open(kWorking);
    // Clicking fast mode after the stop-on-gouge box unchecks that box and checks hide. That is
    // why the expected record has stop 0 and hide 1 although stop was clicked, and report 0.
    // Members the designated initialiser omits are 0.
    control<QRadioButton>(*dialog, overcut::ToolPosition)->click();
    control<QCheckBox>(*dialog, overcut::CheckGouge)->click();
    control<QCheckBox>(*dialog, overcut::StopOnGouge)->click();
    control<QCheckBox>(*dialog, overcut::CheckHolder)->click();
    control<QCheckBox>(*dialog, overcut::FastMode)->click();
    control(*dialog, overcut::SafetyDistance)->setText("1.5");
    control(*dialog, overcut::Tolerance)->setText("0.02");
    control(*dialog, overcut::CutTolerance)->setText("0.3");
    dialog->OkButton()->click();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const OverCutSetting expected{.nStartMode = 1,
                                  .nStartLine = 1,
                                  .fCutTolerance = 0.3f,
                                  .bCheckGouge = 1,
                                  .bStopOnGouge = 0,
                                  .bCheckHolder = 1,
                                  .bFastMode = 1,
                                  .bHideToolAndPath = 1,
                                  .bOutputReport = 0,
                                  .dSafetyDistance = 1.5,
                                  .dTolerance = 0.02};
    EXPECT_EQ(dialog->Setting(), expected);
}

TEST_F(GougeSettingsDlgTest, Screenshot)
{
    OverCutSetting shown = kWorking;
    shown.bCheckGouge = shown.bCheckShank = 1;
    shown.bStopOnGouge = shown.bOutputReport = 1;
    shown.dSafetyDistance = 0.5;
    auto dialog = open(shown);
    const QImage shot = dialog->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The image is written only when QUOREL_SCREENSHOT_DIR is set and non-empty. Otherwise the
    // test only checks that grabbing gave an image.
    if (const QByteArray dir = qgetenv("QUOREL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        shot.save(QString::fromLocal8Bit(dir) + "/gouge_settings_dlg.png");
    }
}

}  // namespace
