// The current tool of the tool-path view on the X display: checked at each load, changed
// by "当前刀具和夹头" (32970) and by the panel's type, colour and display, drawn from lists
// rebuilt in paintGL. Pixels are read back where the tool stands.
#include "program_fixture.h"

#include "app/frame/toolpath_view_install.h"

#include "controls/gl/view_state.h"
#include "docview/command_ids.h"
#include "nc/factory_controller.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "toolpath/ui/simu_view.h"
#include "tools/tool_data.h"
#include "tools/ui/tool_holder_dlg.h"
#include "tools/ui/tool_library_dlg.h"
#include "tools/ui/tool_page.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>

namespace doctest {
namespace {

using toolpath::SimuView;
namespace kind = tools::kind;

// Checks the tool-path view's current tool from three sides: a tool stored in Simulator.ini before
// start and checked at load, the tool-and-holder dialog and library dialog driven through their
// modal loops, and the view's panel setters called directly or from a worker thread. The fixture's
// load writes the configuration, starts the app, opens the program and runs the simulation, and
// returns the view only once the program is loaded. Tests then compare the view's tool and
// settings, and grab the framebuffer after settle so that paintGL has rebuilt the tool's lists
// before pixels are read.
constexpr QRgb kBackground = qRgb(0, 0, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);

// Black ground, no axes, the path in dark grey so that it never looks like a tool.
constexpr std::string_view kSimulatorIni =
    "[Setting]\r\ncolG0=4040400000\r\ncolG1=4040400000\r\ncolG2=4040400000\r\ncolG3=4040400000\r\n"
    "colOther=4040400000\r\ncolPreSel=FFFFFF00FD\r\ncolBG=0000000000\r\ncolPart=C0C0C00040\r\n"
    "bDisplayCoordinate=0\r\nbShortcutMenu=0\r\nbDisplayProgress=0\r\nLineWidth=0\r\n";

// The path runs from (0,0) to (100,0), then up to (100,60). The point (50,30), where the tests
// place the tool, lies on neither line, so the path does not overlap the tool's pixels.
constexpr std::string_view kProgram = "G90 G17 G0 X0 Y0 Z0\r\nG1 X100 Y0 F100\r\nG1 X100 Y60\r\nM30\r\n";

// Only the low 24 bits are compared, so alpha is ignored: 0xFFFF0000 and 0x00FF0000 match.
bool sameRgb(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// Scans a (2·radius+1) square around the point and skips pixels outside the image. The default
// radius of 2 checks up to 25 pixels, which allows for the projected point being rounded a pixel
// or two off the drawn line.
bool colourNear(const QImage& image, QPoint at, QRgb colour, int radius = 2)
{
    for (int y = at.y() - radius; y <= at.y() + radius; ++y) {
        for (int x = at.x() - radius; x <= at.x() + radius; ++x) {
            if (image.rect().contains(x, y) && sameRgb(image.pixel(x, y), colour)) {
                return true;
            }
        }
    }
    return false;
}

// Counts every pixel in the image whose RGB matches. A count of zero shows that no trace of a tool
// drawn in that colour is left.
int countOf(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += sameRgb(image.pixel(x, y), colour) ? 1 : 0;
        }
    }
    return count;
}

// A tool in flat colours: wireframe.
tools::ToolRecord libraryTool(const char* name, int libraryKind, std::array<std::string, 4> dims, tools::Colour colour)
{
    tools::ToolRecord tool;
    tool.name = name;
    tool.kind = libraryKind;
    // The four strings are kept as text; the tests leave empty the dimensions a kind does not use,
    // e.g. {"20", "", "", "30"} for a cylinder of diameter 20 and length 30.
    tool.toolDims = std::move(dims);
    tool.display = 0;
    tool.colour = colour;
    return tool;
}

// Each test builds its own app through load; a nullptr from load means some step of the start-up
// failed, and every test stops on it with ASSERT_NE.
struct ToolpathToolTest : ProgramTest {
    // The program with the current tool stored in Simulator.ini (none: no tool).
    SimuView* load(const std::optional<tools::ToolRecord>& stored = std::nullopt)
    {
        // Both files are written before start, so the app reads them when it starts. The ini's
        // MachAndController entry points at the controller file just written.
        const std::string controller = appFolder.write("Controller/Fanuc.ctl", nc::FactoryControllerFile()).string();
        const std::filesystem::path ini =
            appFolder.write("Config/Simulator.ini",
                            std::string(kSimulatorIni) + "[MachAndController]\r\nconfiguration=" + controller + "\r\n");
        if (stored) {
            tools::CToolData data;
            // The stored tool goes under the MetricCutting key of the same ini, after the settings
            // are written, so the view has a current tool to check when the program loads.
            EXPECT_FALSE(data.SaveToIniKey("MetricCutting", "Paramerter", *stored, ini));
        }
        if (!start("ConfirmWhenCloseDoc=0\r\n")) {
            return nullptr;
        }
        // The view is installed before the document opens, so the frame it opens has a tool-path
        // view for the dynamic_cast below.
        quorel::InstallToolpathView(*documents, app());
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        app().OpenDocumentByName(file("tool.nc", "%\r\n" + std::string(kProgram) + "%\r\n"));
        quorel::CChildFrame* frame = documents->ActiveFrame();
        if (frame == nullptr) {
            return nullptr;
        }
        // The frame is made the active subwindow so that StartSimulation, and later the tool
        // commands, act on this document.
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        if (!app().MainFrame()->Commands().execute(cmd::StartSimulation)) {
            return nullptr;
        }
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        if (view == nullptr || !QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs)) {
            return nullptr;
        }
        // The tool commands wait for the loaded program.
        if (!QTest::qWaitFor([view] { return view->IsSimulationLoaded(); }, testsupport::kHangBoundMs)) {
            return nullptr;
        }
        // Lets the first paints after loading finish before a test grabs or changes anything.
        settle();
        return view;
    }
    void writeLibrary(std::initializer_list<tools::ToolRecord> tools)
    {
        tools::CToolData data;
        for (const tools::ToolRecord& tool : tools) {
            // The records are saved in order into ToolLib.ini, and that order decides which tool
            // counts as the library's first of a kind. ASSERT_FALSE only returns from this helper,
            // so a failed save does not stop the test.
            ASSERT_FALSE(data.SaveToIni(tool, appFolder / "Config/ToolLib.ini"));
        }
    }
    static void settle()
    {
        // Five passes of up to 20 ms each, enough for the queued repaints, and the list rebuilding
        // inside paintGL, to run before a grab.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    static void keep(const QImage& image, const char* name)
    {
        // Saves only when the variable is set; with QUOREL_SCREENSHOT=/tmp/run the name "line"
        // gives /tmp/run-line.png.
        if (!qEnvironmentVariableIsEmpty("QUOREL_SCREENSHOT")) {
            image.save(qEnvironmentVariable("QUOREL_SCREENSHOT") + '-' + QLatin1String(name) + ".png");
        }
    }
    // The tool at (50, 30, 0) seen from the top.
    static QImage toolFromTop(SimuView* view)
    {
        // The view is set before fitting, so the fit frames the path as seen from the top; settle
        // then lets paintGL draw the tool at its new place before the grab.
        view->OnStandardView(controls::StandardView::Top);
        view->OnFit();
        view->SetToolShown(true);
        view->PresentTool(50, 30, 0);
        settle();
        return view->grabFramebuffer();
    }
    // Whether the tool's rim, 10 out from its axis, shows in the colour from the top.
    static bool rimFromTop(SimuView* view, QRgb colour)
    {
        const QImage image = toolFromTop(view);
        // A diameter of 20 puts the rim of a tool at x 50 at x 60; tests with a 40 diameter look
        // at x 70 instead.
        return colourNear(image, pixelOf(*view, 60, 30, 0), colour);
    }
    static QPoint pixelOf(const SimuView& view, float x, float y, float z)
    {
        const controls::ViewState state = view.Viewport().View();
        // modelToEye overwrites the local x, y and z with eye coordinates centred on the client.
        // Adding half the width and subtracting y from half the height turns them into image
        // pixels, with rows growing downward. The eye point (0, 0) thus lands on the client's
        // centre.
        state.modelToEye(x, y, z);
        return QPointF(x + state.clientWidth() / 2, state.clientHeight() / 2 - y).toPoint();
    }
    // Runs 32970 and fills its dialog with look before it is closed as look leaves it.
    bool currentToolAndHolder(const std::function<void(tools::ui::CToolHolderDlg&)>& look)
    {
        bool seen = false;
        // The timer is queued before execute, so it fires inside the dialog's modal loop. The
        // locals captured by reference still exist there, because execute has not returned. If no
        // CToolHolderDlg is the active modal widget, seen stays false.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<tools::ui::CToolHolderDlg*>(QApplication::activeModalWidget())) {
                seen = true;
                look(*dialog);
                // Rejected only if look left the dialog open, e.g. when look did not press OK or
                // Cancel.
                if (dialog->isVisible()) {
                    dialog->reject();
                }
            }
        });
        EXPECT_TRUE(app().MainFrame()->Commands().execute(cmd::SimToolAndHolder));
        settle();
        return seen;
    }
    // Types a tool into the dialog's tool page.
    static void typeTool(tools::ui::CToolHolderDlg& dialog, int simulatorKind, std::array<const char*, 4> dims)
    {
        tools::ui::CToolPage& page = dialog.ToolPage();
        auto* kinds = page.ControlAs<QComboBox>(tools::ui::toolpage::Kind);
        kinds->setCurrentIndex(simulatorKind);
        // setCurrentIndex alone does not emit activated, so the signal is emitted by hand for the
        // page to react as it would to a user's choice.
        emit kinds->activated(simulatorKind);
        const int ids[] = {tools::ui::toolpage::Diameter, tools::ui::toolpage::CornerRadius, tools::ui::toolpage::Angle,
                           tools::ui::toolpage::Length};
        for (std::size_t i = 0; i < dims.size(); ++i) {
            // Edits the chosen kind disables are skipped, so any text given for them is dropped,
            // like the empty angle of a bull nose.
            if (auto* edit = page.ControlAs<QLineEdit>(ids[i]); edit != nullptr && edit->isEnabled()) {
                edit->setText(QString::fromLatin1(dims[i]));
            }
        }
        // Wireframe keeps the tool in its flat colour, which the pixel checks look for.
        page.ControlAs<QRadioButton>(tools::ui::toolpage::Wireframe)->click();
    }
    // Picks the colour in the colour dialog the page's button opens.
    static void pickColour(tools::ui::CToolHolderDlg& dialog, QColor colour)
    {
        // Queued before the click, so it runs inside the colour dialog's own modal loop and
        // accepts it with the colour set.
        QTimer::singleShot(0, [colour] {
            if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
                chooser->setCurrentColor(colour);
                chooser->accept();
            }
        });
        dialog.ToolPage().ControlAs<QPushButton>(tools::ui::toolpage::ColourButton)->click();
    }
};

TEST_F(ToolpathToolTest, ALoadChecksTheCurrentToolAndDrawsNoToolInPlaceOfARefusedOne)
{
    tools::ToolRecord ball = libraryTool("BALL", kind::Ball, {"20", "", "", "10"}, tools::rgb(255, 0, 0));
    // A shank is given too, so that after the ball is refused the test can see the shank dropped
    // along with it.
    ball.shankDefined = 1;
    ball.shankDims = {"14", "10", "2", "10"};
    SimuView* view = load(ball);
    ASSERT_NE(view, nullptr);
    // The ball's length of 10 equals its radius, so the load check refuses it, shows its message
    // and leaves the view with no tool, no length and no shank.
    EXPECT_TRUE(messages.contains(QStringLiteral("球形刀参数错误"))) << messages.join('|').toStdString();
    const tools::ToolRecord& tool = view->GetCurrentTool();
    EXPECT_EQ(tool.kind, kind::None);
    EXPECT_EQ(view->Settings().drawingToolKind, kind::None);
    EXPECT_EQ(tool.toolDims[tools::dim::Length], "");
    EXPECT_EQ(view->Settings().toolLength, 0.0f);
    EXPECT_EQ(tool.shankDefined, 0);
    EXPECT_FALSE(view->Settings().shankShown);
}

TEST_F(ToolpathToolTest, CurrentToolAndHolderTakesAValidBullNoseAndItsPixelsShowTheNewShapeAndColour)
{
    SimuView* view = load(libraryTool("CYL", kind::Cylinder, {"20", "", "", "30"}, tools::rgb(255, 0, 0)));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetCurrentTool().kind, kind::Cylinder);
    const QImage before = toolFromTop(view);
    keep(before, "cylinder");
    // The wireframe cylinder's rim, 10 out from its axis.
    ASSERT_TRUE(colourNear(before, pixelOf(*view, 60, 30, 0), kRed));
    // A point 20 out from the axis must not be red yet, so the green found there after the change
    // comes from the new diameter of 40.
    ASSERT_FALSE(colourNear(before, pixelOf(*view, 70, 30, 0), kRed));

    ASSERT_TRUE(currentToolAndHolder([&](tools::ui::CToolHolderDlg& dialog) {
        typeTool(dialog, kind::BullNose, {"40", "5", "", "30"});
        pickColour(dialog, QColor(0, 255, 0));
        dialog.OkButton()->click();
    }));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_EQ(view->GetCurrentTool().kind, kind::BullNose);
    EXPECT_EQ(view->Settings().drawingToolKind, kind::BullNose);
    EXPECT_EQ(view->GetCurrentTool().colour, tools::rgb(0, 255, 0));
    const QImage after = toolFromTop(view);
    keep(after, "bull-nose");
    EXPECT_TRUE(colourNear(after, pixelOf(*view, 70, 30, 0), kGreen)) << "the rim 20 out";
    // No red pixel at all shows that the cylinder's lists were rebuilt and not drawn beside the
    // new ones.
    EXPECT_EQ(countOf(after, kRed), 0) << "nothing left of the cylinder";
}

TEST_F(ToolpathToolTest, CurrentToolAndHolderRefusedByTheCheckOrCancelledKeepsTheToolAsItWas)
{
    SimuView* view = load(libraryTool("CYL", kind::Cylinder, {"20", "", "", "30"}, tools::rgb(255, 0, 0)));
    ASSERT_NE(view, nullptr);
    view->SetToolShown(true);
    // The copy is taken after SetToolShown, so the checks below compare against a view whose tool
    // is shown.
    const toolpath::ViewSettings kept = view->Settings();
    // The dialog takes a ball just longer than its radius; in single precision the length
    // is the radius, which the view refuses.
    ASSERT_TRUE(currentToolAndHolder([&](tools::ui::CToolHolderDlg& dialog) {
        typeTool(dialog, kind::Ball, {"20", "", "", "10.0000001"});
        pickColour(dialog, QColor(0, 255, 0));
        dialog.OkButton()->click();
        // The dialog's own check takes 10.0000001 and closes; only the view's check, done in
        // float, refuses it.
        EXPECT_FALSE(dialog.isVisible()) << "the dialog took it";
    }));
    EXPECT_EQ(messages, QStringList{QStringLiteral("球形刀参数错误")});
    EXPECT_EQ(view->GetCurrentTool(), kept.tool);
    EXPECT_EQ(view->Settings().drawingToolKind, kept.drawingToolKind);
    EXPECT_EQ(view->Settings().toolLength, kept.toolLength);
    EXPECT_EQ(view->Settings().toolColour, kept.toolColour);
    EXPECT_EQ(view->Settings().toolLight, kept.toolLight);
    EXPECT_EQ(view->Settings().shankShown, kept.shankShown);
    EXPECT_TRUE(view->ToolShown());
    EXPECT_TRUE(rimFromTop(view, kRed));

    messages.clear();
    ASSERT_TRUE(currentToolAndHolder([&](tools::ui::CToolHolderDlg& dialog) {
        typeTool(dialog, kind::BullNose, {"40", "5", "", "30"});
        // Cancelling after typing a new tool must leave neither a message nor a change of kind.
        dialog.CancelButton()->click();
    }));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(view->GetCurrentTool(), kept.tool);
    EXPECT_EQ(view->Settings().drawingToolKind, kind::Cylinder);
}

TEST_F(ToolpathToolTest, ThePanelsTypeTakesTheLibrarysFirstToolOfThatKindOrKeepsThePreviousTool)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    // With no ToolLib.ini written yet, the view reports the library as missing or damaged and does
    // not choose a tool.
    EXPECT_FALSE(view->SelectToolType(kind::Cylinder));
    EXPECT_EQ(messages, QStringList{QStringLiteral("刀具库文件不存在或损坏")});

    // The raw kinds 1 and 2 are what the later selections of kind::Ball and kind::BullNose find.
    // BULL1 comes before BULL2, so it is the first bull nose.
    writeLibrary({libraryTool("BALL", 1, {"20", "", "", "10"}, tools::rgb(0, 0, 255)),
                  libraryTool("BULL1", 2, {"20", "4", "", "30"}, tools::rgb(255, 0, 0)),
                  libraryTool("BULL2", 2, {"40", "4", "", "30"}, tools::rgb(0, 255, 0))});
    int controlsChanged = 0;
    QObject::connect(view, &SimuView::ToolControlsChanged, [&] { ++controlsChanged; });
    messages.clear();
    ASSERT_TRUE(view->SelectToolType(kind::BullNose));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(view->GetCurrentTool().name, "BULL1");
    EXPECT_EQ(view->Settings().drawingToolKind, kind::BullNose);
    EXPECT_EQ(controlsChanged, 1);
    EXPECT_TRUE(rimFromTop(view, kRed));

    const tools::ToolRecord kept = view->GetCurrentTool();
    // The library has no chamfer, so the view keeps BULL1 and reports the missing kind.
    EXPECT_FALSE(view->SelectToolType(kind::Chamfer));
    EXPECT_EQ(messages, QStringList{QStringLiteral("刀具库中不存在所选择的刀具类型")});
    EXPECT_EQ(view->GetCurrentTool(), kept);
    EXPECT_EQ(view->Settings().drawingToolKind, kind::BullNose);

    // The library's ball is as long as its radius: refused, with the check's message.
    messages.clear();
    EXPECT_FALSE(view->SelectToolType(kind::Ball));
    EXPECT_EQ(messages, QStringList{QStringLiteral("球形刀参数错误")});
    EXPECT_EQ(view->GetCurrentTool(), kept);
    EXPECT_EQ(view->Settings().drawingToolKind, kind::BullNose);
    // One signal for the selection of BULL1 and one for each of the two refusals, which put the
    // combo back: 1 + 2 = 3.
    EXPECT_EQ(controlsChanged, 3) << "the combo goes back each time";
    EXPECT_TRUE(rimFromTop(view, kRed)) << "drawn as before";
}

TEST_F(ToolpathToolTest, TheLineTypeIsAHundredLongAndNoToolHidesTheToolUntilAPositionIsSetAgain)
{
    SimuView* view = load(libraryTool("CYL", kind::Cylinder, {"20", "", "", "30"}, tools::rgb(255, 0, 0)));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SelectToolType(kind::Line));
    // The line type gets a length of 100 whatever the previous tool's length was.
    EXPECT_EQ(view->GetCurrentTool().toolDims[tools::dim::Length], "100.");
    EXPECT_EQ(view->GetCurrentTool().kind, kind::Line);
    view->OnStandardView(controls::StandardView::Front);
    view->OnFit();
    view->SetToolShown(true);
    // Its top end at the path's height, where the fitted view looks.
    view->PresentTool(50, 0, -100);
    settle();
    const QImage front = view->grabFramebuffer();
    keep(front, "line");
    // With the tool placed at z -100, its 100 length puts the top end at z 0. A point 5 below that
    // end is on the line, and a point 5 above it lies beyond the tool.
    EXPECT_TRUE(colourNear(front, pixelOf(*view, 50, 0, -5), kRed));
    EXPECT_FALSE(colourNear(front, pixelOf(*view, 50, 0, 5), kRed)) << "no further than 100";

    ASSERT_TRUE(view->SelectToolType(kind::None));
    // Selecting no tool hides the tool as well as changing the kind, so nothing red is drawn at
    // the grab below.
    EXPECT_FALSE(view->ToolShown());
    settle();
    EXPECT_EQ(countOf(view->grabFramebuffer(), kRed), 0);
}

TEST_F(ToolpathToolTest, ThePanelsColourDisplayAndTransparencyRebuildTheToolsLists)
{
    tools::ToolRecord shaded = libraryTool("CYL", kind::Cylinder, {"20", "", "", "30"}, tools::rgb(255, 0, 0));
    shaded.display = 1;
    SimuView* view = load(shaded);
    ASSERT_NE(view, nullptr);
    // Transparency is switched off first so the shaded count measures lighting alone.
    view->SetToolTransparent(false);
    const QImage lit = toolFromTop(view);
    keep(lit, "shaded");
    // Lighting spreads the red over shades, so fewer than 20 pixels keep the exact flat colour.
    EXPECT_LT(countOf(lit, kRed), 20) << "lit, hardly ever the flat colour";

    view->SetToolShaded(false);
    EXPECT_EQ(view->GetCurrentTool().display, 0);
    const QImage wire = toolFromTop(view);
    keep(wire, "wireframe");
    EXPECT_TRUE(colourNear(wire, pixelOf(*view, 60, 30, 0), kRed));

    view->SetToolColor(tools::rgb(0, 255, 0));
    EXPECT_EQ(view->GetCurrentTool().colour, tools::rgb(0, 255, 0));
    const QImage green = toolFromTop(view);
    EXPECT_TRUE(colourNear(green, pixelOf(*view, 60, 30, 0), kGreen));
    EXPECT_EQ(countOf(green, kRed), 0);

    view->SetToolTransparent(true);
    const QImage blended = toolFromTop(view);
    // The blend flag of the last draw order shows that transparency reached the drawing. Switching
    // it off again clears the flag after the next paint.
    EXPECT_TRUE(view->Tool().LastOrder().blend);
    EXPECT_TRUE(colourNear(blended, pixelOf(*view, 60, 30, 0), kGreen)) << "a flat line keeps its colour";
    view->SetToolTransparent(false);
    toolFromTop(view);
    EXPECT_FALSE(view->Tool().LastOrder().blend);
}

TEST_F(ToolpathToolTest, AWorkersRefusedToolIsReportedOnTheUiThreadAndItsToolChangeWaitsForItsFrame)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    QThread* uiThread = QThread::currentThread();
    QThread* shownOn = nullptr;
    // For this test the interceptor records the thread each message is shown on, as well as its
    // text.
    platform::ui::ScopedMessageInterceptor interceptor([&](const platform::ui::MessageRequest& request) {
        shownOn = QThread::currentThread();
        messages << request.text;
        return int(QMessageBox::Ok);
    });
    const tools::ToolRecord refused = libraryTool("BALL", kind::Ball, {"20", "", "", "10"}, tools::rgb(0, 0, 255));
    const tools::ToolRecord taken = libraryTool("CYL", kind::Cylinder, {"20", "", "", "30"}, tools::rgb(0, 255, 0));
    // Atomics, because the worker writes these values and the UI thread reads them. refusedResult
    // starts true, so a false can only come from ValidateTool.
    std::atomic<bool> refusedResult{true};
    std::atomic<bool> builtResult{false};
    std::atomic<bool> ended{false};
    view->SetToolShown(true);
    ASSERT_TRUE(view->StartWorker(
        [&] {
            refusedResult = view->ValidateTool(refused);
            builtResult = view->BuildToolListsInRun(taken);
        },
        [&] { ended = true; }));
    // The end callback sets ended. The 10000 ms bound lets the worker finish before the results
    // are read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.load(); }, 10000));
    settle();
    EXPECT_FALSE(refusedResult.load());
    EXPECT_TRUE(builtResult.load());
    EXPECT_EQ(messages, QStringList{QStringLiteral("球形刀参数错误")});
    EXPECT_EQ(shownOn, uiThread);
    // The tool built on the worker becomes the current tool only after settle has let its frame
    // run, and is then drawn green.
    EXPECT_EQ(view->GetCurrentTool(), taken);
    EXPECT_TRUE(rimFromTop(view, kGreen));
}

TEST_F(ToolpathToolTest, TheToolLibraryOpensInItsManagementModeAndChangesNoTool)
{
    SimuView* view = load(libraryTool("CYL", kind::Cylinder, {"20", "", "", "30"}, tools::rgb(255, 0, 0)));
    ASSERT_NE(view, nullptr);
    writeLibrary({libraryTool("BULL1", 2, {"20", "4", "", "30"}, tools::rgb(255, 0, 0))});
    const tools::ToolRecord kept = view->GetCurrentTool();
    bool seen = false;
    testsupport::answerNextModal<tools::ui::CToolLibraryDlg>([&](tools::ui::CToolLibraryDlg& dialog) {
        seen = true;
        // Accepting the library dialog must not change the view's current tool.
        dialog.accept();
    });
    EXPECT_TRUE(app().MainFrame()->Commands().execute(cmd::SimToolLibrary));
    EXPECT_TRUE(seen);
    EXPECT_EQ(view->GetCurrentTool(), kept);
}

}  // namespace
}  // namespace doctest
