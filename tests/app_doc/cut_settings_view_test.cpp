// 切削设置 (33005) on the cutting view of a program window, through the command route: the
// dialog opens on the view's values; OK gives the view the tolerance, modes and bands, the
// application the bands later views start from, and the model the bands only after a cut;
// CuttingSetting.ini stays as it was.

#include "cutting_view_fixture.h"

#include "cutting/dialogs/allowance_band_rows.h"
#include "cutting/dialogs/current_cut_settings_dlg.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "platform/progress.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "zmap/cutting_model.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace doctest {
namespace {

using cutting::CSolidCutView;
using cutting::dialogs::CCurrentCutSettingsDlg;

// The view is started on this program but nothing is cut until a test asks for it, so the model
// has no levels before that.
constexpr std::string_view kProgram = "%\r\nO0001\r\nG90 G17\r\nG0 X-20 Y-10 Z5\r\nG1 Z-2 F300\r\nG1 X20 Y10\r\nM30\r\n%\r\n";
// Written before the start: its CutTolerance of 0.3 is what the dialog's tolerance edit shows, and
// after each test the file is compared with this exact text.
constexpr std::string_view kCuttingIni = "[CuttingSimu]\r\nDisplayProgress=0\r\nCuttingMode=0\r\n"
                                         "[MetricCutting]\r\nCutTolerance=0.3\r\n";

struct CutSettingsViewTest : CuttingViewFixture {
    CSolidCutView* startCutting()
    {
        EXPECT_TRUE(startWithCuttingSettings(kCuttingIni));
        // The ini must be in place before the program is opened, so the view reads its values from
        // it.
        CSolidCutView* view = CuttingViewFixture::startCutting(open("cut.nc", kProgram));
        // Messages raised while opening and starting are dropped, so the tests see only the ones
        // the command raises.
        messages.clear();
        return view;
    }
    // Runs 切削设置; answer acts on the open dialog.
    template <class Answer>
    void runCommand(Answer answer)
    {
        // The dialog is modal and execute returns only after it closes, so the answer is
        // registered first; answered then proves the dialog actually opened.
        bool answered = false;
        testsupport::answerNextModal<CCurrentCutSettingsDlg>([&answered, answer](CCurrentCutSettingsDlg& dialog) mutable {
            answered = true;
            answer(dialog);
        });
        ASSERT_TRUE(table().execute(cmd::CuttingSettingsCurrent));
        EXPECT_TRUE(answered);
    }
};

TEST_F(CutSettingsViewTest, OkChangesTheViewAndTheApplicationsBandsAndWritesNoFile)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->Model(), nullptr);
    EXPECT_TRUE(enabled(cmd::CuttingSettingsCurrent));
    runCommand([](CCurrentCutSettingsDlg& dialog) {
        EXPECT_EQ(dialog.ToleranceEdit()->text(), "0.3");
        // The view starts with four bands.
        EXPECT_EQ(dialog.BandRows().Count(), 4);
        EXPECT_FALSE(dialog.SpaceSavingBox()->isChecked());
        dialog.BandRows().OnCountChange(0);  // two bands
        dialog.ToleranceEdit()->setText("0.4");
        dialog.SpaceSavingBox()->setChecked(true);
        dialog.OnOK();
    });
    EXPECT_FLOAT_EQ(view->Settings().cutTolerance, 0.4f);
    EXPECT_TRUE(view->SpaceSaving());
    EXPECT_EQ(view->Settings().bands.count(), 2);
    // OK also hands the view's bands to the application, so later views start from them.
    EXPECT_EQ(app().Cutting().allowance, view->Settings().bands);
    EXPECT_EQ(view->Model()->levelCount(), 0) << "nothing was cut: the model keeps its bands";
    EXPECT_EQ(appFolder.read("Config/CuttingSetting.ini"), kCuttingIni);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CutSettingsViewTest, AfterACutTheModelTakesTheBandsAndCancelChangesNothing)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    // Until the view has a cut result, OK leaves the model's bands alone.
    cutAll(*view);
    ASSERT_TRUE(view->HasCutResult());
    runCommand([](CCurrentCutSettingsDlg& dialog) {
        dialog.BandRows().OnCountChange(1);  // three bands
        // Rejecting keeps the four bands even though the rows were changed.
        dialog.reject();
    });
    EXPECT_EQ(view->Settings().bands.count(), 4);
    runCommand([](CCurrentCutSettingsDlg& dialog) {
        // Count index 1 again gives three bands, and this time OK keeps them.
        dialog.BandRows().OnCountChange(1);
        dialog.OnOK();
    });
    EXPECT_EQ(view->Settings().bands.count(), 3);
    EXPECT_EQ(view->Model()->levelCount(), 3);
    // After a cut, the model's level values become the view's band limits.
    EXPECT_EQ(view->Model()->levelValues(), view->Settings().bands.limits);
    EXPECT_EQ(appFolder.read("Config/CuttingSetting.ini"), kCuttingIni);
}

}  // namespace
}  // namespace doctest
