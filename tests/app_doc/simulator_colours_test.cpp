// 视图 → 模拟器 through the main frame's command table: with a program in the active
// tool-path view, OK redraws that view in the chosen colours and writes nothing; without a
// tool-path view, OK changes nothing. On the X display, with the view's pixels read back.
#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"
#include "app/simulator_settings_command.h"

#include "docview/command_ids.h"
#include "nc/factory_controller.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "toolpath/ui/sim_colors_dlg.h"
#include "toolpath/ui/simu_view.h"

#include <QColorDialog>
#include <QTest>

namespace doctest {
namespace {

using toolpath::SimuView;
using toolpath::ui::CSimColorsDlg;

// kFeed is the G1 colour set by colG1 in the ini below, and kChosen is the colour the test picks
// in the dialog.
constexpr QRgb kFeed = qRgb(0, 255, 0);
constexpr QRgb kChosen = qRgb(255, 128, 0);

// G1 green on black, no axes; a factory copy for the restore buttons.
constexpr std::string_view kSimulatorIni =
    "[Setting]\r\ncolG0=FF000000FF\r\ncolG1=00FF0000FF\r\ncolG2=0080FF007F\r\ncolG3=FF00FF00FE\r\n"
    "colOther=FFFF0000FE\r\ncolPreSel=FFFFFF00FD\r\ncolBG=0000000000\r\ncolPart=C0C0C00040\r\n"
    "bDisplayCoordinate=0\r\nbShortcutMenu=0\r\nbDisplayProgress=0\r\nLineWidth=1\r\n"
    "[Default]\r\ncolG1=0000FF00FF\r\nbDisplayCoordinate=1\r\n";

// Counts the pixels whose RGB equals the colour's; alpha is ignored through the mask.
int pixelsOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

struct SimulatorColoursTest : ProgramTest {
    void SetUp() override
    {
        // The simulator ini points its configuration at a factory controller file written into the
        // app folder.
        const std::string controller = appFolder.write("Controller/Fanuc.ctl", nc::FactoryControllerFile()).string();
        ini = std::string(kSimulatorIni) + "[MachAndController]\r\nconfiguration=" + controller + "\r\n";
        // The exact ini text is kept so the tests can check that neither OK nor Cancel writes to
        // the file.
        appFolder.write("Config/Simulator.ini", ini);
        // The main frame's command group main.cpp registers.
        app().FrameCommandGroups() = {};
        app().FrameCommandGroups().add([](quorel::CommandSet& commands, quorel::CMainFrame&) {
            quorel::addSimulatorColorsCommand(commands, app());
        });
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        // The tool-path view is installed on the template that start set up, so this must come
        // after start.
        quorel::InstallToolpathView(*documents, app());
        app().MainFrame()->resize(1000, 700);
        // A fixed size and an active main window give the view a known area to draw into and read
        // back.
        QApplication::setActiveWindow(app().MainFrame());
    }
    SimuView* open(std::string_view program)
    {
        // The program text is wrapped in % lines. The same file name is used each time, so a
        // second open would reuse the document.
        app().OpenDocumentByName(file("coloured.nc", "%\r\n" + std::string(program) + "%\r\n"));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        // Returns null if there is no active frame, if starting the simulation fails, or if the
        // view is missing or not exposed within the hang bound.
        if (frame == nullptr || !app().MainFrame()->Commands().execute(cmd::StartSimulation)) {
            return nullptr;
        }
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        if (view == nullptr || !QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs)) {
            return nullptr;
        }
        settle();
        return view;
    }
    static void settle()
    {
        // Five rounds of at most 20 ms each let the view process its pending draws before its
        // pixels are read.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // Runs the menu command; act answers the open dialog.
    template <class Act>
    void runCommand(Act act)
    {
        bool answered = false;
        // The answerer is registered before the command runs, because the modal dialog would
        // otherwise block execute. answered proves the dialog actually opened.
        testsupport::answerNextModal<CSimColorsDlg>([&answered, act](CSimColorsDlg& dialog) mutable {
            answered = true;
            act(dialog);
        });
        ASSERT_TRUE(app().MainFrame()->Commands().execute(cmd::SimulatorColors));
        EXPECT_TRUE(answered);
    }
    std::string ini;
};

TEST_F(SimulatorColoursTest, OkRedrawsTheActiveViewInTheChosenColoursAndWritesNothing)
{
    SimuView* view = open("G90 G0 X0 Y0 Z0\r\nG1 X40 Y0 F100\r\nG1 X40 Y40\r\nM30\r\n");
    ASSERT_NE(view, nullptr);
    view->SetShowEnvelope(false);
    view->OnStandardView(controls::StandardView::Top);
    view->OnFit();
    settle();
    const QImage before = view->grabFramebuffer();
    ASSERT_GT(pixelsOf(before, kFeed), 0);
    ASSERT_EQ(pixelsOf(before, kChosen), 0);

    runCommand([](CSimColorsDlg& dialog) {
        // The dialog shows the view's colours.
        EXPECT_EQ(dialog.Colours()[1], settings::Colour::rgb(0, 255, 0));
        EXPECT_FALSE(dialog.ShowAxes());
        // This answer is registered before OnColourButton(1) opens the colour picker.
        testsupport::answerNextModal<QColorDialog>([](QColorDialog& picker) {
            picker.setCurrentColor(QColor(kChosen));
            picker.accept();
        });
        dialog.OnColourButton(1);
        dialog.accept();
    });
    settle();
    const QImage after = view->grabFramebuffer();
    // When QUOREL_SCREENSHOT is set, both images are saved under that prefix for inspection.
    if (!qEnvironmentVariableIsEmpty("QUOREL_SCREENSHOT")) {
        before.save(qEnvironmentVariable("QUOREL_SCREENSHOT") + "-colours-before.png");
        after.save(qEnvironmentVariable("QUOREL_SCREENSHOT") + "-colours-after.png");
    }
    // Every green feed pixel is redrawn in the chosen colour, so the chosen colour's count equals
    // the earlier green count.
    EXPECT_EQ(pixelsOf(after, kFeed), 0);
    EXPECT_EQ(pixelsOf(after, kChosen), pixelsOf(before, kFeed));
    // The chosen colour's green channel of 128 becomes 128/255 in the view's float colours.
    EXPECT_EQ(view->Colours().colours[1], (toolpath::ColourF{1.0f, 128.0f / 255.0f, 0.0f}));
    EXPECT_EQ(appFolder.read("Config/Simulator.ini"), ini);

    // Cancel leaves the view as it is.
    runCommand([](CSimColorsDlg& dialog) {
        dialog.OnRestoreAll();
        dialog.reject();
    });
    settle();
    EXPECT_EQ(view->grabFramebuffer(), after);
}

TEST_F(SimulatorColoursTest, WithoutAToolPathViewOkClosesWithNoEffect)
{
    // With no program open there is no tool-path view, so OK has nothing to redraw, shows no
    // message and writes nothing.
    runCommand([](CSimColorsDlg& dialog) {
        dialog.OnRestoreAll();
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(appFolder.read("Config/Simulator.ini"), ini);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace doctest
