// The cutting view in a program window on the X display: 切削仿真 开始 (32990) loads the
// editor's program into the first entry and shows the blank's box fitted in the
// isometric view; the render mode by the view's flags; loads that find nothing to cut;
// the mouse while a cut runs; a cut reset; the part's box; the end, by 结束 (32991)
// or by closing the window, which frees the model and the records; 程序管理器 (33016);
// and the layer and stock commands.
#include "cutting_view_fixture.h"

#include "controls/gl/view_state.h"
#include "cutting/dialogs/stock_box_dlg.h"
#include "controls/widgets/report_lists.h"
#include "cutting/dialogs/program_manager_dlg.h"
#include "cutting/gl/cut_scene.h"
#include "cutting/view/solid_cut_view.h"
#include "docview/command_ids.h"
#include "docview/simulation_view_roles.h"
#include "editor/model/program_text_reader.h"
#include "modelgate/modelgate.h"
#include "platform/gbk.h"
#include "platform/progress.h"
#include "support/cancel_on_show.h"
#include "support/hang_bound.h"
#include "support/modal_answer.h"
#include "zmap/cutting_model.h"

#include <QLineEdit>
#include <QOpenGLWidget>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <GL/gl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace doctest {
namespace {

using cutting::CSolidCutView;

// Ten lines, three of them moves.
constexpr std::string_view kTenLines =
    "%\r\nO0001\r\n(POCKET)\r\nG90 G17\r\nG0 X-20 Y-10 Z5\r\nG1 Z-2 F300\r\nG1 X20 Y10\r\nM5\r\nM30\r\n%\r\n";

class CuttingViewTest : public CuttingViewFixture {
protected:
    // CuttingSetting.ini's [CuttingSimu] lines besides DisplayProgress and the colours
    // (normal mode unless they say otherwise).
    void startWithView(bool displayProgress, std::string_view cuttingSimu = "CuttingMode=0\r\n",
                       std::string_view general = "")
    {
        // The section is the black-background colours, then DisplayProgress, then the caller's
        // lines; `general` goes to the general settings unchanged. For example,
        // startWithView(true) ends the section with "DisplayProgress=1\r\nCuttingMode=0\r\n".
        ASSERT_TRUE(startWithCuttingSettings(std::string(kCuttingColoursOnBlack) + "DisplayProgress=" +
                                                 (displayProgress ? "1" : "0") + "\r\n" + std::string(cuttingSimu),
                                             general));
    }
};

// Integer halves pick the centre, rounding down for odd sizes: a 300 by 201 image is sampled at
// (150, 100).
QRgb centrePixel(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2); }

// Counts the pixels whose RGB differs from `colour`, scanning row by row. Alpha is masked off on
// both sides, so two pixels that differ only in alpha still count as the same.
int pixelsOtherThan(const QImage& image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // With the 0xFFFFFF mask, 0xFF102030 and 0x00102030 compare equal and add nothing to
            // the count.
            count += (image.pixel(x, y) & 0xFFFFFF) != (colour & 0xFFFFFF) ? 1 : 0;
        }
    }
    return count;
}

// Runs the whole start path through the fixture's open() and startCutting(). It then checks the
// first program entry, the view's width beside the editor, the fitted iso camera and what the
// first frames show.
TEST_F(CuttingViewTest, StartCuttingLoadsTheEditorsProgramAndShowsTheBlanksBoxIsometricAndFittedAtHalfTheWidth)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("pocket.nc", kTenLines);
    ASSERT_NE(frame, nullptr);
    CSolidCutView* view = startCutting(frame);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasContext());

    EXPECT_TRUE(view->IsSimulationActive());
    EXPECT_TRUE(view->IsSimulationLoaded());
    EXPECT_EQ(frame->ActiveView(), view);
    EXPECT_TRUE(view->hasFocus());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // One editor gives one entry. Its bounds come from the moves: X reaches 20 on "G1 X20 Y10",
    // and Y reaches down to -10 on the rapid move.
    ASSERT_EQ(view->Programs().size(), 1u);
    const zmap::ProgramEntry& entry = view->Programs()[0];
    EXPECT_EQ(entry.m_LineCount, 10u) << "text lines, not moves";
    EXPECT_FLOAT_EQ(entry.m_MaxX, 20.0f);
    EXPECT_FLOAT_EQ(entry.m_MinY, -10.0f);
    EXPECT_EQ(entry.m_Tool.name, "D12") << "the default cutting tool";
    QString path;
    // For an index in range, GetProgramInfo returns the entry's record count and writes the file
    // path through the out pointer. The next call passes null and still gets the count.
    EXPECT_EQ(view->GetProgramInfo(0, &path), static_cast<int>(entry.m_Records.items.size()));
    EXPECT_GT(view->GetProgramInfo(0, nullptr), 0);
    EXPECT_EQ(path, this->path("pocket.nc"));
    // An index past the list end gives 0, so the single-entry list reports nothing at index 1.
    EXPECT_EQ(view->GetProgramInfo(1, &path), 0);

    // The third column takes half the width.
    EXPECT_NEAR(view->width(), frame->EditorView()->width(), 8);

    // Isometric, fitted to the blank alone (no part).
    const controls::ViewState state = view->Viewport().View();
    // The reference camera is built the same way the view should have built it. It uses the same
    // client size and the default blank box (X -100..100, Y -50..50, Z -100..0), then turns to iso
    // and fits.
    controls::ViewState expected;
    expected.initialise(state.clientWidth(), state.clientHeight());
    expected.setSceneBox(-100, 100, -50, 50, -100, 0);
    expected.setStandardView(controls::StandardView::Iso);
    ASSERT_TRUE(expected.zoomToFit());
    EXPECT_FLOAT_EQ(state.zoom(), expected.zoom());
    // Each of the 16 matrix entries is compared with a tolerance of 1e-3 times max(1, |expected|).
    // An entry of 250 may then be off by 0.25, while entries near zero get an absolute 1e-3.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(state.modelView()[i], expected.modelView()[i], 1e-3f * std::max(1.0f, std::fabs(expected.modelView()[i])));
    }

    // A load leaves every layer off: the background and the axis triad.
    const QImage empty = view->grabFramebuffer();
    // Right after a load, the last paint used the stock-list mode.
    EXPECT_EQ(view->LastRenderMode(), cuttinggl::kStockList);
    // The corner pixel stands for the background colour; the centre must match it, because no
    // layer is drawn yet.
    const QRgb background = empty.pixel(2, 2);
    EXPECT_EQ(centrePixel(empty) & 0xFFFFFF, background & 0xFFFFFF);
    // Under a twentieth of the frame may differ from the background: for 300 by 200 that is fewer
    // than 3000 pixels.
    EXPECT_LT(pixelsOtherThan(empty, background), empty.width() * empty.height() / 20) << "the triad only";

    // The blank layer on: the default blank fills the view.
    view->SetShowBlank(true);
    const QImage blank = view->grabFramebuffer();
    // With the blank shown, the centre changes and more than a quarter of the frame differs from
    // the background.
    EXPECT_NE(centrePixel(blank) & 0xFFFFFF, background & 0xFFFFFF);
    EXPECT_GT(pixelsOtherThan(blank, background), blank.width() * blank.height() / 4);
    }

// One row of the expected render mode: the view's space-saving and allowance flags, the viewport's
// view-changed flag, and the mode number LastRenderMode() must report.
struct ModeCase {
    bool spaceSaving;
    bool allowance;
    bool viewChanging;
    int mode;
};

// Runs once in normal mode and once in space-saving mode, chosen by the boolean parameter.
class CuttingViewModes : public CuttingViewTest, public testing::WithParamInterface<bool> {};

TEST_P(CuttingViewModes, TheSceneIsPaintedInTheModeOfTheViewsFlags)
{
    const bool spaceSaving = GetParam();
    startWithView(false, spaceSaving ? "CuttingMode=1\r\n" : "CuttingMode=0\r\n");
    CSolidCutView* view = startCutting(open("modes.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->SpaceSaving(), spaceSaving);
    // Rows with allowance on run in both modes and expect 3, or 4 while the view changes. A row
    // without allowance runs only in its own mode: space-saving expects 1 or 2, and normal expects
    // 0 either way.
    const ModeCase cases[] = {
        {false, true, false, 3}, {false, true, true, 4}, {true, false, false, 1}, {true, false, true, 2},
        {false, false, false, 0}, {false, false, true, 0},
    };
    for (const ModeCase& c : cases) {
        // In normal mode this skips the two space-saving rows; in space-saving mode it skips the
        // two normal rows whose allowance is off.
        if (c.spaceSaving != spaceSaving && !c.allowance) {
            continue;
        }
        view->SetShowAllowance(c.allowance);
        // The flag is stored straight into the viewport's atomic before the grab, so the paint
        // that follows reads it as if a view change were under way.
        view->Viewport().GetViewChangedFlag()->store(c.viewChanging ? 1 : 0);
        view->grabFramebuffer();
        // On failure, the two flags of the row are printed after the mode.
        EXPECT_EQ(view->LastRenderMode(), c.mode) << c.allowance << c.viewChanging;
    }
}

// testing::Bool() gives the two runs, false then true.
INSTANTIATE_TEST_SUITE_P(SpaceSaving, CuttingViewModes, testing::Bool());

// A load that gives nothing to cut: the view still ends loaded and active with an empty
// list, says nothing itself and leaves the main window enabled.
TEST_F(CuttingViewTest, CancelInTheProgressDialogLeavesALoadedActiveViewWithNoProgramAndNoMessage)
{
    // DisplayProgress=1 makes the load show a progress dialog for CancelProgressOnShow to cancel.
    // 400000 generated lines keep the load running while that dialog is up.
    startWithView(true);
    std::string text;
    for (int i = 0; i < 400000; ++i) {
        // Each line moves to X between 0 and 99: with i = 123 the line is "G1 X23 Y1 F100".
        text += "G1 X" + std::to_string(i % 100) + " Y1 F100\r\n";
    }
    quorel::CChildFrame* frame = open("long.nc", text);
    ASSERT_NE(frame, nullptr);
    bool cancelled = false;
    CSolidCutView* view = nullptr;
    {
        // The canceller lives only for this block, so it acts on the progress dialog of this one
        // start. Its result is read before it is destroyed.
        const testsupport::CancelProgressOnShow canceller;
        view = startCutting(frame);
        cancelled = canceller.Cancelled();
    }
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(view->IsSimulationActive());
    EXPECT_TRUE(view->IsSimulationLoaded());
    EXPECT_TRUE(view->Programs().empty());
    // Cancelling drops the programs but keeps the model the load created.
    EXPECT_NE(view->Model(), nullptr);
    EXPECT_TRUE(app().MainFrame()->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(CuttingViewTest, AnEmptyEditorLeavesALoadedActiveViewWithNoProgram)
{
    startWithView(false);
    // An empty file still reaches a loaded, active view; GetProgramInfo on index 0 then gives 0,
    // as it does for any index past the end.
    CSolidCutView* view = startCutting(open("empty.nc", ""));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsSimulationActive());
    EXPECT_TRUE(view->IsSimulationLoaded());
    EXPECT_TRUE(view->Programs().empty());
    EXPECT_EQ(view->GetProgramInfo(0, nullptr), 0);
    EXPECT_TRUE(app().MainFrame()->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

// The application's services without an interpreter.
class NoInterpreter : public quorel::IAppServices {
public:
    // Passes every settings getter through to the wrapped services and reports no interpreter. The
    // wrapped object is held by reference, so it has to outlive this one, as app() does in the
    // test below.
    explicit NoInterpreter(quorel::IAppServices& app) : m_app(app) {}
    settings::GeneralSettings& General() override { return m_app.General(); }
    settings::EditorSettings& Editor() override { return m_app.Editor(); }
    settings::SimulatorSettings& Simulator() override { return m_app.Simulator(); }
    settings::MonitorSettings& Monitor() override { return m_app.Monitor(); }
    settings::PathSettings& Paths() override { return m_app.Paths(); }
    settings::CuttingSettings& Cutting() override { return m_app.Cutting(); }
    nc::CNcInterpreter* Interpreter() const override { return nullptr; }

private:
    quorel::IAppServices& m_app;
};

TEST_F(CuttingViewTest, WithoutAnInterpreterTheLoadEndsLoadedAndActiveWithNoProgram)
{
    startWithView(false);
    ASSERT_NE(open("a.nc", kTenLines), nullptr);
    quorel::CQuorelDoc& document = *activeDocument();
    NoInterpreter services(app());
    const quorel::CommandGroups<CSolidCutView> groups;
    // The view is built by hand here, not through the start command, so these services can go in.
    // The reader factory captures the document by reference and reads its program text each time
    // it is called.
    CSolidCutView view({services, *app().MainFrame(),
                        [&document]() -> std::unique_ptr<nc::ProgramLines> {
                            return std::make_unique<editor::ProgramTextReader>(document.ProgramText());
                        },
                        {}, nullptr, &document.ToolList(), {}, groups, {}});
    view.resize(300, 200);
    view.show();
    // The view must be exposed before PostLoad so that it has its GL context when the load needs
    // one.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, testsupport::kHangBoundMs));
    view.PostLoad();
    // The checks follow settle(), which lets the load begun by PostLoad finish on the event loop.
    settle();
    EXPECT_TRUE(view.IsSimulationActive());
    EXPECT_TRUE(view.IsSimulationLoaded());
    EXPECT_TRUE(view.Programs().empty());
    EXPECT_TRUE(app().MainFrame()->isEnabled());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // Ended explicitly, so the model is freed before the stack-allocated view is destroyed.
    view.EndCutting();
}

// Puts each piece of end state in place first: records held, a redraw due from a wheel step, the
// status bar's progress visible and the cutting frame registered. It then checks that 结束 clears
// all of them.
TEST_F(CuttingViewTest, EndCuttingFreesTheRecordsTheModelAndTheTimerAndHidesTheStatusProgress)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("end.nc", kTenLines);
    CSolidCutView* view = startCutting(frame);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Programs().size(), 1u);
    // A weak_ptr watches the records without keeping them alive, so expired() later proves the
    // view let them go.
    const std::weak_ptr<const nc::PathResults> records = view->Programs()[0].m_RecordsOwner;
    ASSERT_FALSE(records.expired());
    // One wheel notch (angle delta 120) at view point (50, 50). With no cut running, it leaves a
    // redraw due.
    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    ASSERT_TRUE(view->RedrawDue());
    // Shown by hand so that ending the cut has to hide it again.
    app().MainFrame()->StatusProgress()->show();
    ASSERT_NE(app().MainFrame()->GetCuttingFrame(nullptr), nullptr);

    ASSERT_TRUE(run(cmd::EndCutting));
    settle();
    EXPECT_TRUE(records.expired());
    EXPECT_EQ(view->Model(), nullptr);
    EXPECT_EQ(view->Scene(), nullptr);
    EXPECT_FALSE(view->RedrawDue());
    EXPECT_FALSE(view->IsSimulationActive());
    EXPECT_FALSE(view->IsSimulationLoaded());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(app().MainFrame()->StatusProgress()->isVisible());
    EXPECT_EQ(app().MainFrame()->GetCuttingFrame(nullptr), nullptr);
}

// 切削仿真 开始 and 结束, then 程序模拟 开始, and the other way round: the simulation
// started second still comes up beside the editor at half the window, its picture as wide
// as the view with something drawn in it. Set QUOREL_SCREENSHOT to a file name to keep the
// window of the tool-path simulation that follows the cutting one.
TEST_F(CuttingViewTest, EitherSimulationStartedAfterTheOtherEndedHasHalfTheWindowAndDraws)
{
    startWithView(false);
    // Each order gets its own window. The inner loop starts and ends the first simulation, then
    // starts and ends the second in the same window.
    for (const bool cuttingFirst : {true, false}) {
        quorel::CChildFrame* frame = open(cuttingFirst ? "cut-first.nc" : "path-first.nc", kTenLines);
        ASSERT_NE(frame, nullptr);
        for (const bool cutting : {cuttingFirst, !cuttingFirst}) {
            const std::string what = std::string(cutting ? "cutting" : "tool path") +
                                     (cutting == cuttingFirst ? " first" : " second");
            ASSERT_TRUE(run(cutting ? cmd::StartCutting : cmd::StartSimulation)) << what;
            QOpenGLWidget* view = cutting ? dynamic_cast<QOpenGLWidget*>(frame->CuttingView())
                                          : dynamic_cast<QOpenGLWidget*>(frame->ToolpathView());
            ASSERT_NE(view, nullptr) << what;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs)) << what;
            settle();
            const quorel::CHideSplitterWnd& splitter = frame->Splitter();
            // Half of the splitter without its handle: a 1000-pixel splitter with a 6-pixel handle
            // gives 497, and both columns must lie within one handle width of it.
            const int half = (splitter.width() - splitter.handleWidth()) / 2;
            EXPECT_GT(half, 200) << what;
            EXPECT_NEAR(view->width(), half, splitter.handleWidth()) << what;
            EXPECT_NEAR(frame->EditorView()->width(), half, splitter.handleWidth()) << what;
            const QImage picture = view->grabFramebuffer();
            // grabFramebuffer is in device pixels, so the view's logical width is scaled by the
            // ratio and rounded before comparing.
            EXPECT_EQ(picture.width(), qRound(view->width() * view->devicePixelRatioF())) << what;
            EXPECT_GT(pixelsOtherThan(picture, picture.pixel(2, 2)), 0) << what << ": nothing drawn";
            // Only the tool-path run that follows the cutting one is saved, and only when the
            // variable names a file.
            if (const QByteArray shot = qgetenv("QUOREL_SCREENSHOT"); !shot.isEmpty() && cuttingFirst && !cutting) {
                app().MainFrame()->grab().save(QString::fromLocal8Bit(shot));
            }
            ASSERT_TRUE(run(cutting ? cmd::EndCutting : cmd::EndSimulation)) << what;
            settle();
            EXPECT_TRUE(view->isHidden()) << what;
        }
    }
}

TEST_F(CuttingViewTest, EndCuttingIsRefusedWhileTheStockListIsBuilt)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("busy.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    cutAll(*view);
    // Starting a rebuild of the stock list after the cut keeps the model busy until its pieces are
    // compiled.
    view->Scene()->RebuildStockList(false);
    ASSERT_TRUE(view->IsModelBusy());
    // The command's result is not checked; the refusal shows in the view staying active with its
    // model.
    run(cmd::EndCutting);
    EXPECT_TRUE(view->IsSimulationActive());
    EXPECT_NE(view->Model(), nullptr);
    // The list's pieces are compiled frame by frame, also while the frames show the
    // allowance map; then the end goes through.
    view->SetShowAllowance(true);
    // Each grab is one paint, which compiles more pieces of the list. 1000 paints bound the wait
    // if the build never finishes.
    for (int i = 0; i < 1000 && view->IsModelBusy(); ++i) {
        view->grabFramebuffer();
    }
    ASSERT_FALSE(view->IsModelBusy());
    // Once idle, the same command ends the simulation and frees the model.
    ASSERT_TRUE(run(cmd::EndCutting));
    EXPECT_FALSE(view->IsSimulationActive());
    EXPECT_EQ(view->Model(), nullptr);
}

TEST_F(CuttingViewTest, ClosingTheWindowEndsALoadedSimulation)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("close.nc", kTenLines);
    CSolidCutView* view = startCutting(frame);
    ASSERT_NE(view, nullptr);
    cutAll(*view);
    // Showing the cut stock and painting once creates GL lists in the view's context, so closing
    // has to free them while that context still exists.
    view->SetShowCutStock(true);
    view->grabFramebuffer();  // the stock's lists made in the view's context
    const std::weak_ptr<const nc::PathResults> records = view->Programs()[0].m_RecordsOwner;
    // The QPointer turns null when the view is deleted, which lets the test tell ending from
    // destruction.
    const QPointer<CSolidCutView> alive(view);
    ASSERT_NE(app().MainFrame()->GetCuttingFrame(nullptr), nullptr);

    ASSERT_TRUE(frame->close());
    // Ended by the closing itself, before the window and its views go.
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(view->IsSimulationActive());
    EXPECT_EQ(view->Model(), nullptr);
    EXPECT_TRUE(records.expired());
    settle();
    // Deferred deletes run only when flushed, so the closed window and its views are deleted here,
    // not by settle().
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(records.expired());
    EXPECT_EQ(app().MainFrame()->GetCuttingFrame(nullptr), nullptr);
    // Another window can start a simulation without being asked to end this one.
    CSolidCutView* next = startCutting(open("next.nc", kTenLines));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsSimulationActive());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(CuttingViewTest, WhileACutRunsTheWheelMovesAndReleasesAreIgnoredAndPressesStillReachTheViewport)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("mouse.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    // Calling the slot directly puts the view in its cutting state without a worker.
    view->cutStarted();  // as the cut's worker reports it
    settle();
    ASSERT_TRUE(view->IsCutting());
    const controls::ViewState before = view->Viewport().View();

    QWheelEvent wheel(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    // The wheel step is dropped while cutting, so no redraw is scheduled.
    EXPECT_FALSE(view->RedrawDue());
    // Rotate mode makes the next left press start a mouse mode on the viewport.
    view->Viewport().SetRotateMode();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_TRUE(view->Viewport().IsMouseModeActive());
    QTest::mouseMove(view, QPoint(90, 70));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(90, 70));
    // Both the move and the release arrive while cutting; the unchanged zoom and matrix show
    // neither turned the view.
    EXPECT_EQ(view->Viewport().View().zoom(), before.zoom());
    EXPECT_EQ(view->Viewport().View().modelView(), before.modelView());

    // The press went through: once the cut is over, a move turns the view from it, the
    // release having been ignored.
    view->cutFinished(0);
    settle();
    ASSERT_FALSE(view->IsCutting());
    ASSERT_TRUE(view->Viewport().IsMouseModeActive());
    // A move with no button held still rotates, because the press started the mode and the dropped
    // release never ended it.
    QMouseEvent move(QEvent::MouseMove, QPointF(60, 40), view->mapToGlobal(QPointF(60, 40)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    EXPECT_NE(view->Viewport().View().modelView(), before.modelView());
}

TEST_F(CuttingViewTest, ResetCutDoesNothingBeforeACutAndAfterOneShowsTheBlankAlone)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("reset.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    view->SetShowCutStock(true);
    view->SetShowAllowance(true);
    // Resetting with nothing cut leaves the cut-model flag set, and the allowance is not shown.
    ASSERT_FALSE(view->HasCutResult());
    view->ResetCut();
    EXPECT_TRUE(view->ShowsCutModel()) << "nothing cut: nothing reset";
    EXPECT_FALSE(view->IsAllowanceShown());

    cutAll(*view);
    ASSERT_TRUE(view->HasCutResult());
    // After a full cut the model has a grid; a reset must free it and return to the blank layer
    // alone.
    ASSERT_TRUE(view->Model()->hasGrid());
    view->SetShowPart(true);
    view->ResetCut();
    EXPECT_TRUE(view->ShowsStock());
    EXPECT_FALSE(view->ShowsCutModel());
    EXPECT_FALSE(view->ShowsPart());
    EXPECT_FALSE(view->HasCutResult());
    EXPECT_FALSE(view->Model()->hasGrid());
    EXPECT_TRUE(view->Scene()->BlankShown());
    EXPECT_FALSE(view->Scene()->CutStockShown());
    EXPECT_FALSE(view->Scene()->PartShown());
}

TEST_F(CuttingViewTest, ApplyPartModelTakesThePartsBoxIntoTheSceneAndMakesItsList)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("part.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    view->ApplyPartModel();
    // With no triangles the part box stays the empty box.
    EXPECT_EQ(view->GetPartBox(), cutting::EmptyPartBox()) << "a part without triangles changes nothing";

    QLTriangles* part = activeDocument()->GetPartTriangles();
    // The part box holds max then min for each axis. These corners span X -150..30, Y -20..40 and
    // Z -5..25, which gives {30, -150, 40, -20, 25, -5}.
    const float a[3] = {-150, -20, 0}, b[3] = {30, -20, 25}, c[3] = {30, 40, -5};
    ASSERT_TRUE(part->AddTriangle(a, b, c));
    view->ApplyPartModel();
    EXPECT_EQ(view->GetPartBox(), (cutting::PartBox{30, -150, 40, -20, 25, -5}));
    // The scene box is the union with the default blank (X -100..100, Y -50..50, Z -100..0): X
    // reaches 100 and -150, Y 50 and -50, Z 25 and -100.
    EXPECT_EQ(view->GetSceneBox(), (cutting::PartBox{100, -150, 50, -50, 25, -100}));
    view->SetShowPart(true);
    view->grabFramebuffer();
    // Painting with the part shown compiles its list, so the list name is no longer 0.
    EXPECT_NE(view->Scene()->PartList(), 0u);
}

// Runs with Unit=1 and Unit=0 to compare the metric and inch default tools.
class DefaultCuttingTool : public CuttingViewTest, public testing::WithParamInterface<bool> {};

TEST_P(DefaultCuttingTool, WithoutOneStoredItIsTheUnitsFlatEndMill)
{
    const bool metric = GetParam();
    // The unit goes in the general section; the cutting section keeps normal mode.
    startWithView(false, "CuttingMode=0\r\n", metric ? "Unit=1\r\n" : "Unit=0\r\n");
    const tools::ToolRecord& tool = app().DefaultCuttingTool();
    EXPECT_EQ(tool.name, metric ? "D12" : "D3/4");
    EXPECT_EQ(tool.number, "1");
    EXPECT_EQ(tool.kind, 0);
    EXPECT_EQ(tool.toolDims[0], metric ? "12" : "0.75");
    EXPECT_EQ(tool.toolDims[3], metric ? "80" : "3");
    EXPECT_EQ(tool.display, 1);
    EXPECT_EQ(tool.colour, 0xFFBE00u);
}

INSTANTIATE_TEST_SUITE_P(Unit, DefaultCuttingTool, testing::Bool());

TEST_F(CuttingViewTest, AViewInInchesStartsWithTheInchStockBox)
{
    startWithView(false, "CuttingMode=0\r\n", "Unit=0\r\n");
    // Inch units give a blank of X -4..4, Y -2..2 and Z 0..-4. The third stock text holds the 8
    // wide X side, written "8.", and the loaded program gets the inch default tool.
    CSolidCutView* view = startCutting(open("inch.nc", "G0 X1 Y1 Z1\r\nG1 X2 F10\r\n"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetBlankBox(), (cutting::BlankBox{-4, 4, -2, 2, 0, -4}));
    EXPECT_EQ(view->Settings().stockBoxSetting.texts[3], "8.");
    EXPECT_EQ(view->Programs().at(0).m_Tool.name, "D3/4");
}

// 毛胚模型 (33006), 零件模型 (33003) and 切削模型 (33002): each shows or hides its layer and
// is checked while the layer shows.
struct LayerCase {
    // A command id paired with the view member that reports whether its layer shows, called
    // through the member pointer.
    int id;
    bool (CSolidCutView::*shows)() const;
};

TEST_F(CuttingViewTest, TheLayerCommandsToggleTheirLayerCheckedWhileShownAndTheBlankAppearsAndGoes)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("layers.nc", kTenLines);
    ASSERT_NE(frame, nullptr);
    const LayerCase cases[] = {
        {cmd::ShowBlank, &CSolidCutView::ShowsStock},
        {cmd::ShowPart, &CSolidCutView::ShowsPart},
        {cmd::ShowCutModel, &CSolidCutView::ShowsCutModel},
    };
    for (const LayerCase& c : cases) {
        // Before a simulation is loaded, each layer command is refused, so run() returns false.
        EXPECT_FALSE(run(c.id)) << c.id << ": no loaded simulation";
    }
    CSolidCutView* view = startCutting(frame);
    ASSERT_NE(view, nullptr);
    // The part and the cut stock need a part and a cut to show.
    const float a[3] = {-50, -20, -10}, b[3] = {30, -20, -10}, c3[3] = {30, 40, -10};
    ASSERT_TRUE(activeDocument()->GetPartTriangles()->AddTriangle(a, b, c3));
    cutAll(*view);
    for (const LayerCase& c : cases) {
        QAction* action = table().action(c.id);
        ASSERT_NE(action, nullptr) << c.id;
        table().updateStates();
        EXPECT_FALSE(action->isChecked()) << c.id << ": a load shows no layer";
        // Each command is run twice: the first run shows the layer and checks its action, the
        // second hides it and clears the check.
        for (const bool shown : {true, false}) {
            ASSERT_TRUE(run(c.id)) << c.id;
            EXPECT_EQ((view->*c.shows)(), shown) << c.id;
            table().updateStates();
            EXPECT_TRUE(action->isCheckable()) << c.id;
            EXPECT_EQ(action->isChecked(), shown) << c.id;
        }
    }

    const QImage empty = view->grabFramebuffer();
    const QRgb background = empty.pixel(2, 2);
    ASSERT_EQ(centrePixel(empty) & 0xFFFFFF, background & 0xFFFFFF);
    // ShowBlank toggles, so the first run shows the blank and the second hides it again.
    ASSERT_TRUE(run(cmd::ShowBlank));
    const QImage blank = view->grabFramebuffer();
    EXPECT_NE(centrePixel(blank) & 0xFFFFFF, background & 0xFFFFFF) << "the blank fills the fitted view";
    EXPECT_GT(pixelsOtherThan(blank, background), blank.width() * blank.height() / 4);
    ASSERT_TRUE(run(cmd::ShowBlank));
    const QImage hidden = view->grabFramebuffer();
    EXPECT_EQ(centrePixel(hidden) & 0xFFFFFF, background & 0xFFFFFF) << "hidden again";
    EXPECT_LT(pixelsOtherThan(hidden, background), hidden.width() * hidden.height() / 20) << "the triad only";
}

// 零件模型 without a part and 切削模型 before a cut say why and show nothing.
struct LayerRefusal {
    // A layer command, the one message it must show when refused, and the view member that has to
    // stay false.
    int id;
    const char* message;
    bool (CSolidCutView::*shows)() const;
};

TEST_F(CuttingViewTest, ThePartAndCutStockLayersRefuseWithoutAPartOrACut)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("refused.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    const LayerRefusal cases[] = {
        {cmd::ShowPart, "请先导入零件", &CSolidCutView::ShowsPart},
        {cmd::ShowCutModel, "没有切削模型", &CSolidCutView::ShowsCutModel},
    };
    for (const LayerRefusal& c : cases) {
        messages.clear();
        // A refused layer command still counts as handled: run() returns true and the reason
        // arrives as a message.
        ASSERT_TRUE(run(c.id)) << c.id;
        EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)}) << c.id;
        EXPECT_FALSE((view->*c.shows)()) << c.id;
    }
    // After a cut reset the grid is gone again.
    cutAll(*view);
    ASSERT_TRUE(run(cmd::ShowCutModel));
    EXPECT_TRUE(view->ShowsCutModel());
    // ResetCut frees the grid, so a second 切削模型 is refused with the same message as before any
    // cut.
    view->ResetCut();
    messages.clear();
    ASSERT_TRUE(run(cmd::ShowCutModel));
    EXPECT_EQ(messages, QStringList{QStringLiteral("没有切削模型")});
}

// 立方体 (32992) and 由零件包围盒 (33007): the dialog's box becomes the blank, after the
// reset question once something was cut.
struct StockCommandsTest : CuttingViewTest {
    // Answers the next stock box dialog with the entries typed over the six fields.
    static void answerStockBox(std::array<const char*, 6> texts)
    {
        // Registers a one-shot answer for the next stock box dialog. It types each text into the
        // field of the same index, then presses OK; the array is captured by value, so the texts
        // outlive the call.
        testsupport::answerNextModal<cutting::dialogs::CStockBoxDlg>([texts](cutting::dialogs::CStockBoxDlg& dialog) {
            for (int field = 0; field < cutting::dialogs::kStockFieldCount; ++field) {
                dialog.Field(cutting::dialogs::StockBoxField(field))->setText(QString::fromUtf8(texts[field]));
            }
            dialog.OkButton()->click();
        });
    }
    QList<QMessageBox::Icon> icons;
    // Records the text and icon of every message. A question offering Yes gets the fixture's
    // current `answer`; any other box gets Ok.
    platform::ui::ScopedMessageInterceptor iconRecorder{[this](const platform::ui::MessageRequest& request) {
        messages << request.text;
        icons << request.icon;
        return request.standardButtons.testFlag(QMessageBox::Yes) ? answer : int(QMessageBox::Ok);
    }};
};

TEST_F(StockCommandsTest, StockCubeSetsTheBlankAndAfterACutAsksBeforeResettingIt)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("stock.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    messages.clear();
    icons.clear();

    // From origin 0, lengths 60, 40 and 30 give a blank centred in X and Y with its top at Z 0.
    // "30.000" is stored back as "30.".
    answerStockBox({"0", "0", "0", "60", "40", "30.000"});
    ASSERT_TRUE(run(cmd::StockCube));
    EXPECT_TRUE(messages.isEmpty()) << "nothing cut: no question";
    EXPECT_EQ(view->GetBlankBox(), (cutting::BlankBox{-30.0f, 30.0f, -20.0f, 20.0f, 0.0f, -30.0f}));
    EXPECT_EQ(view->Settings().stockBoxSetting.texts[5], "30.");

    cutAll(*view);
    ASSERT_TRUE(view->HasCutResult());
    // Answering No to the reset question leaves the blank, the stored entries and the cut result
    // as they were.
    answer = QMessageBox::No;
    answerStockBox({"0", "0", "0", "80", "40", "30"});
    ASSERT_TRUE(run(cmd::StockCube));
    EXPECT_EQ(messages, QStringList{"此操作将重置先前的切削，你确定要继续吗?"});
    EXPECT_EQ(icons, QList<QMessageBox::Icon>{QMessageBox::Question});
    EXPECT_EQ(view->GetBlankBox(), (cutting::BlankBox{-30.0f, 30.0f, -20.0f, 20.0f, 0.0f, -30.0f}));
    EXPECT_EQ(view->Settings().stockBoxSetting.texts[3], "60.") << "No keeps the earlier entries";
    EXPECT_TRUE(view->HasCutResult());

    messages.clear();
    answer = QMessageBox::Yes;
    answerStockBox({"0", "0", "0", "80", "40", "30"});
    ASSERT_TRUE(run(cmd::StockCube));
    // Yes brings only the question again, then applies 80 by 40 by 30 and resets the cut.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(view->GetBlankBox(), (cutting::BlankBox{-40.0f, 40.0f, -20.0f, 20.0f, 0.0f, -30.0f}));
    EXPECT_FALSE(view->HasCutResult()) << "Yes resets the cut";
}

TEST_F(StockCommandsTest, ABlankNoThickerThanTwoCuttingTolerancesIsNamedAndApplied)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("thin.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    messages.clear();
    icons.clear();
    const float tolerance = view->Settings().cutTolerance;
    ASSERT_GT(tolerance, 0.0f);
    // std::to_string writes six decimals, so a tolerance of 0.1 gives the height text "0.200000".
    const std::string height = std::to_string(2.0f * tolerance);
    answerStockBox({"0", "0", "0", "60", "40", height.c_str()});
    ASSERT_TRUE(run(cmd::StockCube));
    EXPECT_EQ(messages, QStringList{"毛坯尺寸太小"});
    EXPECT_EQ(icons, QList<QMessageBox::Icon>{QMessageBox::Warning});
    // The warning is shown, and the blank is still applied with exactly twice the tolerance as its
    // thickness, computed as top minus bottom.
    EXPECT_FLOAT_EQ(view->GetBlankBox()[4] - view->GetBlankBox()[5], 2.0f * tolerance);
}

TEST_F(StockCommandsTest, StockFromPartWithoutAPartAsksForOne)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("nopart.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    messages.clear();
    icons.clear();
    // The blank is captured first, so a critical message alone shows the command changed nothing.
    const cutting::BlankBox before = view->GetBlankBox();
    ASSERT_TRUE(run(cmd::StockFromPart));
    EXPECT_EQ(messages, QStringList{"请先导入零件"});
    EXPECT_EQ(icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
    EXPECT_EQ(view->GetBlankBox(), before);
}

}  // namespace
}  // namespace doctest

namespace doctest {
namespace {

using cutting::dialogs::CProgramManagerDlg;

// 程序管理器 as the user reaches it: owned by the frame, the view's list in the dialog, 取消
// keeping it, 确定 with an added program making the dialog's list the view's, and after a
// cut the question before the cut is reset.
TEST_F(CuttingViewTest, ProgramManagerOkMakesItsListTheViewsAndAfterACutResetsTheCut)
{
    startWithView(false);
    CSolidCutView* view = startCutting(open("first.nc", kTenLines));
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->Programs().size(), 1u);
    // The first program's records are watched weakly to check that later lists reuse them or free
    // them.
    const std::weak_ptr<const nc::PathResults> first = view->Programs()[0].m_RecordsOwner;
    const QString second = file("second.nc", kTenLines);

    int shownRows = -1;
    const QWidget* owner = nullptr;
    // The first dialog adds a file, then cancels. It also records how many rows it opened with and
    // which widget owns it.
    testsupport::answerNextModal<CProgramManagerDlg>([&](CProgramManagerDlg& dialog) {
        shownRows = dialog.List()->topLevelItemCount();
        owner = dialog.parentWidget();
        dialog.AddProgramFile(second);
        // Adding a file runs in the background; the test waits up to the hang bound for IsAdding()
        // to clear before pressing a button.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsAdding(); }, testsupport::kHangBound.count()));
        dialog.CancelButton()->click();
    });
    ASSERT_TRUE(run(cmd::ProgramManager));
    EXPECT_EQ(shownRows, 1);
    // The dialog's parent is the view's top-level window.
    EXPECT_EQ(owner, view->window());
    ASSERT_EQ(view->Programs().size(), 1u);

    testsupport::answerNextModal<CProgramManagerDlg>([&](CProgramManagerDlg& dialog) {
        dialog.AddProgramFile(second);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.IsAdding(); }, testsupport::kHangBound.count()));
        dialog.OkButton()->click();
    });
    ASSERT_TRUE(run(cmd::ProgramManager));
    ASSERT_EQ(view->Programs().size(), 2u);
    // The kept entry shares its records object with the first load, so OK does not reload programs
    // already in the list.
    EXPECT_EQ(view->Programs()[0].m_RecordsOwner, first.lock());
    EXPECT_EQ(view->Programs()[1].m_LineCount, 10u);
    // The entry stores its path in GBK, so it is converted back before comparing with the file's
    // name.
    EXPECT_EQ(platform::fromGbk(view->Programs()[1].m_Path), second);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // After a cut: 确定 asks first; the first program deleted and the list taken, the cut
    // is reset and the first program's records go with the view's old list.
    cutAll(*view);
    ASSERT_TRUE(view->HasCutResult());
    // Clicking the centre of row 0 selects the first program before Delete. Both questions are
    // then answered through the fixture's interceptor.
    testsupport::answerNextModal<CProgramManagerDlg>([&](CProgramManagerDlg& dialog) {
        const QPoint row0 = dialog.List()->visualRect(dialog.List()->model()->index(0, 0)).center();
        QTest::mouseClick(dialog.List()->viewport(), Qt::LeftButton, {}, row0);
        dialog.DeleteButton()->click();
        dialog.OkButton()->click();
    });
    ASSERT_TRUE(run(cmd::ProgramManager));
    EXPECT_EQ(messages, (QStringList{QStringLiteral("你确定要删除此程序吗?"),
                                     QStringLiteral("此操作将重置先前的切削，你确定要继续吗?")}));
    ASSERT_EQ(view->Programs().size(), 1u);
    EXPECT_EQ(platform::fromGbk(view->Programs()[0].m_Path), second);
    EXPECT_FALSE(view->HasCutResult());
    // The old list is dropped once the dialog's list is taken, which frees the first program's
    // records.
    EXPECT_TRUE(first.expired());
}

// Time stands still, so every batch of the cut pauses before it asks for its frame, and each
// pause lasts until the frame the last batch asked for is painted: the frames seen do not
// depend on how fast this machine cuts.
class FramePacedClock final : public zmap::IPacingClock {
public:
    // Holds a reference to the counter the paint hook raises, so the atomic must outlive the
    // clock; the test keeps both on one stack frame.
    explicit FramePacedClock(const std::atomic<int>& frames) : m_frames(frames) {}
    std::int64_t nowMs() override { return 0; }
    // Pause k (counting from 0) waits until k frames are painted: the first returns at once, the
    // third waits for the second frame. The duration passed in is ignored.
    void sleepMs(std::int64_t) override
    {
        const auto giveUp = std::chrono::steady_clock::now() + testsupport::kHangBound;
        // Once one wait has timed out, m_hung stays set and no later pause waits, so a view that
        // stops painting cannot stall the cut.
        while (!m_hung && m_frames.load() < m_pauses) {
            m_hung = std::chrono::steady_clock::now() > giveUp;  // no frame comes: cut on
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++m_pauses;
    }

private:
    const std::atomic<int>& m_frames;
    // Counts the pauses so far, which is the number of frames the next pause needs.
    int m_pauses = 0;
    bool m_hung = false;
};

TEST_F(CuttingViewTest, ACutOnAWorkerIsShownByIncrementalFramesWithTheToolOverThem)
{
    startWithView(false);
    // A zigzag pocket: every move a frame at refresh interval 1.
    std::string text = "%\r\nO0002\r\nG90 G17\r\nG0 X-20 Y-10 Z5\r\nG1 Z-2 F300\r\n";
    // 21 passes alternate between X20 and X-20 while Y steps from -10 to 10, each a cutting move.
    for (int i = 0; i <= 20; ++i) {
        text += std::string(i % 2 == 0 ? "G1 X20" : "G1 X-20") + " Y" + std::to_string(i - 10) + "\r\n";
    }
    text += "M30\r\n%\r\n";
    CSolidCutView* view = startCutting(open("frames.nc", text));
    ASSERT_NE(view, nullptr);
    view->SetShowBlank(false);
    view->SetShowCutStock(true);
    std::vector<cuttinggl::FrameKind> kinds;
    std::vector<QImage> frames;
    std::atomic<int> framesPainted{0};
    // Records only frames painted while the view cuts with tiles. Each one is read back from the
    // current framebuffer and flipped, because GL rows start at the bottom.
    view->SetPaintHook([&] {
        if (!view->IsCutting() || !view->Scene()->RunningWithTiles()) {
            return;
        }
        kinds.push_back(view->Scene()->Renderer().LastFrame());
        QImage image(view->width(), view->height(), QImage::Format_RGBA8888);
        glReadPixels(0, 0, view->width(), view->height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
        frames.push_back(image.mirrored());
        // Raising the counter releases the worker's next pause on the pacing clock.
        ++framesPainted;
    });
    FramePacedClock clock(framesPainted);
    // The pacing clock is set before PrepareCut and Cut and restored to the steady clock
    // afterwards.
    view->Model()->SetPacingClock(clock);
    zmap::CutSettings settings;
    settings.programs = &view->Programs();
    settings.toolList = view->Services().toolList;
    settings.cuttingTolerance = 0.25f;
    settings.modelTolerance = 0.01f;
    settings.refreshInterval = 1;
    ASSERT_TRUE(view->Model()->PrepareCut(settings));
    std::atomic<bool> done{false};
    {
        platform::NullProgress progress;
        // The std::jthread joins when the block ends, so the view is not touched after it until
        // Cut has returned.
        std::jthread worker([&] {
            view->Model()->Cut(progress);
            done = true;
        });
        // A hang is a cut that stops painting for the hang bound: frame by frame, the whole
        // cut may take longer than that on a loaded machine under a sanitizer.
        int lastFrames = framesPainted.load();
        auto lastFrameAt = std::chrono::steady_clock::now();
        // Keeps processing events, and so paints, until the worker is done and the view has also
        // left its cutting state.
        while (!done.load() || view->IsCutting()) {
            if (framesPainted.load() != lastFrames) {
                lastFrames = framesPainted.load();
                lastFrameAt = std::chrono::steady_clock::now();
            }
            // A failure is raised only when no new frame arrives within the hang bound.
            ASSERT_LT(std::chrono::steady_clock::now() - lastFrameAt, testsupport::kHangBound) << "no frame comes";
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    view->SetPaintHook({});
    view->Model()->SetPacingClock(zmap::steadyPacingClock());
    // At least three recorded frames, at least one incremental, and a last frame that differs from
    // the first.
    ASSERT_GE(frames.size(), 3u);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), cuttinggl::FrameKind::Incremental), kinds.end());
    EXPECT_NE(frames.front(), frames.back());  // the pocket and the tool moved on
    // Released at the first paint after the cut, where the view's context is current.
    view->grabFramebuffer();  // a paint now: repaint() may only schedule one
    EXPECT_FALSE(view->Scene()->Renderer().HasTiles());
    ASSERT_NO_FATAL_FAILURE(expectCutEndLeavesOtherContextCurrent(*view));
    // When set, the variable names a file for the middle recorded frame.
    if (const char* shot = std::getenv("QUOREL_CUT_FRAME_SHOT")) {
        frames[frames.size() / 2].save(QString::fromLocal8Bit(shot));
    }
}

}  // namespace
}  // namespace doctest
