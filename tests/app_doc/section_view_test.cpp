// 截面 (33027) on the cutting view of a program window, through the command route: refused
// without a stock grid, the section dialog on the blank's centre and diagonal, its applies
// cutting the shown stock, the dialog kept for the view commands and 截面 and closed, with
// its section ended, before any other command; a closed dialog is made afresh.

#include "cutting_view_fixture.h"

#include "controls/widgets/display_controls.h"
#include "cutting/dialogs/section_dlg.h"
#include "cutting/gl/cut_scene.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "platform/number_scan.h"
#include "platform/progress.h"
#include "support/hang_bound.h"
#include "zmap/cutting_model.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <cmath>

namespace doctest {
namespace {

using cutting::CSolidCutView;
using cutting::dialogs::CSectionDlg;

// The pocket is cut 4 deep, running from X-20 to X20 and from Y-10 to Y10.
constexpr std::string_view kPocket =
    "%\r\nO0001\r\nG90 G17\r\nG0 X-20 Y-10 Z5\r\nG1 Z-4 F300\r\nG1 X20 Y10\r\n"
    "G1 Y-10\r\nG1 X-20\r\nM30\r\n%\r\n";

struct SectionViewTest : CuttingViewFixture {
    CSolidCutView* startCutting()
    {
        // This must succeed before the program is opened; EXPECT is used because an ASSERT cannot
        // return a view.
        EXPECT_TRUE(startWithCuttingSettings("[CuttingSimu]\r\nDisplayProgress=0\r\nCuttingMode=0\r\n"));
        CSolidCutView* view = CuttingViewFixture::startCutting(open("section.nc", kPocket));
        // Messages from the start are cleared, so the tests see only what their commands report.
        messages.clear();
        return view;
    }
    // The program cut into the stock on this thread, its events handled, the stock shown.
    static void cutAll(CSolidCutView& view)
    {
        CuttingViewFixture::cutAll(view);
        view.SetShowCutStock(true);
    }
};

// Reads the number at the start of the edit's text, so units or other text after the number are
// ignored.
float valueOf(const QLineEdit* edit) { return static_cast<float>(platform::leadingNumber(edit->text().toStdString())); }

TEST_F(SectionViewTest, WithoutAStockGridSectionSaysThereIsNoCuttingModel)
{
    // No cutAll here, so no stock grid exists. The Section command still runs, but it only reports
    // the missing model and makes no dialog.
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(enabled(cmd::Section));
    ASSERT_TRUE(run(cmd::Section));
    EXPECT_EQ(messages, QStringList{"没有切削模型"});
    EXPECT_EQ(view->Section().Dialog(), nullptr);
}

TEST_F(SectionViewTest, TheDialogOpensOnTheBlankAndItsAppliesCutTheStockUntilACommandOtherThanTheViewOnes)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    cutAll(*view);
    view->SetShowAllowance(true);
    // This picture of the whole cut stock is compared later with the sectioned one.
    const QImage whole = view->grabFramebuffer();
    ASSERT_TRUE(run(cmd::Section));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_FALSE(view->IsAllowanceShown()) << "the section drops the allowance map";
    CSectionDlg* dialog = view->Section().Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parentWidget(), view);

    const cutting::BlankBox& b = view->GetBlankBox();  // x min, x max, y min, y max, z max, z min
    // The centre is the midpoint of each axis of the blank box, in the index order given on the
    // line above.
    const std::array<float, 3> centre = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    // The diagonal is the length of the box's space diagonal; for example, extents 3, 4 and 12
    // give 13. The slider's maximum is this value truncated to an int.
    const float diagonal =
        std::sqrt((b[1] - b[0]) * (b[1] - b[0]) + (b[3] - b[2]) * (b[3] - b[2]) + (b[4] - b[5]) * (b[4] - b[5]));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(valueOf(dialog->PointEdit(i)), centre[static_cast<std::size_t>(i)], 1e-5f) << i;
    }
    EXPECT_EQ(dialog->Slider()->maximum(), static_cast<int>(diagonal));
    const settings::Colour stock = app().Cutting().stockColour;
    EXPECT_EQ(dialog->Swatch()->Color(), QColor(stock.red, stock.green, stock.blue));
    EXPECT_FALSE(view->Scene()->SectionActive()) << "nothing until the first apply";

    // The first apply uses the dialog's defaults: the blank's centre, the X axis as the normal,
    // the diagonal as the size and the stock colour.
    QTest::mouseClick(dialog->ApplyButton(), Qt::LeftButton);
    const cuttinggl::CCutScene& scene = *view->Scene();
    ASSERT_TRUE(scene.SectionActive());
    EXPECT_EQ(scene.Section().point, centre);
    EXPECT_EQ(scene.Section().normal, (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(scene.Section().size, diagonal);
    EXPECT_EQ(scene.Section().colour, stock.ref());
    EXPECT_NE(view->grabFramebuffer(), whole) << "half the stock is cut away";

    // Running Section again while the dialog is open reuses the same dialog and keeps the section.
    ASSERT_TRUE(run(cmd::Section));
    EXPECT_EQ(view->Section().Dialog(), dialog);
    EXPECT_TRUE(scene.SectionActive());
    // The view commands ViewTop and ZoomWindow leave both the dialog and the section in place.
    for (const int kept : {cmd::ViewTop, cmd::ZoomWindow}) {
        ASSERT_TRUE(run(kept)) << kept;
        EXPECT_EQ(view->Section().Dialog(), dialog) << kept;
        EXPECT_TRUE(scene.SectionActive()) << kept;
    }
    // Any other command, here ShowBlank, closes the dialog and ends the section.
    ASSERT_TRUE(run(cmd::ShowBlank));
    EXPECT_EQ(view->Section().Dialog(), nullptr);
    EXPECT_FALSE(scene.SectionActive());
}

TEST_F(SectionViewTest, RestoreKeepsTheDialogAndAClosedOneIsMadeAfreshByTheNextSection)
{
    CSolidCutView* view = startCutting();
    ASSERT_NE(view, nullptr);
    cutAll(*view);
    ASSERT_TRUE(run(cmd::Section));
    QPointer<CSectionDlg> first = view->Section().Dialog();
    ASSERT_NE(first, nullptr);
    // Moving the slider is enough to make the section active, with no Apply click.
    first->Slider()->setValue(0);
    ASSERT_TRUE(view->Scene()->SectionActive());
    // Restore ends the section but leaves the dialog open.
    QTest::mouseClick(first->RestoreButton(), Qt::LeftButton);
    EXPECT_FALSE(view->Scene()->SectionActive());
    EXPECT_TRUE(first->isVisible());

    QTest::mouseClick(first->ApplyButton(), Qt::LeftButton);
    // Close hides the dialog and ends the section; the QPointer shows whether the dialog is
    // destroyed later.
    QTest::mouseClick(first->CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(view->Scene()->SectionActive());
    EXPECT_FALSE(first->isVisible());
    // The next Section destroys the hidden dialog and shows a new one.
    ASSERT_TRUE(run(cmd::Section));
    EXPECT_EQ(first, nullptr) << "the hidden dialog was destroyed";
    ASSERT_NE(view->Section().Dialog(), nullptr);
    EXPECT_TRUE(view->Section().Dialog()->isVisible());

    // The end of the simulation destroys a shown dialog too.
    QPointer<CSectionDlg> second = view->Section().Dialog();
    // Ending the simulation destroys the dialog even while it is shown.
    ASSERT_TRUE(run(cmd::EndCutting));
    EXPECT_EQ(second, nullptr);
}

}  // namespace
}  // namespace doctest
