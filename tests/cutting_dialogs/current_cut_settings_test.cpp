// "当前切削设置" driven by keys and clicks: the band rows it opens with, a new count's
// bands, the up/down pair, the order kept when a limit is left, the tolerance check, and
// what OK changes in a loaded simulation (a recording view) without touching
// CuttingSetting.ini.

#include "controls/widgets/display_controls.h"
#include "cutting/dialogs/allowance_band_rows.h"
#include "cutting/dialogs/current_cut_settings.h"
#include "platform/ui/message_box.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using cutting::dialogs::CAllowanceBandRows;
using cutting::dialogs::CCurrentCutSettingsDlg;
using cutting::dialogs::CurrentCutValues;
using settings::Colour;

// The default band sets use these colours: for 2 bands blue and red; for 3 blue, yellow and red;
// for 4 blue, yellow, magenta and red.
constexpr Colour kBlue = Colour::rgb(0, 0, 255);
constexpr Colour kYellow = Colour::rgb(255, 255, 0);
constexpr Colour kMagenta = Colour::rgb(255, 0, 255);
constexpr Colour kRed = Colour::rgb(255, 0, 0);
constexpr Colour kGreen = Colour::rgb(0, 255, 0);

// Fields in order: default bands for the count, tolerance 0.25, space saving on, show tool off.
CurrentCutValues viewValues(int bands = 4)
{
    return {cutting::dialogs::currentCutDefaultBands(bands), 0.25f, true, false};
}

class CurrentCutSettingsTest : public ::testing::Test {
protected:
    CurrentCutSettingsTest()
        : interceptor([this](const platform::ui::MessageRequest& request) {
              messages.push_back(request.text.toStdString());
              return static_cast<int>(QMessageBox::Ok);
          })
    {
    }

    // Waits, within the hang bound, until the window is active, so key events reach it.
    std::unique_ptr<CCurrentCutSettingsDlg> open(CurrentCutValues values = viewValues())
    {
        auto dialog = std::make_unique<CCurrentCutSettingsDlg>(std::move(values));
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get(), testsupport::kHangBoundMs));
        return dialog;
    }
    static CAllowanceBandRows& rows(const CCurrentCutSettingsDlg& dialog) { return dialog.BandRows(); }
    static QString limit(const CCurrentCutSettingsDlg& dialog, int row)
    {
        return rows(dialog).LimitEdit(row)->text();
    }
    // Picks the count item with the keyboard, as a user does.
    static void chooseCount(const CCurrentCutSettingsDlg& dialog, int count)
    {
        QComboBox* box = rows(dialog).CountBox();
        box->setFocus();
        // Up lowers the shown count and Down raises it, one item per key.
        while (box->currentText().toInt() > count) {
            QTest::keyClick(box, Qt::Key_Up);
        }
        while (box->currentText().toInt() < count) {
            QTest::keyClick(box, Qt::Key_Down);
        }
    }
    static void typeAndLeave(QLineEdit* field, const QString& text, QWidget* next)
    {
        field->setFocus();
        // Select-all and Delete clear the field before typing.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
        // Moving focus away is the leave that makes the dialog check the typed limit.
        next->setFocus();
    }

    std::vector<std::string> messages;
    // Declared after messages, so the vector already exists when the interceptor starts writing to
    // it.
    platform::ui::ScopedMessageInterceptor interceptor;
};

TEST_F(CurrentCutSettingsTest, OpensWithTheViewsBandsShownAndTheirCountSelected)
{
    const auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("当前切削设置"));
    // Of the bandrow::Rows rows, only the first four are visible at a count of 4.
    for (int row = 0; row < cutting::dialogs::bandrow::Rows; ++row) {
        EXPECT_EQ(rows(*dialog).LimitEdit(row)->isVisible(), row < 4) << row;
        EXPECT_EQ(rows(*dialog).Swatch(row)->isVisible(), row < 4) << row;
    }
    EXPECT_EQ(rows(*dialog).CountBox()->currentText(), "4");
    // Whole limits are shown with a trailing point, such as "1." and "-2.".
    EXPECT_EQ(limit(*dialog, 0), "1.");
    EXPECT_EQ(limit(*dialog, 3), "-2.");
    EXPECT_EQ(rows(*dialog).Swatch(2)->Color(), QColor(255, 0, 255));
    EXPECT_EQ(dialog->ToleranceEdit()->text(), "0.25");
    EXPECT_TRUE(dialog->SpaceSavingBox()->isChecked());
    EXPECT_FALSE(dialog->ShowToolBox()->isChecked());
    // "最小" sits under the last shown row.
    EXPECT_GT(rows(*dialog).MinLabel()->y(), rows(*dialog).Swatch(3)->geometry().bottom());
    EXPECT_LT(rows(*dialog).MinLabel()->y(), rows(*dialog).Swatch(3)->geometry().bottom() + 20);
}

TEST_F(CurrentCutSettingsTest, ANewCountShowsItsDefaultBandsNotTheEarlierValues)
{
    const auto dialog = open();
    // The edit to row 1 is then lost: each new count loads that count's default bands.
    typeAndLeave(rows(*dialog).LimitEdit(1), "0.5", rows(*dialog).CountBox());
    chooseCount(*dialog, 2);
    EXPECT_EQ(rows(*dialog).Bands(), (settings::AllowanceBands{{kBlue, kRed}, {1.0f, -1.0f}}));
    EXPECT_FALSE(rows(*dialog).LimitEdit(2)->isVisible());
    chooseCount(*dialog, 4);
    EXPECT_EQ(rows(*dialog).Bands(),
              (settings::AllowanceBands{{kBlue, kYellow, kMagenta, kRed}, {1.0f, 0.0f, -1.0f, -2.0f}}));
}

TEST_F(CurrentCutSettingsTest, TheUpDownPairStepsByATenthAndNeverReorders)
{
    const auto dialog = open();
    // Row 1 holds 0; the lower arrow is the +1 change, which lowers the value.
    QTest::mouseClick(rows(*dialog).DownButton(1), Qt::LeftButton);
    EXPECT_EQ(limit(*dialog, 1), "-0.1");
    rows(*dialog).OnSpin(1, -1);
    rows(*dialog).OnSpin(1, -1);
    EXPECT_EQ(limit(*dialog, 1), "0.1");
    for (int i = 0; i < 12; ++i) {
        QTest::mouseClick(rows(*dialog).UpButton(1), Qt::LeftButton);
    }
    // Twelve steps take 0.1 to 1.3, past row 0's 1, and row 0 keeps its text.
    EXPECT_EQ(limit(*dialog, 1), "1.3");
    EXPECT_EQ(limit(*dialog, 0), "1.");
}

TEST_F(CurrentCutSettingsTest, ALeftLimitBeyondANeighbourTakesThatNeighboursText)
{
    // Three default bands with the limits 1, 0 and −1.
    const auto dialog = open(viewValues(3));  // 1, 0, -1
    QLineEdit* middle = rows(*dialog).LimitEdit(1);
    // 5 lies above row 0's 1, so it takes row 0's text; −7 lies below row 2's −1; 0.5 between them
    // stays.
    typeAndLeave(middle, "5", dialog->ToleranceEdit());
    EXPECT_EQ(middle->text(), limit(*dialog, 0));
    typeAndLeave(middle, "-7", dialog->ToleranceEdit());
    EXPECT_EQ(middle->text(), limit(*dialog, 2));
    typeAndLeave(middle, "0.5", dialog->ToleranceEdit());
    EXPECT_EQ(middle->text(), "0.5");
}

TEST_F(CurrentCutSettingsTest, ATolerenceNotAboveZeroIsRefusedWithItsEditFocused)
{
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Zero, an empty field and "0.000" are all refused.
    for (const Case c : {Case{"0", false}, Case{"", false}, Case{"0.000", false}, Case{"0.05", true}}) {
        messages.clear();
        const auto dialog = open();
        typeAndLeave(dialog->ToleranceEdit(), c.typed, dialog->OkButton());
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(messages.empty());
            EXPECT_FLOAT_EQ(dialog->Values().tolerance, 0.05f);
        } else {
            EXPECT_EQ(messages, std::vector<std::string>{"参数设置错误"}) << c.typed;
            EXPECT_TRUE(dialog->isVisible());
            // After a refusal the dialog stays open, with the tolerance edit focused.
            EXPECT_EQ(QApplication::focusWidget(), dialog->ToleranceEdit()) << c.typed;
        }
    }
}

TEST_F(CurrentCutSettingsTest, OkTakesTheModesTheBandsAndTheTolerance)
{
    const auto dialog = open();
    // Three bands give blue, yellow and red; row 2's −1 becomes −0.75.
    chooseCount(*dialog, 3);
    typeAndLeave(rows(*dialog).LimitEdit(2), "-0.75", dialog->ToleranceEdit());
    typeAndLeave(dialog->ToleranceEdit(), "0.4", dialog->OkButton());
    for (QCheckBox* box : {dialog->SpaceSavingBox(), dialog->ShowToolBox()}) {
        box->setFocus();
        // Space toggles each box: space saving true → false, show tool false → true.
        QTest::keyClick(box, Qt::Key_Space);
    }
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    const CurrentCutValues expected{{{kBlue, kYellow, kRed}, {1.0f, 0.0f, -0.75f}}, 0.4f, false, true};
    EXPECT_EQ(dialog->Values(), expected);
}

// The cutting view as the command sees it: what it holds and what it was asked to do.
class RecordingView final : public cutting::dialogs::ICurrentCutSettingsView {
public:
    CurrentCutValues CurrentCutSettings() const override { return values; }
    // These return the flags that each case sets.
    bool HasCuttingModel() const override { return model; }
    bool HasCutResult() const override { return cut; }
    void TakeCutSettings(const CurrentCutValues& taken) override
    {
        values = taken;
        calls.push_back("take");
    }
    // Records the rebuild with the space-saving flag it received.
    void RebuildStockList(bool spaceSaving) override { calls.push_back(spaceSaving ? "rebuild on" : "rebuild off"); }
    void SetLevelColours(const settings::AllowanceBands& bands) override
    {
        // Records only the number of bands it received.
        calls.push_back("levels " + std::to_string(bands.count()));
    }

    CurrentCutValues values = viewValues();
    bool model = true;
    bool cut = false;
    std::vector<std::string> calls;
};

TEST_F(CurrentCutSettingsTest, OkChangesTheLoadedSimulationAsTheViewHoldsIt)
{
    struct Case {
        bool model;
        bool cut;
        bool spaceSaving;
        std::vector<std::string> calls;
    };
    const CurrentCutValues before = viewValues();  // space saving on
    // No model: nothing taken, even with a cut. Unchanged space saving: only take. Space saving
    // turned off: take, then rebuild. With a cut result: take, then levels for the two chosen
    // bands.
    const Case cases[] = {
        {false, true, false, {}},
        {true, false, true, {"take"}},
        {true, false, false, {"take", "rebuild off"}},
        {true, true, true, {"take", "levels 2"}},
    };
    for (const Case& c : cases) {
        RecordingView view;
        view.model = c.model;
        view.cut = c.cut;
        settings::AllowanceBands appBands = before.bands;
        const CurrentCutValues chosen{{{kBlue, kGreen}, {0.5f, -0.5f}}, 0.1f, c.spaceSaving, true};
        // appBands changes only when a model is loaded.
        cutting::dialogs::applyCurrentCutSettings(view, chosen, appBands);
        EXPECT_EQ(view.calls, c.calls);
        EXPECT_EQ(view.values, c.model ? chosen : before);
        // Views opened later start from the application's bands.
        EXPECT_EQ(appBands, c.model ? chosen.bands : before.bands);
    }
}

TEST_F(CurrentCutSettingsTest, TheCommandRunsTheDialogOnTheViewsValuesAndWritesNoFile)
{
    const testsupport::TempDir folder;
    // A stored settings file whose bytes must survive the command unchanged.
    const std::string stored = "[AllowanceColor]\r\nnumber=4\r\n[MetricCutting]\r\nCutTolerance=0.3\r\n";
    folder.write("Config/CuttingSetting.ini", stored);
    RecordingView view;
    view.cut = true;
    settings::AllowanceBands appBands = view.values.bands;
    // Runs inside the modal dialog; it checks that the dialog opened with the view's 0.25 and
    // count 4, and the argument 4 leads to six bands, as the later calls show.
    testsupport::answerNextModal<CCurrentCutSettingsDlg>([](CCurrentCutSettingsDlg& dialog) {
        EXPECT_EQ(dialog.ToleranceEdit()->text(), "0.25");
        EXPECT_EQ(dialog.BandRows().CountBox()->currentText(), "4");
        dialog.BandRows().OnCountChange(4);  // six
        dialog.OnOK();
    });
    cutting::dialogs::runCurrentCutSettings(view, appBands, nullptr);
    // No rebuild, since space saving did not change; levels, since the view holds a cut result.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"take", "levels 6"}));
    EXPECT_EQ(appBands.count(), 6);
    // OK updates only the view and appBands; the file keeps its bytes.
    EXPECT_EQ(folder.read("Config/CuttingSetting.ini"), stored);
}

}  // namespace
