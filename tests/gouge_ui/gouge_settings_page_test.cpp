// The page "过切检查" over a real Simulator.ini in a temporary folder, driven with QTest
// on the offscreen platform.

#include "gouge/ui/gouge_settings_page.h"

#include "controls/widgets/own_ok_button.h"
#include "gouge/ui/overcut_controls.h"
#include "platform/ini_file.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace gouge::ui;
using gouge::OverCutSetting;
using platform::ui::MessageRequest;

// Each message box the page raises is answered with Ok, and its text and icon are recorded in
// step, so a refusal can be checked as a Critical box. The interceptor is declared after both
// vectors, so it is built after them and destroyed first.
class GougeSettingsPageTest : public ::testing::Test {
protected:
    GougeSettingsPageTest()
        : interceptor([this](const MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              icons.push_back(request.icon);
              return static_cast<int>(QMessageBox::Ok);
          })
    {
    }

    // Simulator.ini holding the unit record and, when given, the factory records.
    void store(const OverCutSetting& unit, bool metric, const OverCutSetting* factory = nullptr)
    {
        // Loads whatever the file already holds, so records from earlier calls, such as the other
        // unit's sections, survive. Each record is encoded by encodeOverCutSetting and written
        // under the key OverCutSetting in its unit's section.
        platform::IniFile ini = platform::IniFile::load(folder / "Simulator.ini");
        ini.writeStruct(metric ? "MetricCutting" : "EnglishCutting", "OverCutSetting",
                        gouge::encodeOverCutSetting(unit));
        if (factory != nullptr) {
            ini.writeStruct(metric ? "DefaultMetic" : "DefaultEnglish", "OverCutSetting",
                            gouge::encodeOverCutSetting(*factory));
        }
        // Success is a false return from save. An ASSERT here returns only from this helper,
        // though the failure still marks the test.
        ASSERT_FALSE(ini.save(folder / "Simulator.ini"));
    }

    std::unique_ptr<CGougeSettingsPage> open(bool metric = true)
    {
        // The page shows the stored values as soon as it opens, so each test that needs a record
        // calls store before open.
        auto page = std::make_unique<CGougeSettingsPage>(folder.path(), metric);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get(), testsupport::kHangBoundMs));
        return page;
    }

    template <class T = QLineEdit>
    static T* control(const CGougeSettingsPage& page, int id)
    {
        return qobject_cast<T*>(page.Control(id));
    }
    static QString text(const CGougeSettingsPage& page, int id) { return control(page, id)->text(); }

    testsupport::TempDir folder;
    std::vector<std::string> messages;
    std::vector<QMessageBox::Icon> icons;
    platform::ui::ScopedMessageInterceptor interceptor;
};

// A click on the box or the circle at the left of a check box or radio button.
void clickIndicator(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->height() / 2, button->height() / 2));
}

// In range, with the three checks set and their stop boxes off.
const OverCutSetting kStored{.nStartMode = 1,
                             .nStartLine = 40,
                             .fCutTolerance = 0.1f,
                             .bCheckGouge = 1,
                             .bCheckShank = 1,
                             .bCheckHolder = 1,
                             .bOutputReport = 1,
                             .dSafetyDistance = 2,
                             .dTolerance = 0.01};

TEST_F(GougeSettingsPageTest, AStoredToleranceOf0ShowsTheLowestAndAfterRestoreTheUnitsFactoryValue)
{
    // Both units run in one folder, so the inch pass writes its own sections next to the metric
    // ones. A stored and factory tolerance of 0 shows as 0.0001, the lowest value. Restore then
    // shows the unit's own 0.005 or 0.0002 instead of the factory record's 0. It only changes the
    // page and leaves the file byte for byte as it was.
    for (const auto& [metric, factoryText] : {std::pair{true, "0.005"}, std::pair{false, "0.0002"}}) {
        SCOPED_TRACE(metric ? "metric" : "inch");
        OverCutSetting zeroTolerance = kStored;
        zeroTolerance.dTolerance = 0;
        store(zeroTolerance, metric, &zeroTolerance);
        const std::string before = folder.read("Simulator.ini");
        auto page = open(metric);
        EXPECT_EQ(text(*page, overcut::Tolerance), "0.0001");
        EXPECT_DOUBLE_EQ(page->Setting().dTolerance, 0.0001);
        control<QPushButton>(*page, overcut::RestoreDefaults)->click();
        EXPECT_EQ(text(*page, overcut::Tolerance), factoryText);
        EXPECT_EQ(folder.read("Simulator.ini"), before) << "恢复默认 wrote the file";
    }
}

TEST_F(GougeSettingsPageTest, RestoreShowsTheFactoryRecordWithItsStates)
{
    const OverCutSetting factory{.nStartMode = 2,
                                 .nStartLine = 7,
                                 .fCutTolerance = 0.5f,
                                 .bCheckGouge = 1,
                                 .bStopOnGouge = 1,
                                 .bOutputReport = 1,
                                 .dSafetyDistance = 1.5,
                                 .dTolerance = 0.02};
    // Fast mode in the stored record disables the report box when the page opens. Restoring the
    // factory record, which has no fast mode, enables it and the hide box again. StopOnGouge
    // becomes enabled because the factory record checks gouge; StopOnShank stays disabled because
    // it does not check the shank.
    OverCutSetting fast = kStored;
    fast.bFastMode = 1;
    store(fast, true, &factory);
    auto page = open();
    EXPECT_FALSE(control<QCheckBox>(*page, overcut::OutputReport)->isEnabled());
    control<QPushButton>(*page, overcut::RestoreDefaults)->click();
    EXPECT_EQ(page->Setting(), factory);
    EXPECT_TRUE(control<QRadioButton>(*page, overcut::GivenLine)->isChecked());
    EXPECT_TRUE(control(*page, overcut::StartLine)->isEnabled());
    EXPECT_EQ(text(*page, overcut::StartLine), "7");
    EXPECT_EQ(text(*page, overcut::CutTolerance), "0.5");
    EXPECT_EQ(text(*page, overcut::SafetyDistance), "1.5");
    EXPECT_TRUE(control<QCheckBox>(*page, overcut::StopOnGouge)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*page, overcut::StopOnGouge)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(*page, overcut::StopOnShank)->isEnabled());
    EXPECT_FALSE(control<QCheckBox>(*page, overcut::FastMode)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*page, overcut::HideToolAndPath)->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(*page, overcut::OutputReport)->isEnabled());
}

TEST_F(GougeSettingsPageTest, WithoutAReadableFactoryRecordRestoreNormalisesThePagesOwn)
{
    store(kStored, true);
    platform::IniFile ini = platform::IniFile::load(folder / "Simulator.ini");
    // Writes a plain string over the metric factory key in place of an encoded record. Restore
    // then falls back to the page's own record, which is already in range and so comes back
    // unchanged, tolerance text and all.
    ini.writeString("DefaultMetic", "OverCutSetting", "0000");
    ASSERT_FALSE(ini.save(folder / "Simulator.ini"));
    auto page = open();
    control<QPushButton>(*page, overcut::RestoreDefaults)->click();
    EXPECT_EQ(page->Setting(), kStored);
    EXPECT_EQ(text(*page, overcut::Tolerance), "0.01");
}

TEST_F(GougeSettingsPageTest, WithoutAStoredRecordThePageShowsTheNormalisedZeroRecord)
{
    // Nothing is stored, so the page shows the all-zero record after normalizedForPage. That means
    // mode 0 with the start line disabled, a safety distance of "0.", tolerance raised to 0.0001,
    // and cutting tolerance 0.25.
    auto page = open();
    EXPECT_EQ(page->Setting(), gouge::normalizedForPage(OverCutSetting{}));
    EXPECT_TRUE(control<QRadioButton>(*page, overcut::ProgramStart)->isChecked());
    EXPECT_FALSE(control(*page, overcut::StartLine)->isEnabled());
    EXPECT_EQ(text(*page, overcut::SafetyDistance), "0.");
    EXPECT_EQ(text(*page, overcut::Tolerance), "0.0001");
    EXPECT_EQ(text(*page, overcut::CutTolerance), "0.25");
}

// On opening, the page holds the safety distance below 10000 and shows 9999.9. The dialog, by
// contrast, shows "10000." for the same value.
TEST_F(GougeSettingsPageTest, ASafetyDistanceOf10000ShowsAs9999_9)
{
    OverCutSetting far = kStored;
    far.dSafetyDistance = 10000;
    store(far, true);
    auto page = open();
    EXPECT_EQ(text(*page, overcut::SafetyDistance), "9999.9");
}

TEST_F(GougeSettingsPageTest, LeavingAnEditHoldsItToItsRange)
{
    struct Case {
        int id;
        const char* typed;
        const char* left;
    };
    // Tab moves the focus out and the edit rewrites its text. Values at or above a limit drop to
    // 9999.9 or 0.9999, and a tolerance of 0 rises to 0.0001. A whole safety distance gains a
    // trailing point, and trailing zeros are dropped, so 12.50 becomes 12.5.
    const Case cases[] = {
        {overcut::SafetyDistance, "10000", "9999.9"},
        {overcut::SafetyDistance, "0", "0."},
        {overcut::SafetyDistance, "12.50", "12.5"},
        {overcut::Tolerance, "1", "0.9999"},
        {overcut::Tolerance, "0", "0.0001"},
        {overcut::Tolerance, ".050", "0.05"},
        // The cutting tolerance has no rule of its own on leaving.
        {overcut::CutTolerance, "0", "0"},
    };
    store(kStored, true);
    auto page = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.typed);
        QLineEdit* edit = control(*page, c.id);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        // The typed text must be accepted key by key, so whatever changes afterwards comes from
        // the focus leaving and not from input filtering.
        ASSERT_EQ(edit->text(), c.typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_FALSE(edit->hasFocus());
        EXPECT_EQ(edit->text(), c.left);
    }
}

TEST_F(GougeSettingsPageTest, AMessageBoxOverTheEditIsNoLeaving)
{
    auto page = open();
    QLineEdit* edit = control(*page, overcut::SafetyDistance);
    edit->setText("10000");
    // A focus-out with ActiveWindowFocusReason is what the edit gets when another window takes the
    // focus. The page does not treat it as leaving, so 10000 stays for Validate to refuse.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &deactivated);
    EXPECT_EQ(edit->text(), "10000");
}

TEST_F(GougeSettingsPageTest, ValidationRefusesTheTextsAsTyped)
{
    struct Case {
        int id;
        const char* typed;
        const char* message;
        const char* textAfter;
    };
    // Each case opens a fresh page over kStored. A safety distance of 10000 is refused and kept as
    // typed. A refused tolerance is rewritten to its nearest allowed value, and a refused cutting
    // tolerance to 0.25, not the stored 0.1.
    const Case cases[] = {
        {overcut::SafetyDistance, "10000", "安全距离必须小于10000,请重新设置", "10000"},
        {overcut::Tolerance, "1", "公差太大，必须小于1,请重新设置", "0.9999"},
        {overcut::Tolerance, "0", "公差必须大于0,请重新设置", "0.0001"},
        {overcut::CutTolerance, "0", "切削公差必须大于0,请重新设置", "0.25"},
    };
    store(kStored, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        messages.clear();
        icons.clear();
        auto page = open();
        // The focus starts on a radio, and setText causes no focus change. So the edit's focus and
        // full selection afterwards come from Validate itself.
        page->Control(overcut::ProgramStart)->setFocus();
        control(*page, c.id)->setText(c.typed);
        EXPECT_FALSE(page->Validate());
        EXPECT_EQ(messages, std::vector<std::string>{c.message});
        EXPECT_EQ(icons, std::vector<QMessageBox::Icon>{QMessageBox::Critical});
        QLineEdit* edit = control(*page, c.id);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->text(), c.textAfter);
        EXPECT_EQ(edit->selectedText(), edit->text());
        EXPECT_EQ(page->Setting(), kStored) << "a refusal stored something";
    }
}

TEST_F(GougeSettingsPageTest, ATinyToleranceIsRaisedAndAccepted)
{
    store(kStored, true);
    auto page = open();
    // A tolerance above 0 but below 0.0001 is no refusal: Validate raises the text to 0.0001,
    // shows no message and stores that value.
    control(*page, overcut::Tolerance)->setText("0.00005");
    EXPECT_TRUE(page->Validate());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(text(*page, overcut::Tolerance), "0.0001");
    EXPECT_DOUBLE_EQ(page->Setting().dTolerance, 0.0001);
}

TEST_F(GougeSettingsPageTest, TheStartLine)
{
    store(kStored, true);
    auto page = open();
    QLineEdit* line = control(*page, overcut::StartLine);
    // Digits only: a minus sign cannot be typed.
    control<QRadioButton>(*page, overcut::GivenLine)->click();
    line->clear();
    line->setFocus();
    // QTest types each character in turn, and the start line edit drops the minus sign, leaving
    // 12.
    QTest::keyClicks(line, "-12");
    EXPECT_EQ(line->text(), "12");

    // setText is not checked by a line edit's validator, so -12 reaches Validate. Validate refuses
    // it with the start line message and focuses the edit.
    line->setText("-12");
    EXPECT_FALSE(page->Validate());
    EXPECT_EQ(messages, std::vector<std::string>{"过切碰撞检查开始程序行不能小于0,请重新设置"});
    EXPECT_TRUE(line->hasFocus());

    messages.clear();
    control<QRadioButton>(*page, overcut::ProgramStart)->click();
    // Under program start an empty start line is no refusal; the stored mode is 0 and the line is
    // 0.
    line->clear();
    EXPECT_TRUE(page->Validate());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(page->Setting().nStartMode, 0);
    EXPECT_EQ(page->Setting().nStartLine, 0u);
}

TEST_F(GougeSettingsPageTest, TheStartLineEditIsEnabledOnlyUnderTheGivenLine)
{
    store(kStored, true);
    auto page = open();
    QWidget* line = control(*page, overcut::StartLine);
    EXPECT_FALSE(line->isEnabled());
    // Clicking each radio's indicator in turn, including a second visit to the given line, enables
    // the start line edit only while the given-line radio is checked.
    for (const auto& [radio, enabled] :
         {std::pair{overcut::GivenLine, true}, std::pair{overcut::ProgramStart, false},
          std::pair{overcut::GivenLine, true}, std::pair{overcut::ToolPosition, false}}) {
        clickIndicator(control<QRadioButton>(*page, radio));
        EXPECT_EQ(line->isEnabled(), enabled) << radio;
    }
}

TEST_F(GougeSettingsPageTest, FastModeOnThenOff)
{
    store(kStored, true);
    auto page = open();
    auto* stopGouge = control<QCheckBox>(*page, overcut::StopOnGouge);
    auto* hide = control<QCheckBox>(*page, overcut::HideToolAndPath);
    auto* report = control<QCheckBox>(*page, overcut::OutputReport);
    auto* fast = control<QCheckBox>(*page, overcut::FastMode);
    const int stops[] = {overcut::StopOnGouge, overcut::StopOnShank, overcut::StopOnHolder};
    // kStored turns on all three checks, so every stop box starts enabled and can be checked here
    // before fast mode is tried.
    for (int id : stops) {
        clickIndicator(control<QCheckBox>(*page, id));
        ASSERT_TRUE(control<QCheckBox>(*page, id)->isChecked());
    }

    // Turning fast mode on unchecks and disables each stop box. It also forces hide checked and
    // report unchecked, and disables both.
    clickIndicator(fast);
    for (int id : stops) {
        EXPECT_FALSE(control<QCheckBox>(*page, id)->isChecked()) << id;
        EXPECT_FALSE(control<QCheckBox>(*page, id)->isEnabled()) << id;
    }
    EXPECT_TRUE(hide->isChecked());
    EXPECT_FALSE(report->isChecked());
    EXPECT_FALSE(hide->isEnabled());
    EXPECT_FALSE(report->isEnabled());
    // A check clicked in fast mode leaves its stop box disabled.
    clickIndicator(control<QCheckBox>(*page, overcut::CheckGouge));
    clickIndicator(control<QCheckBox>(*page, overcut::CheckGouge));
    EXPECT_FALSE(stopGouge->isEnabled());

    // Turning fast mode off leaves the stop boxes unchecked but enabled again. Hide and report go
    // back to unchecked and checked, the values kStored holds.
    clickIndicator(fast);
    for (int id : stops) {
        EXPECT_FALSE(control<QCheckBox>(*page, id)->isChecked()) << id;
        EXPECT_TRUE(control<QCheckBox>(*page, id)->isEnabled()) << id;
    }
    EXPECT_FALSE(hide->isChecked());
    EXPECT_TRUE(report->isChecked());
    EXPECT_TRUE(hide->isEnabled());
    EXPECT_TRUE(report->isEnabled());

    // Without fast mode a stop box follows its check.
    clickIndicator(control<QCheckBox>(*page, overcut::CheckGouge));
    EXPECT_FALSE(stopGouge->isEnabled());
    clickIndicator(control<QCheckBox>(*page, overcut::CheckGouge));
    EXPECT_TRUE(stopGouge->isEnabled());
}

TEST_F(GougeSettingsPageTest, ValidateStoresEveryControl)
{
    store(kStored, true);
    auto page = open();
    control<QRadioButton>(*page, overcut::GivenLine)->click();
    control(*page, overcut::StartLine)->setText("120");
    // Clicks toggle: the shank check goes from 1 to 0, the holder stop from 0 to 1 (enabled
    // because the holder check is on), and hide from 0 to 1. The safety and tolerance texts sit
    // just under the limits of 10000 and 1 that Validate refuses.
    control<QCheckBox>(*page, overcut::CheckShank)->click();
    control<QCheckBox>(*page, overcut::StopOnHolder)->click();
    control<QCheckBox>(*page, overcut::HideToolAndPath)->click();
    control(*page, overcut::SafetyDistance)->setText("9999.9");
    control(*page, overcut::Tolerance)->setText("0.9999");
    control(*page, overcut::CutTolerance)->setText("0.125");
    ASSERT_TRUE(page->Validate());
    const OverCutSetting expected{.nStartMode = 2,
                                  .nStartLine = 120,
                                  .fCutTolerance = 0.125f,
                                  .bCheckGouge = 1,
                                  .bCheckShank = 0,
                                  .bCheckHolder = 1,
                                  .bStopOnHolder = 1,
                                  .bHideToolAndPath = 1,
                                  .bOutputReport = 1,
                                  .dSafetyDistance = 9999.9,
                                  .dTolerance = 0.9999};
    EXPECT_EQ(page->Setting(), expected);
}

// The sheet that hosts the page confirms with its own button; Enter and Escape inside the
// page close nothing.
TEST_F(GougeSettingsPageTest, EnterAndEscapeInsideThePageCloseNothing)
{
    store(kStored, true);
    QDialog sheet;
    // The page is parented to the sheet and laid out inside it, so the sheet owns and deletes it
    // along with the 确定 button.
    auto* page = new CGougeSettingsPage(folder.path(), true, &sheet);
    auto* ok = new QPushButton(QStringLiteral("确定"), &sheet);
    auto* layout = new QVBoxLayout(&sheet);
    layout->addWidget(page);
    layout->addWidget(ok);
    controls::UseOwnOkButton(sheet, *ok);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet, testsupport::kHangBoundMs));

    // Return and Escape go in turn to an edit, a check box, the restore button and a radio. After
    // each, the sheet is still open and not accepted. Afterwards the page's setting is still
    // kStored.
    for (int id : {overcut::SafetyDistance, overcut::CheckGouge, overcut::RestoreDefaults, overcut::ProgramStart}) {
        QWidget* focused = page->Control(id);
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_Return);
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_TRUE(sheet.isVisible()) << id;
        EXPECT_EQ(sheet.result(), QDialog::Rejected) << id;
    }
    EXPECT_EQ(page->Setting(), kStored);
    // Outside the page Escape still reaches the sheet.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
}

TEST_F(GougeSettingsPageTest, Screenshot)
{
    store(kStored, true);
    auto page = open();
    // Sized to its hint so the grab covers the whole page. The image is saved only when
    // QUOREL_SCREENSHOT_DIR is set and non-empty.
    page->resize(page->sizeHint());
    const QImage shot = page->grab().toImage();
    EXPECT_FALSE(shot.isNull());
    if (const QByteArray dir = qgetenv("QUOREL_SCREENSHOT_DIR"); !dir.isEmpty()) {
        shot.save(QString::fromLocal8Bit(dir) + "/gouge_settings_page.png");
    }
}

}  // namespace
