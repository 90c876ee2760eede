// Loading a program into the tool-path view, drawn on the X display: the editor's text
// interpreted with and without the progress dialog, the records the view takes, the
// isometric fitted view, a cancel, an empty editor, tool changes alone, the projection
// depth, and the part's box in the scene.
#include "program_fixture.h"

#include "app/doc/part_choices.h"
#include "app/doc/quorel_doc.h"
#include "app/doc/toolpath_part_commands.h"
#include "app/frame/toolpath_view_install.h"

#include "controls/gl/view_state.h"
#include "docview/command_ids.h"
#include "docview/simulation_command_rules.h"
#include "editor/model/program_text_reader.h"
#include "modelgate/modelgate.h"
#include "nc/interpret.h"
#include "nc/nc_interpreter.h"
#include "platform/progress.h"
#include "support/cancel_on_show.h"
#include "support/hang_bound.h"
#include "toolpath/ui/simu_view.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <GL/gl.h>

#include <cmath>
#include <string>

namespace doctest {
namespace {

using toolpath::SimuView;

// Circles, helices and a canned cycle, repeated to lines lines.
std::string machiningProgram(int lines)
{
    // The first line counts as written, and each full block then adds eight kinds and a closing
    // rapid, nine lines in all. For 1000 lines, 1 + 111 × 9 = 1000, and the outer test then stops.
    std::string text = "G90 G17 G0 X0 Y0 Z20\r\n";
    int written = 1;
    for (int block = 0; written < lines; ++block) {
        // block % 40 keeps each closing rapid's X and Y between 0 and 39. However many blocks
        // there are, the path's extents stay the same size.
        const std::string x = std::to_string(block % 40);
        const char* kinds[] = {
            "G0 X0 Y0 Z5\r\n",
            "G1 Z-1 F300\r\n",
            "G2 X10 Y0 I5 J0\r\n",           // half circle
            "G3 X10 Y0 I-5 J0 Z-2\r\n",      // helix, full turn
            "G0 Z5\r\n",
            "G81 X20 Y20 Z-5 R2 F100\r\n",   // canned cycle
            "G80\r\n",
            "G1 X-30 Y15 Z-3\r\n",
        };
        for (const char* kind : kinds) {
            // The count is checked before each kind, so a block can end partway through its eight
            // kinds once the target is reached.
            if (written >= lines) {
                break;
            }
            text += kind;
            ++written;
        }
        // The closing rapid is appended after the inner loop, whether that loop ran through all
        // eight kinds or broke early.
        text += "G0 X" + x + " Y" + x + "\r\n";
        ++written;
    }
    return text;
}

// Fixture that writes the simulator setting and starts the program with general settings. It then
// installs the tool-path view and the part commands, and provides helpers to open a program, start
// its simulation, pump events and interpret the same text directly.
struct ToolpathLoadTest : ProgramTest {
    void startWithView(bool displayProgress, std::string_view general = "")
    {
        // The progress choice goes into Config/Simulator.ini before start() is called, so the app
        // starts with it already written.
        appFolder.write("Config/Simulator.ini",
                        std::string("[Setting]\r\nbDisplayProgress=") + (displayProgress ? "1" : "0") + "\r\n");
        // ConfirmWhenCloseDoc=0 leads the general settings, and a caller's extra settings follow
        // it. A failing ASSERT here returns only from this helper, not from the test that called
        // it.
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n" + std::string(general)));
        quorel::InstallToolpathView(*documents, app());
        documents->CommandGroups().document.add(quorel::ToolpathPartCommands);
        // A fixed window size keeps runs alike. expectIsoFittedTo reads the client size back from
        // the view, so the expected fit follows whatever size results.
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        // Messages from start-up are dropped so that later isEmpty checks see only what the test
        // itself caused.
        messages.clear();
    }
    quorel::CChildFrame* open(std::string_view name, std::string_view text)
    {
        // Returns whichever frame is active after the open. Callers assert it is not null before
        // using it.
        app().OpenDocumentByName(file(name, text));
        return documents->ActiveFrame();
    }
    SimuView* startSimulation(quorel::CChildFrame* frame)
    {
        // The frame is made the active subwindow before StartSimulation is executed through the
        // main frame's command table.
        app().MainFrame()->MdiArea()->setActiveSubWindow(frame);
        EXPECT_TRUE(app().MainFrame()->Commands().execute(cmd::StartSimulation));
        // dynamic_cast yields null when the frame has no tool-path view or one of another type.
        // Returning it lets the caller's ASSERT_NE report that.
        auto* view = dynamic_cast<SimuView*>(frame->ToolpathView());
        if (view == nullptr) {
            return nullptr;
        }
        // Waits at most the hang bound for the view to be exposed, then drains pending events.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs));
        settle();
        return view;
    }
    static void settle()
    {
        // Five passes of up to 20 ms each give events posted by earlier handlers their turn as
        // well.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }
    // What the interpreter makes of the text run straight, for comparison.
    nc::InterpretResult directRun(const quorel::CQuorelDoc& document)
    {
        // Reads the same document text the view interpreted. It uses the interpreter's definition
        // when there is one and the builtin otherwise, with a null progress, so no dialog takes
        // part.
        const editor::ProgramTextReader lines(document.ProgramText());
        nc::CNcInterpreter* interpreter = app().Interpreter();
        platform::NullProgress progress;
        nc::GoOnPrompt prompt;
        const auto definition = interpreter->Definition();
        return definition ? nc::Interpret(*definition, lines, {}, progress, prompt)
                          : nc::InterpretBuiltin(lines, {}, progress, prompt);
    }
};

void expectSameExtents(const nc::PathExtents& a, const nc::PathExtents& b)
{
    // EXPECT_FLOAT_EQ allows four units in the last place, so bounds computed along different
    // routes still compare equal.
    EXPECT_FLOAT_EQ(a.maxX, b.maxX);
    EXPECT_FLOAT_EQ(a.maxY, b.maxY);
    EXPECT_FLOAT_EQ(a.maxZ, b.maxZ);
    EXPECT_FLOAT_EQ(a.minX, b.minX);
    EXPECT_FLOAT_EQ(a.minY, b.minY);
    EXPECT_FLOAT_EQ(a.minZ, b.minZ);
}

// The isometric view fitted to the box, as the view commands make it at this size.
void expectIsoFittedTo(const SimuView& view, const nc::PathExtents& box)
{
    // The expected state is built at the view's own client size, so only the fitting arithmetic is
    // compared.
    const controls::ViewState state = view.Viewport().View();
    controls::ViewState expected;
    expected.setProjectionRule(controls::ProjectionRule::FixedDepth);
    expected.initialise(state.clientWidth(), state.clientHeight());
    expected.setSceneBox(box.minX, box.maxX, box.minY, box.maxY, box.minZ, box.maxZ);
    expected.setStandardView(controls::StandardView::Iso);
    // If zoomToFit reports failure, the helper stops here and nothing is compared.
    ASSERT_TRUE(expected.zoomToFit());
    EXPECT_FLOAT_EQ(state.zoom(), expected.zoom());
    // The model-view matrix has 16 elements. The tolerance is 1e-4 relative, but never below 1e-4:
    // an expected 250 allows 0.025, and an expected 0.3 allows 0.0001.
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(state.modelView()[i], expected.modelView()[i], 1e-4f * std::max(1.0f, std::fabs(expected.modelView()[i])))
            << "element " << i;
    }
}

// The bool parameter picks whether the simulator setting shows the progress dialog while loading.
class ToolpathLoadWithProgress : public ToolpathLoadTest, public testing::WithParamInterface<bool> {};

TEST_P(ToolpathLoadWithProgress, TheEditorsProgramBecomesTheInterpretersRecordsSeenIsometricAndFitted)
{
    startWithView(GetParam());
    quorel::CChildFrame* frame = open("machining.nc", machiningProgram(1000));
    ASSERT_NE(frame, nullptr);
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);

    // The direct run happens after the view has loaded, from the same document, so both results
    // come from identical text.
    const nc::InterpretResult direct = directRun(*activeDocument());
    ASSERT_TRUE(direct.ok);
    const nc::PathCounts expected = direct.records.Counts();
    // Requiring arcs makes the arc count comparison meaningful rather than 0 against 0.
    ASSERT_GT(expected.arcs, 0);
    EXPECT_EQ(view->Counts().items, expected.items);
    EXPECT_EQ(view->Counts().lines, expected.lines);
    EXPECT_EQ(view->Counts().arcs, expected.arcs);
    EXPECT_EQ(view->Program().items.size(), static_cast<std::size_t>(expected.items));
    expectSameExtents(view->Extents(), direct.extents);
    // With no part shown, the scene box is expected to equal the path's own extents.
    expectSameExtents(view->SceneBox(), direct.extents);
    expectIsoFittedTo(*view, direct.extents);

    EXPECT_TRUE(view->IsSimulationActive());
    EXPECT_TRUE(view->IsSimulationLoaded()) << "its commands are enabled";
    EXPECT_TRUE(view->CanGoForward());
    EXPECT_FALSE(view->CanGoBack());
    // value_or(false) treats a rule that gives no answer as disabled.
    EXPECT_TRUE(quorel::ToolpathCommandEnabled(*view, cmd::RunForward).value_or(false));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

    // Ending the simulation frees the records.
    ASSERT_TRUE(app().MainFrame()->Commands().execute(cmd::EndSimulation));
    // After EndSimulation the view keeps no records, and its counts drop back to zero.
    EXPECT_TRUE(view->Program().items.empty());
    EXPECT_EQ(view->Counts().items, 0);
}

// testing::Bool runs the suite twice: once without the progress dialog and once with it.
INSTANTIATE_TEST_SUITE_P(ProgressDialog, ToolpathLoadWithProgress, testing::Bool());

TEST_F(ToolpathLoadTest, CancelInTheProgressDialogLeavesAnEmptyViewAndSaysNothing)
{
    startWithView(true);
    std::string text;
    // 400000 lines make interpretation last long enough for the progress dialog to appear and be
    // cancelled. X cycles through 0 to 99.
    for (int i = 0; i < 400000; ++i) {
        text += "G1 X" + std::to_string(i % 100) + " Y1 F100\r\n";
    }
    quorel::CChildFrame* frame = open("long.nc", text);
    ASSERT_NE(frame, nullptr);
    bool cancelled = false;
    SimuView* view = nullptr;
    {
        // The canceller lives only in this block. Cancelled() is read inside the block, before the
        // canceller is destroyed at the closing brace.
        const testsupport::CancelProgressOnShow canceller;
        view = startSimulation(frame);
        cancelled = canceller.Cancelled();
    }
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(cancelled);
    EXPECT_TRUE(view->Program().items.empty());
    // A cancelled load leaves the extents empty as well as the records.
    EXPECT_TRUE(view->Extents().IsEmpty());
    EXPECT_FALSE(view->IsSimulationLoaded());
    EXPECT_FALSE(view->CanGoForward());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(ToolpathLoadTest, AnEmptyEditorInterpretsNothingAndTheFitStillUsesTheShownPart)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("empty.nc", "");
    ASSERT_NE(frame, nullptr);
    // The part is given to the document before the simulation starts. The triangle's box is X
    // -10..30, Y -20..40, Z -5..5.
    QLTriangles* part = activeDocument()->GetPartTriangles();
    const float a[3] = {-10, -20, 0}, b[3] = {30, -20, 5}, c[3] = {30, 40, -5};
    ASSERT_TRUE(part->AddTriangle(a, b, c));
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    // UpdatePart takes the document's part and ShowPart(true) includes it in the scene. PostLoad
    // then loads again with the part shown, and that load's fit is what is checked.
    view->UpdatePart();
    view->ShowPart(true);
    view->PostLoad();
    settle();

    EXPECT_EQ(view->Counts().items, 0);
    EXPECT_FALSE(view->IsSimulationLoaded());
    EXPECT_FALSE(view->CanGoForward());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    // With no path at all, the scene box is the part's box alone: maxX 30 and minZ -5 come from
    // the triangle.
    expectSameExtents(view->SceneBox(), view->PartBox());
    EXPECT_FLOAT_EQ(view->PartBox().maxX, 30.0f);
    EXPECT_FLOAT_EQ(view->PartBox().minZ, -5.0f);
    expectIsoFittedTo(*view, view->PartBox());
}

TEST_F(ToolpathLoadTest, ShowingThePartWidensTheSceneBoxAndHidingItShrinksItBack)
{
    startWithView(false);
    // The path's extents are X 0..5, Y 0..5, Z 0..1.
    quorel::CChildFrame* frame = open("small.nc", "G0 X0 Y0 Z1\r\nG1 X5 Y5 Z0 F100\r\nM30\r\n");
    ASSERT_NE(frame, nullptr);
    QLTriangles* part = activeDocument()->GetPartTriangles();
    // The triangle's box is X -50..50, Y -50..50, Z -10..0. It contains the path in every axis
    // except Z's top.
    const float a[3] = {-50, -50, -10}, b[3] = {50, -50, -10}, c[3] = {50, 50, 0};
    ASSERT_TRUE(part->AddTriangle(a, b, c));
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    const nc::PathExtents extents = view->Extents();
    ASSERT_FLOAT_EQ(extents.maxX, 5.0f);

    view->UpdatePart();
    expectSameExtents(view->SceneBox(), extents);  // not shown yet
    view->ShowPart(true);
    // Showing the part makes the scene box the union of the two boxes: X comes from the part, maxZ
    // 1 from the path, minZ -10 from the part.
    EXPECT_FLOAT_EQ(view->SceneBox().maxX, 50.0f);
    EXPECT_FLOAT_EQ(view->SceneBox().minX, -50.0f);
    EXPECT_FLOAT_EQ(view->SceneBox().maxZ, 1.0f);
    EXPECT_FLOAT_EQ(view->SceneBox().minZ, -10.0f);
    // Drawn with the part: no GL error.
    view->grabFramebuffer();
    // The context is made current before glGetError, because GL error state belongs to a context.
    view->makeCurrent();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    view->doneCurrent();
    // Hiding the part brings the scene box back to the path's extents exactly.
    view->ShowPart(false);
    expectSameExtents(view->SceneBox(), extents);
}

TEST_F(ToolpathLoadTest, ToolChangesAloneLeaveNothingToRun)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("tools.nc", "T1 M6\r\nT2 M6\r\nM30\r\n");
    ASSERT_NE(frame, nullptr);
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Counts().items, 0);
    EXPECT_FALSE(view->CanGoForward());
    EXPECT_FALSE(view->CanGoBack());
    EXPECT_FALSE(view->IsSimulationLoaded());
    EXPECT_FALSE(quorel::ToolpathCommandEnabled(*view, cmd::RunForward).value_or(false));
}

// The projection's depth follows the program, except where it would be 0 or not a
// number: a path at the origin, tool changes alone (inverted extents).
TEST_F(ToolpathLoadTest, TheProjectionDepthIsNeverZeroNorNotANumber)
{
    struct Case {
        const char* text;
        double depth;
    };
    // The first case has zero-size extents and the second has inverted ones. Both must fall back
    // to the depth used without a scene, while the third takes its depth from the program.
    const Case cases[] = {
        {"G0 X0 Y0 Z0\r\nG1 X0 Y0 Z0 F100\r\nM30\r\n", controls::kDepthWithoutScene},
        {"T1 M6\r\nM30\r\n", controls::kDepthWithoutScene},
        {"G0 X0 Y0 Z0\r\nG1 X-40 Y25 Z-3 F100\r\nM30\r\n", 40000.0},
    };
    startWithView(false);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case opens its own file name (depth0, depth1, ...), so each one loads a fresh
        // document.
        quorel::CChildFrame* frame = open("depth" + std::to_string(n++) + ".nc", c.text);
        ASSERT_NE(frame, nullptr);
        SimuView* view = startSimulation(frame);
        ASSERT_NE(view, nullptr);
        EXPECT_DOUBLE_EQ(view->Viewport().View().projectionDepth(), c.depth);
        view->grabFramebuffer();
        view->makeCurrent();
        // The projection matrix is read between BeginGL and EndGL, where the viewport has set it
        // up.
        view->Viewport().BeginGL();
        // The matrix starts zeroed, so a read that leaves it untouched fails the projection[10]
        // check.
        GLfloat projection[16] = {};
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        view->Viewport().EndGL();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        view->doneCurrent();
        for (const GLfloat value : projection) {
            EXPECT_TRUE(std::isfinite(value));
        }
        // Element 10 is the Z scale in OpenGL's column-major matrix, and zero would flatten all
        // depth.
        EXPECT_NE(projection[10], 0.0f);
    }
}

TEST_F(ToolpathLoadTest, LoadingAgainWithoutEndingReplacesTheProgram)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("again.nc", machiningProgram(300));
    ASSERT_NE(frame, nullptr);
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    const int items = view->Counts().items;
    ASSERT_GT(items, 0);
    // Two PostLoads in a row without ending must leave the same counts. Each load replaces the
    // program rather than appending to it.
    view->PostLoad();
    view->PostLoad();
    settle();
    EXPECT_EQ(view->Counts().items, items);
    EXPECT_EQ(view->Program().items.size(), static_cast<std::size_t>(items));
}

// The import command's file, by name length, emptiness and the title it gives.
TEST_F(ToolpathLoadTest, AnImportedFileReplacesTheProgramAndTitlesTheDocumentByTheSetting)
{
    struct Case {
        const char* general;
        bool pathInTitle;
    };
    // Each case starts the app with its own setting and ends with ExitInstance, so the next case
    // starts fresh.
    for (const Case& c : {Case{"DisTotalPath=0\r\n", false}, Case{"DisTotalPath=1\r\n", true}}) {
        SCOPED_TRACE(c.general);
        startWithView(false, c.general);
        quorel::CChildFrame* frame = open("shown.nc", "G0 X0 Y0 Z1\r\nG1 X5 F100\r\nM30\r\n");
        ASSERT_NE(frame, nullptr);
        SimuView* view = startSimulation(frame);
        ASSERT_NE(view, nullptr);
        const int lines = view->Counts().lines;
        ASSERT_GT(lines, 0);

        // An empty file: nothing changes, nothing is said.
        EXPECT_FALSE(view->ImportProgramFile(file("empty.nc", "")));
        EXPECT_EQ(view->Counts().lines, lines);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

        const std::string program = machiningProgram(200);
        const QString imported = file("imported.nc", program);
        ASSERT_TRUE(view->ImportProgramFile(imported));
        EXPECT_GT(view->Counts().arcs, 0);
        EXPECT_TRUE(view->IsSimulationLoaded());
        EXPECT_TRUE(view->IsSimulationActive());
        // The title is the imported path only with DisTotalPath=1; otherwise it is empty.
        EXPECT_EQ(activeDocument()->Title(), c.pathInTitle ? imported : QString());
        expectIsoFittedTo(*view, view->Extents());
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        app().ExitInstance();
    }
}

TEST_F(ToolpathLoadTest, AnImportedPathOf254CharactersIsTakenAndOneOf255IsAnInvalidName)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("p.nc", "G0 X0 Y0 Z1\r\nG1 X1 F100\r\nM30\r\n");
    ASSERT_NE(frame, nullptr);
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    const QString folder = path("");
    // Builds a name so that folder plus name has total characters: total - folder.size() - 3 'n's
    // plus ".nc". For a 40-character folder and 254, that is 211 'n's.
    const auto nameOfLength = [&](int total) {
        return std::string(static_cast<std::size_t>(total - folder.size() - 3), 'n') + ".nc";
    };
    const QString longest = file(nameOfLength(254), "G0 X0 Y0 Z1\r\nG1 X7 Y3 F100\r\nM30\r\n");
    // Confirms that file() joined folder and name without adding characters, so the length under
    // test is exact.
    ASSERT_EQ(longest.size(), 254);
    EXPECT_TRUE(view->ImportProgramFile(longest));
    EXPECT_FLOAT_EQ(view->Extents().maxX, 7.0f);
    EXPECT_TRUE(messages.isEmpty());

    const QString tooLong = file(nameOfLength(255), "G0 X0 Y0 Z1\r\nG1 X9 F100\r\nM30\r\n");
    ASSERT_EQ(tooLong.size(), 255);
    EXPECT_FALSE(view->ImportProgramFile(tooLong));
    // The 255-character path is refused, and exactly this one message is reported.
    EXPECT_EQ(messages, QStringList{QStringLiteral("无效文件名")});
    EXPECT_FLOAT_EQ(view->Extents().maxX, 7.0f) << "the program stays";
}

TEST_F(ToolpathLoadTest, ImportIsAViewCommandEnabledWhileLoadedAndNotRunning)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("c.nc", "G0 X0 Y0 Z1\r\nG1 X1 F100\r\nM30\r\n");
    ASSERT_NE(frame, nullptr);
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->ViewCommands().contains(cmd::ImportProgram));
    quorel::CommandTable& table = app().MainFrame()->Commands();
    table.updateStates();
    EXPECT_TRUE(table.action(cmd::ImportProgram)->isEnabled());
}

TEST_F(ToolpathLoadTest, PartOperationWithoutAPartAsksForOneFirst)
{
    startWithView(false);
    quorel::CChildFrame* frame = open("d.nc", "G0 X0 Y0 Z1\r\nG1 X1 F100\r\nM30\r\n");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(startSimulation(frame), nullptr);
    quorel::CommandTable& table = app().MainFrame()->Commands();
    table.updateStates();
    // The part operation is enabled even without a part. Running it reports the single message
    // asking for one.
    ASSERT_TRUE(table.action(cmd::SimPartOperation)->isEnabled());
    ASSERT_TRUE(table.execute(cmd::SimPartOperation));
    EXPECT_EQ(messages, QStringList{QStringLiteral("请先导入零件")});
}

TEST_F(ToolpathLoadTest, ImportPartRunsThePartDialogAndTheViewShowsThePartItRead)
{
    startWithView(false);
    int asked = 0;
    // A text STL of one triangle reaching well beyond the program's path.
    const QString part = file("part.stl", "solid p\r\nfacet normal 0 0 1\r\nouter loop\r\n"
                                          "vertex 0 0 0\r\nvertex 50 0 0\r\nvertex 0 40 -5\r\n"
                                          "endloop\r\nendfacet\r\nendsolid p\r\n");
    // The factory is installed before open because the document takes its dialogs at creation. The
    // dialog it returns counts its calls and always returns the same choice.
    documents->SetPartImportDialog([&](quorel::CQuorelDoc&) -> quorel::PartImportDialog {
        return [&](const QString&, const std::string&) -> std::optional<quorel::PartImportChoice> {
            ++asked;
            return quorel::PartImportChoice{part, "0.05", QColor(200, 10, 10), 1};
        };
    });
    // The document takes its dialogs from the template when it is made.
    quorel::CChildFrame* frame = open("e.nc", "G0 X0 Y0 Z1\r\nG1 X1 F100\r\nM30\r\n");
    ASSERT_NE(frame, nullptr);
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    quorel::CommandTable& table = app().MainFrame()->Commands();
    table.updateStates();
    ASSERT_TRUE(table.action(cmd::SimImportPart)->isEnabled());
    ASSERT_TRUE(table.execute(cmd::SimImportPart));
    quorel::CQuorelDoc& document = frame->Document();
    QElapsedTimer timer;
    timer.start();
    // The import works while m_bBusy is set. Events are pumped until it clears or 60 s pass.
    while (document.m_bBusy.load() && timer.elapsed() < 60000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    settle();
    // The dialog was asked exactly once for the single import command.
    EXPECT_EQ(asked, 1);
    ASSERT_NE(document.GetPartTriangles(), nullptr);
    EXPECT_EQ(document.GetPartTriangles()->GetTriangleCount(), 1u);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
    EXPECT_TRUE(view->IsPartShown());
    // The triangle reaches X 50 and Y 40 while the path reaches only X 1, so both maxima come from
    // the part.
    EXPECT_FLOAT_EQ(view->SceneBox().maxX, 50.0f) << "the part widens the scene";
    EXPECT_FLOAT_EQ(view->SceneBox().maxY, 40.0f);
}

TEST_F(ToolpathLoadTest, ThePartColourStartsAsTheSettingsColour)
{
    // colPart RGB(10, 20, 30), stored as its bytes and their sum.
    appFolder.write("Config/Simulator.ini", "[Setting]\r\nbDisplayProgress=0\r\ncolPart=0A141E003C\r\n");
    ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
    quorel::InstallToolpathView(*documents, app());
    app().MainFrame()->resize(1000, 700);
    quorel::CChildFrame* frame = open("f.nc", "G0 X0 Y0 Z1\r\nG1 X1 F100\r\nM30\r\n");
    ASSERT_NE(frame, nullptr);
    SimuView* view = startSimulation(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PartColor(), QColor(10, 20, 30)) << "the import dialog starts from it";
}

}  // namespace
}  // namespace doctest
