// The tool-path view's pick modes in the program window, on the X display with QTest's
// mouse and keys and the frame's pixels read back: "选取刀轨定位程序" lights up the move
// under the cursor and makes a clicked move current with its line selected in the editor;
// "选取程序定位刀轨" makes the move of a clicked editor line current; a repaint ends
// either mode; a run refuses both. Set QUOREL_SCREENSHOT to a file name prefix to keep
// the frames the hover and the pick showed.
#include "toolpath_run_fixture.h"

#include "controls/gl/view_state.h"
#include "docview/simulation_messages.h"
#include "toolpath/ui/pick_cursors.h"

#include <string>

namespace doctest {
namespace {

// Two-pixel lines, no axes, black ground, the pre-selection colour white.
constexpr std::string_view kSimulatorIni =
    "[Setting]\r\ncolG0=FF000000FF\r\ncolG1=00FF0000FF\r\ncolG2=0080FF007F\r\ncolG3=FF00FF00FE\r\n"
    "colOther=FFFF0000FE\r\ncolPreSel=FFFFFF00FD\r\ncolBG=0000000000\r\ncolPart=C0C0C00040\r\n"
    "bDisplayCoordinate=0\r\nbShortcutMenu=0\r\nbDisplayProgress=0\r\nLineWidth=1\r\nSizeOfPickingBox=3\r\n";

// Five rows 20 apart, each a feed of 100 and joined by feeds of 20. The first line's rapid
// goes nowhere, so move i is line i + 1; M30 (line 10) has no move.
constexpr std::string_view kRows =
    "G90 G17 G0 X0 Y0 Z0\r\nG1 X100 F100\r\nG1 Y20\r\nG1 X0\r\nG1 Y40\r\nG1 X100\r\nG1 Y60\r\nG1 X0\r\n"
    "G1 Y80\r\nG1 X100\r\nM30\r\n";
constexpr std::uint32_t kMoves = 9;
constexpr int kLineWithoutMove = 0;

// Loads kRows or another program into a view set up for pixel checks, then drives the pick modes
// with sent hovers, clicks and editor clicks. The helpers map model points to client pixels in the
// top view that load sets.
struct ToolpathPickModesTest : ToolpathRunsTest {
    SimuView* load(bool previewSelection = true, std::string_view program = kRows, std::uint32_t moves = kMoves)
    {
        // The settings file is written before the start, with bPreviewSelection added as its last
        // line; the hover tests depend on it being 1.
        appFolder.write("Config/Simulator.ini",
                        std::string(kSimulatorIni) + "bPreviewSelection=" + (previewSelection ? "1" : "0") + "\r\n");
        startWithView();
        SimuView* view = simulate("rows.nc", program);
        if (view == nullptr) {
            return nullptr;
        }
        // With no envelope and the top view fitted to the path, a model X-Y point maps straight to
        // the screen and only the path is drawn over the ground.
        view->SetShowEnvelope(false);
        view->OnStandardView(controls::StandardView::Top);
        view->OnFit();
        settle();
        // The item count must match moves; programs other than kRows pass their own count.
        EXPECT_EQ(view->Counts().items, static_cast<int>(moves));
        return view;
    }
    bool enabled(int id)
    {
        // The states are refreshed first, so the action reflects the view as it now stands.
        table().updateStates();
        return table().action(id)->isEnabled();
    }
    bool checked(int id)
    {
        table().updateStates();
        return table().action(id)->isChecked();
    }
    // Where a model point shows in the view's client area.
    static QPoint pixelOf(const SimuView& view, float x, float y)
    {
        // modelToEye turns the point in place into eye coordinates about the client centre, with y
        // pointing up. Adding half the width and flipping y against half the height gives a client
        // pixel, so eye (0, 0) lands at the centre.
        const controls::ViewState state = view.Viewport().View();
        float z = 0;
        state.modelToEye(x, y, z);
        return QPointF(x + state.clientWidth() / 2, state.clientHeight() / 2 - y).toPoint();
    }
    // A point along a line move: 0 its start, 1 its end.
    static QPoint along(const SimuView& view, std::uint32_t move, float t)
    {
        const nc::PathRecordsView records = view.Records();
        // The item's index points into the line records, so this helper is only for line moves.
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(records.items[move].index)];
        // For example, t = 0.5 on the row from X0 to X100 at Y40 gives the model point (50, 40).
        return pixelOf(view, line.startX + t * (line.endX - line.startX), line.startY + t * (line.endY - line.startY));
    }
    static simulate::Point3f startOf(const SimuView& view, std::uint32_t move)
    {
        const nc::PathRecordsView records = view.Records();
        const nc::PathLine& line = records.lines[static_cast<std::size_t>(records.items[move].index)];
        // A pick places the tool at this start point, which expectTool compares exactly.
        return {line.startX, line.startY, line.startZ};
    }
    static QRgb preSelection(const SimuView& view)
    {
        const toolpath::ColourF& c = view.Settings().preSelection;
        // Gives the colour as 8-bit RGB without alpha, the same form that shown returns.
        return qRgb(qRound(c[0] * 255), qRound(c[1] * 255), qRound(c[2] * 255)) & 0xFFFFFF;
    }
    // The frame as paintGL composed it, the pixel at a client point.
    static QRgb shown(SimuView* view, QPoint at)
    {
        // The frame is in device pixels, so the client point is scaled by the device pixel ratio.
        // Alpha is masked off so the result compares with preSelection.
        const QImage frame = view->grabFramebuffer();
        const qreal ratio = view->devicePixelRatioF();
        return frame.pixel(QPointF(at * ratio).toPoint()) & 0xFFFFFF;
    }
    static void keep(SimuView* view, const char* name)
    {
        // Saves the frame as prefix-name.png, but only when the variable is set.
        if (const QByteArray shot = qgetenv("QUOREL_SCREENSHOT"); !shot.isEmpty()) {
            view->grabFramebuffer().save(QString::fromLocal8Bit(shot) + '-' + QLatin1String(name) + ".png");
        }
    }
    // A move with no button held, as the pointer gives it to a view that tracks the mouse
    // (QTest's move warps the X pointer, whose motion arrives later).
    static void hover(SimuView* view, QPoint at)
    {
        QMouseEvent event(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move at once, and settle then lets the repaint run.
        QApplication::sendEvent(view, &event);
        settle();
    }
    static void click(SimuView* view, QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(view, Qt::LeftButton, modifiers, at);
        // Settles so that the pick and its repaint are done before the checks.
        settle();
    }
    // Half-way between rows 0 and 1 (moves 0 and 2): nothing within the picking box.
    static QPoint background(const SimuView& view) { return pixelOf(view, 50, 10); }
    void clickEditorLine(int line)
    {
        editor::CQuorelView& text = editorView();
        // Clicks four pixels right of the gutter, half a line height into the zero-based line,
        // counting from the viewport top.
        QTest::mouseClick(text.viewport(), Qt::LeftButton, {},
                          QPoint(text.GutterWidth() + 4, line * text.LineHeight() + text.LineHeight() / 2));
        settle();
    }
    static void expectTool(const SimuView* view, simulate::Point3f at, const char* what)
    {
        const simulate::Point3f tool = view->ToolPosition();
        // The comparisons are exact: the tool must stand on the record's own start coordinates.
        EXPECT_EQ(tool.x, at.x) << what;
        EXPECT_EQ(tool.y, at.y) << what;
        EXPECT_EQ(tool.z, at.z) << what;
        EXPECT_TRUE(view->ToolShown()) << what;
    }
};

TEST_F(ToolpathPickModesTest, AHoverLightsTheMoveUpAndMovingOffRestoresItsColour)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    // The command toggles: the mode is off before and on after, and the action shows as checked.
    ASSERT_FALSE(checked(cmd::PickPath));
    ASSERT_TRUE(run(cmd::PickPath));
    settle();
    ASSERT_TRUE(view->IsPickPath());
    EXPECT_TRUE(checked(cmd::PickPath));

    // This point is 30 % along move 4, the row from X0 to X100 at Y40. Hovered and picked numbers
    // run one above the move index, so it is reported as 5, and 0 means none.
    const QPoint on = along(*view, 4, 0.3f);
    const QRgb feed = shown(view, on);
    // The feed colour must differ from the highlight and from the ground, or the colour checks
    // could not tell them apart.
    ASSERT_NE(feed, preSelection(*view));
    ASSERT_NE(feed, shown(view, background(*view)));
    // The kept trace, compared at the end to show that no highlight was drawn into it.
    const QImage trace = view->TraceImage();

    // Single-sampled: moving off removes the highlight. Multisampled: a hover that finds
    // nothing keeps it until another move is hovered.
    for (const bool multisampled : {false, true}) {
        SCOPED_TRACE(multisampled);
        view->ColorIds().SetMultisampling(multisampled);
        view->update();  // the id image drawn again in the form
        settle();
        hover(view, on);
        EXPECT_EQ(view->HoveredMove(), 5u);
        EXPECT_EQ(shown(view, on), preSelection(*view));
        EXPECT_EQ(shown(view, along(*view, 2, 0.3f)), feed) << "the other moves keep their colour";
        EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor) << "the cursor over a line move";
        keep(view, multisampled ? "hover-multisampled" : "hover");

        hover(view, background(*view));
        // FoundMove 0 means nothing lies within the picking box at the background point.
        EXPECT_EQ(view->FoundMove(), 0u);
        EXPECT_EQ(view->HoveredMove(), multisampled ? 5u : 0u);
        EXPECT_EQ(shown(view, on), multisampled ? preSelection(*view) : feed);
        // Half-way along move 6, the row at Y60, which is reported as 7.
        hover(view, along(*view, 6, 0.5f));
        EXPECT_EQ(view->HoveredMove(), 7u) << "another move takes the highlight";
        EXPECT_EQ(shown(view, on), feed);
    }
    EXPECT_EQ(view->CurrentMove(), 0u) << "a hover picks nothing";
    EXPECT_EQ(differingPixels(view->TraceImage(), trace), 0) << "highlights never draw the kept trace";
}

TEST_F(ToolpathPickModesTest, TheCursorOverAnArcIsTheArcsAndOverALineTheLines)
{
    // A feed, a half circle on the right of X100 (centre X100 Y-20), a feed back.
    constexpr std::string_view kArc = "G90 G17 G0 X0 Y0 Z0\r\nG1 X100 F100\r\nG2 X100 Y-40 I0 J-20\r\nG1 X0\r\nM30\r\n";
    // As hover numbers, the moves are the feed to X100 (1), the half circle (2) and the feed back
    // (3).
    SimuView* view = load(true, kArc, 3);  // the rapid goes nowhere
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::PickPath));
    settle();
    const auto cursorIs = [view](const QCursor& expected) {
        return view->cursor().shape() == Qt::BitmapCursor &&
               view->cursor().pixmap().toImage() == expected.pixmap().toImage();
    };
    // The two cursors must look different, or the checks below would pass with either one.
    ASSERT_FALSE(toolpath::ArcPickCursor().pixmap().toImage() == toolpath::LinePickCursor().pixmap().toImage());

    // (120, -20) is the half circle's rightmost point: the centre X100 Y-20 plus the radius 20.
    hover(view, pixelOf(*view, 120, -20));
    EXPECT_EQ(view->HoveredMove(), 2u) << "the arc's far side";
    EXPECT_TRUE(cursorIs(toolpath::ArcPickCursor()));
    hover(view, along(*view, 0, 0.5f));
    EXPECT_EQ(view->HoveredMove(), 1u);
    EXPECT_TRUE(cursorIs(toolpath::LinePickCursor()));
    ASSERT_TRUE(run(cmd::PickPath));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor) << "the mode's end takes its cursor back";
}

TEST_F(ToolpathPickModesTest, UntilTheLoadedProgramIsPaintedThePickPathModeIsRefused)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->HasPainted());
    // A load frees the drawn frame: nothing drawn to pick from until the next paint.
    ASSERT_TRUE(view->ImportProgramFile(file("again.nc", kRows)));
    ASSERT_FALSE(view->HasPainted());
    EXPECT_FALSE(enabled(cmd::PickPath));
    // Called directly, the handler refuses quietly: no mode starts, no id image is kept and no
    // message shows.
    view->OnPickPath();  // as the panel's button
    EXPECT_FALSE(view->IsPickPath());
    EXPECT_FALSE(view->ColorIdsKept());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // Once the view paints again, the command is enabled and the mode starts.
    ASSERT_TRUE(waitFor([view] { return view->HasPainted(); }));
    EXPECT_TRUE(enabled(cmd::PickPath));
    ASSERT_TRUE(run(cmd::PickPath));
    EXPECT_TRUE(view->IsPickPath());
}

TEST_F(ToolpathPickModesTest, AClickMakesTheMoveCurrentWithTheToolAtItsStartAndItsLineSelected)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::PickPath));
    settle();
    // This point is 70 % along move 4, away from its start, where the tool will stand.
    const QPoint on = along(*view, 4, 0.7f);
    const QRgb feed = shown(view, on);
    click(view, on);
    EXPECT_EQ(view->PickedMove(), 5u);
    EXPECT_EQ(view->CurrentMove(), 4u);
    expectTool(view, startOf(*view, 4), "the start of the picked move");
    EXPECT_EQ(shown(view, on), preSelection(*view));
    EXPECT_EQ(editorView().Editor().SelStart().line, 5) << "the editor on the move's line";
    EXPECT_EQ(editorView().Editor().Caret(), (editor::TextPosition{5, 0}));
    EXPECT_TRUE(view->IsPickPath()) << "the mode stays for the next pick";
    keep(view, "picked");

    // With Control held, the click goes to the view's rotation, and neither the current move nor
    // the picked move changes.
    click(view, along(*view, 6, 0.5f), Qt::ControlModifier);
    EXPECT_EQ(view->CurrentMove(), 4u) << "Control+click rotates, it does not pick";
    EXPECT_EQ(view->PickedMove(), 5u);

    // Clicking the picked move again keeps it and its highlight.
    click(view, on);
    EXPECT_EQ(view->PickedMove(), 5u) << "the same move twice";
    EXPECT_EQ(view->CurrentMove(), 4u);
    EXPECT_EQ(shown(view, on), preSelection(*view));

    // The background clears the pick but leaves the current move and the tool where they were.
    click(view, background(*view));
    EXPECT_EQ(view->PickedMove(), 0u) << "empty background removes the highlight";
    EXPECT_EQ(view->CurrentMove(), 4u) << "and keeps the current move";
    expectTool(view, startOf(*view, 4), "the tool stays");
    // At 70 % of the move, away from the tool at its start: lit only while hovered.
    EXPECT_EQ(shown(view, on), view->HoveredMove() == 5u ? preSelection(*view) : feed);
}

TEST_F(ToolpathPickModesTest, PickingTheLastMoveLeavesForwardPossibleAndTheFirstClearsBackward)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::PickPath));
    settle();
    // This is the last move, index 8; the tool at its start can still go forward through it.
    click(view, along(*view, kMoves - 1, 0.5f));
    EXPECT_EQ(view->CurrentMove(), kMoves - 1);
    EXPECT_TRUE(view->CanGoForward()) << "the tool stands at the last move's start";
    EXPECT_TRUE(view->CanGoBack());
    // Move 0 has nothing before it.
    click(view, along(*view, 0, 0.5f));
    EXPECT_EQ(view->CurrentMove(), 0u);
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_TRUE(view->CanGoForward());
}

TEST_F(ToolpathPickModesTest, AForwardRunAfterAPickStartsWithThePickedMove)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    // The first run ends at the program end, and the pick then sets the current move back to 4.
    ASSERT_TRUE(run(cmd::ForwardToEnd));  // a run stopped elsewhere first: the pick replaces it
    settle();
    ASSERT_TRUE(run(cmd::PickPath));
    settle();
    click(view, along(*view, 4, 0.5f));
    ASSERT_EQ(view->CurrentMove(), 4u);
    setSpeed(0);
    ASSERT_TRUE(run(cmd::RunForward));
    EXPECT_FALSE(view->IsPickPath()) << "a run ends the mode";
    // With speed 0, the tool is read at the first position with X at least 10, or after the run
    // stops; it must be on move 4's row at Y40.
    ASSERT_TRUE(waitFor([view] { return view->ToolPosition().x >= 10.0f || !view->IsRunning(); }));
    EXPECT_EQ(view->ToolPosition().y, 40.0f) << "on the picked move, from X0 to X100 at Y40";
    // The run is paused and waited for, so the test ends with no run going.
    ASSERT_TRUE(run(cmd::Pause));
    ASSERT_TRUE(waitFor([view] { return !view->IsRunning(); }));
}

TEST_F(ToolpathPickModesTest, WithoutPreviewSelectionAHoverChangesNothingAndAClickStillPicks)
{
    SimuView* view = load(false);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::PickPath));
    settle();
    // With preview off, the hover reports nothing, redraws nothing and keeps the cross cursor.
    const QPoint on = along(*view, 4, 0.3f);
    const QImage before = view->grabFramebuffer();
    hover(view, on);
    EXPECT_EQ(view->HoveredMove(), 0u);
    EXPECT_EQ(differingPixels(view->grabFramebuffer(), before), 0);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    // The click still makes move 4 current and lights it up.
    click(view, on);
    EXPECT_EQ(view->CurrentMove(), 4u);
    EXPECT_EQ(shown(view, on), preSelection(*view));
}

TEST_F(ToolpathPickModesTest, EachCommandTogglesItsModeAndEndsTheOtherAndARepaintEndsBoth)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(enabled(cmd::PickPath));
    ASSERT_TRUE(enabled(cmd::PickProgram));
    // Turning program picking on ends path picking.
    ASSERT_TRUE(run(cmd::PickPath));
    ASSERT_TRUE(run(cmd::PickProgram));
    EXPECT_FALSE(view->IsPickPath());
    EXPECT_TRUE(view->IsPickProgram());
    EXPECT_TRUE(checked(cmd::PickProgram));
    ASSERT_TRUE(run(cmd::PickProgram));
    EXPECT_FALSE(view->IsPickProgram()) << "a second time turns it off";
    // One mode is turned on, then the other: path picking ends program picking in turn.
    ASSERT_TRUE(run(cmd::PickProgram));
    ASSERT_TRUE(run(cmd::PickPath));
    EXPECT_TRUE(view->IsPickPath());
    EXPECT_FALSE(view->IsPickProgram());
    ASSERT_TRUE(run(cmd::PickPath));
    EXPECT_FALSE(view->IsPickPath());

    // Commands that draw the view again end the mode: the next click picks nothing.
    for (const int repaint : {cmd::ViewFront, cmd::ViewTop, cmd::ZoomFit}) {
        SCOPED_TRACE(repaint);
        ASSERT_TRUE(run(cmd::PickPath));
        settle();
        ASSERT_TRUE(view->IsPickPath());
        ASSERT_TRUE(run(repaint));
        settle();
        EXPECT_FALSE(view->IsPickPath());
        click(view, along(*view, 4, 0.5f));
        EXPECT_EQ(view->CurrentMove(), 0u);
        EXPECT_EQ(view->PickedMove(), 0u);
    }
    ASSERT_TRUE(run(cmd::PickProgram));
    view->EndPickModes();  // as the refresh, screen-distance and picture commands do
    EXPECT_FALSE(view->IsPickProgram());
}

TEST_F(ToolpathPickModesTest, DuringARunAPickHandlerSaysStopFirstAndLeavesTheModes)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    // Speed 0 keeps the run going while the handlers are called.
    setSpeed(0);
    ASSERT_TRUE(run(cmd::RunForward));
    ASSERT_TRUE(view->IsRunning());
    EXPECT_FALSE(enabled(cmd::PickPath)) << "the route disables them while running";
    EXPECT_FALSE(enabled(cmd::PickProgram));
    view->OnPickPath();  // as the panel's buttons
    view->OnPickProgram();
    // One stop-first message comes from each handler, and neither mode starts.
    EXPECT_EQ(messages.count(QString::fromUtf8(quorel::msg::kStopSimulationFirst)), 2);
    EXPECT_FALSE(view->IsPickPath());
    EXPECT_FALSE(view->IsPickProgram());
    ASSERT_TRUE(waitFor([view] { return !view->IsRunning(); })) << "and the run was asked to stop";
}

TEST_F(ToolpathPickModesTest, InLocateModeAnEditorClickSelectsItsLineAndMakesItsMoveCurrent)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(run(cmd::PickProgram));
    ASSERT_TRUE(view->IsPickProgram());

    clickEditorLine(7);
    const editor::CTextEditor& text = editorView().Editor();
    // The locate mode selects the whole line, starting at (7, -1).
    EXPECT_EQ(text.SelStart(), (editor::TextPosition{7, -1}));
    EXPECT_EQ(text.SelEnd().line, 7) << "the whole line";
    EXPECT_EQ(view->CurrentMove(), 6u);
    EXPECT_EQ(view->HoveredMove(), 7u) << "highlighted";
    expectTool(view, startOf(*view, 6), "the start of line 7's move");
    EXPECT_EQ(shown(view, along(*view, 6, 0.5f)), preSelection(*view));
    EXPECT_TRUE(view->IsPickProgram());
    // While the mode is on, the editor click does not take the active view from the tool-path
    // view.
    EXPECT_EQ(frame->ActiveView(), static_cast<quorel::DocumentView*>(view)) << "the view stays the active view";
    EXPECT_TRUE(enabled(cmd::PickProgram)) << "so the mode can be ended from the menu";
    EXPECT_TRUE(checked(cmd::PickProgram));

    clickEditorLine(kLineWithoutMove);
    EXPECT_EQ(text.SelStart(), (editor::TextPosition{kLineWithoutMove, -1})) << "selected all the same";
    EXPECT_EQ(view->CurrentMove(), 6u) << "no move: the current one stays";
    EXPECT_EQ(view->HoveredMove(), 0u) << "its highlight goes";
    EXPECT_NE(shown(view, along(*view, 6, 0.5f)), preSelection(*view));
    expectTool(view, startOf(*view, 6), "shown again where it stood");

    const std::string before(editorView().GetLines().Line(7));
    clickEditorLine(7);
    QTest::keyClick(editorView().viewport(), Qt::Key_A);
    EXPECT_EQ(std::string(editorView().GetLines().Line(7)), before) << "typing is refused meanwhile";

    // With the mode off, an editor click makes the editor the active view again.
    ASSERT_TRUE(run(cmd::PickProgram));
    EXPECT_FALSE(view->IsPickProgram());
    clickEditorLine(7);
    EXPECT_EQ(frame->ActiveView(), static_cast<quorel::DocumentView*>(&editorView())) << "out of the mode the editor takes over";
}

TEST_F(ToolpathPickModesTest, LocatingALineBeyondTheShownRangeDrawsTheMovesUpToIt)
{
    SimuView* view = load();
    ASSERT_NE(view, nullptr);
    // Only moves 0 to 3 are shown, so the point on move 5 shows the ground colour.
    view->SetShownRange(0, 3);
    settle();
    const QPoint fifth = along(*view, 5, 0.5f);
    const QPoint seventh = along(*view, 7, 0.5f);
    const QRgb ground = shown(view, background(*view));
    ASSERT_EQ(shown(view, fifth), ground);
    ASSERT_TRUE(run(cmd::PickProgram));

    EXPECT_TRUE(view->LocateProgramLine(8));
    settle();
    EXPECT_EQ(view->ShownTo(), 8u);
    EXPECT_EQ(view->CurrentMove(), 7u);
    EXPECT_TRUE(view->IsPickProgram()) << "growing the range is no repaint that ends the mode";
    const QImage trace = view->TraceImage();
    // The trace is read in device pixels like the frame. Move 5 is now inside the range, so its
    // pixel is no longer the ground colour.
    EXPECT_NE(trace.pixel(QPointF(fifth * view->devicePixelRatioF()).toPoint()) & 0xFFFFFF, ground)
        << "a move newly included is drawn";
    EXPECT_EQ(shown(view, seventh), preSelection(*view)) << "the located move lit up";
    EXPECT_FALSE(view->LocateProgramLine(10)) << "M30 has no move";
}

}  // namespace
}  // namespace doctest
