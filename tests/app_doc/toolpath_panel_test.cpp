// The simulation panel "程序模拟" over a loaded tool-path view, on the X display: its move
// list and the editor line the move report follows, the intervals, the run buttons and
// the repeat key, the tool controls, the refusals while a run goes on, the speed trackbar
// driving the toolbar slider, the shown layers from the panel and from the toolbar, and
// the envelope and part checks.
#include "toolpath_run_fixture.h"

#include "app/doc/quorel_doc.h"
#include "controls/widgets/display_controls.h"
#include "docview/simulation_command_rules.h"
#include "modelgate/modelgate.h"
#include "toolpath/ui/sim_panel_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <array>
#include <vector>

namespace doctest {
namespace {

using toolpath::ui::CSimPanelDlg;
namespace panel = toolpath::ui::panel;

const QString kStopFirst = QStringLiteral("先必须停止模拟，然后请重复同一操作");
const QString kIntervalRange = QStringLiteral("输入1～10之间数字");

// A feed, a clockwise quarter arc about (15, 0) from (10, 0) to (15, 5), a tool change and
// a last feed; no program end, so the last item is a move.
constexpr std::string_view kMoves = "G90 G17 G0 X0 Y0 Z0\r\nG1 X10 F100\r\nG2 X15 Y5 I5 J0\r\nT2 M6\r\nG1 X30\r\n";
constexpr std::string_view kLongFeed = "G0 X0 Y0 Z0\r\nG1 X5000 F100\r\nG1 Y10\r\nM30\r\n";
// Three levels at Z -1, -2, -3, each a plunge from 10 (moves 0, 8, 16), five feeds and the
// retract (6, 14, 22).
constexpr std::string_view kRoughing =
    "G0 X0 Y0 Z10\r\n"
    "G1 Z-1 F100\r\nG1 X40\r\nG1 Y10\r\nG1 X0\r\nG1 Y20\r\nG1 X40\r\nG0 Z10\r\nG0 X0 Y0\r\n"
    "G1 Z-2\r\nG1 X40\r\nG1 Y10\r\nG1 X0\r\nG1 Y20\r\nG1 X40\r\nG0 Z10\r\nG0 X0 Y0\r\n"
    "G1 Z-3\r\nG1 X40\r\nG1 Y10\r\nG1 X0\r\nG1 Y20\r\nG1 X40\r\nG0 Z10\r\nM30\r\n";
// A zig-zag at one depth, every line with its Z: passes, not levels.
constexpr std::string_view kZigZag = "G0 X0 Y0 Z0\r\nG1 X40 Y0 Z0 F100\r\nG1 X40 Y5 Z0\r\nG1 X0 Y5 Z0\r\n"
                                     "G1 X0 Y10 Z0\r\nG1 X40 Y10 Z0\r\nG1 X40 Y15 Z0\r\nG1 X0 Y15 Z0\r\n";

// The nine run buttons and the view command each issues, left to right.
constexpr std::array<std::pair<int, int>, 9> kRunButtons = {{
    {panel::ToStart, cmd::BackToStart},
    {panel::LayerBackward, cmd::BackByLayer},
    {panel::StepBackward, cmd::StepBack},
    {panel::RunBackward, cmd::RunBackward},
    {panel::Pause, cmd::Pause},
    {panel::RunForward, cmd::RunForward},
    {panel::StepForward, cmd::StepForward},
    {panel::LayerForward, cmd::ForwardByLayer},
    {panel::ToEnd, cmd::ForwardToEnd},
}};

// Loads a program into a tool-path view whose run commands are counted, then reaches the panel's
// controls by their ids. Load must return a non-null view before panel, control, values,
// firstOfKind or startRun are used, since each of them dereferences view.
struct ToolpathPanelTest : ToolpathRunsTest {
    // The view's own groups, each run command also noted when it runs.
    SimuView* load(std::string_view program)
    {
        // The start settings turn ConfirmWhenCloseDoc off, and start must succeed before the view
        // is installed.
        EXPECT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        // This is the view's own command groups plus one more group that wraps the nine run
        // commands the view's groups define.
        quorel::CommandGroups<SimuView> groups = toolpath::SimuViewCommandGroups();
        groups.add([this](quorel::CommandSet& commands, SimuView&) {
            for (const auto& [button, id] : kRunButtons) {
                // Each handler is copied and its run replaced by one that appends the id to issued
                // and then calls the copied original. A button still does its work, and the test
                // can check the order of the commands issued.
                quorel::CommandHandler noted = *commands.find(id);
                // id = id copies the structured binding, which a C++17 lambda cannot capture by
                // name. run is captured by value, so the new handler calls the old one and not
                // itself.
                noted.run = [this, id = id, run = noted.run] {
                    issued.push_back(id);
                    run();
                };
                commands.add(id, std::move(noted));
            }
        });
        // The groups are moved into the installed view type, so the wrapping must be added before
        // this call. The frame is then sized and made active so that the panel and the key presses
        // reach it.
        quorel::InstallToolpathView(*documents, app(), std::move(groups));
        app().MainFrame()->resize(1000, 700);
        QApplication::setActiveWindow(app().MainFrame());
        // simulate may return null. Only then are the panel checks skipped, and each test asserts
        // on the result.
        view = simulate("panel.nc", program);
        if (view != nullptr) {
            EXPECT_NE(view->Panel(), nullptr);
            EXPECT_TRUE(view->Panel()->isVisible()) << "a load shows the panel";
        }
        // Messages produced by the load are dropped, so each test compares only the ones its own
        // actions caused.
        messages.clear();
        return view;
    }
    CSimPanelDlg& panel() { return *view->Panel(); }
    template <class W>
    W* control(int id)
    {
        // Panel controls carry their numeric id as their object name. A missing one records a
        // failure naming the id and returns null.
        W* found = panel().findChild<W*>(QString::number(id));
        EXPECT_NE(found, nullptr) << id;
        return found;
    }
    QStringList values()
    {
        QStringList texts;
        // Returns all kRows values of the move list in row order: row 0 is the move type and row
        // 10 the RA value, as the labels checked in the first test show.
        for (int row = 0; row < toolpath::ui::CMoveInfoList::kRows; ++row) {
            texts << panel().MoveList().Value(row);
        }
        return texts;
    }
    std::uint32_t firstOfKind(std::int32_t kind) const
    {
        // Searches the recorded items from the start and returns the first index with the given
        // kind.
        const auto items = view->Records().items;
        for (std::uint32_t i = 0; i < items.size(); ++i) {
            if (items[i].kind == kind) {
                return i;
            }
        }
        // With no such item, a failure is recorded and 0 is returned, which is a real index, so
        // the test goes on with item 0.
        ADD_FAILURE() << "no item of kind " << kind;
        return 0;
    }
    int selectedLine() { return editorView().Editor().SelStart().line; }
    static void choose(QComboBox* combo, int index)
    {
        // setCurrentIndex emits currentIndexChanged but not activated, which Qt sends only for a
        // user's choice. Emitting activated as well makes the panel and the toolbar react as they
        // would to a choice from the list.
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void startRun()
    {
        // A run already going is kept. A failed assert returns from this helper only, so the
        // caller's next steps still run.
        if (!view->IsRunning()) {
            ASSERT_TRUE(run(cmd::RunForward));
        }
        ASSERT_TRUE(view->IsRunning());
    }

    SimuView* view = nullptr;
    // Holds command ids in the order the wrapped handlers ran them, across every click and key
    // since the last clear.
    std::vector<int> issued;
};

TEST_F(ToolpathPanelTest, TheMoveListShowsTheMoveAndTheEditorSelectsItsLine)
{
    ASSERT_NE(load(kMoves), nullptr);
    // Moves are found by kind rather than by fixed index, so the checks hold whatever items the
    // records keep before them.
    const std::uint32_t arc = firstOfKind(nc::kItemCwArc);
    const std::uint32_t feed = firstOfKind(nc::kItemFeed);
    const std::uint32_t toolChange = firstOfKind(nc::kItemToolChange);
    const auto count = static_cast<std::uint32_t>(view->Records().items.size());
    ASSERT_EQ(view->Records().items.back().kind, nc::kItemFeed);
    EXPECT_EQ(panel().MoveList().Label(0), "TYPE:");
    EXPECT_EQ(panel().MoveList().Label(10), " RA =");

    view->ShowMove(arc);
    EXPECT_EQ(values(), (QStringList{"CW", "10.0000", "0.0000", "0.0000", "15.0000", "5.0000", "0.0000", "15.0000",
                                     "0.0000", "0.0000", "5.0000"}));
    EXPECT_EQ(selectedLine(), 2);

    // The first feed runs from the origin to X10. A line fills only the type and its two points
    // and leaves the four centre and radius rows empty.
    view->ShowMove(feed);
    EXPECT_EQ(values(), (QStringList{"LINE", "0.0000", "0.0000", "0.0000", "10.0000", "0.0000", "0.0000", "", "", "",
                                     ""}))
        << "a line empties CX to RA";
    EXPECT_EQ(selectedLine(), 1);

    // A tool change has no move to show, so the list and the editor keep what the feed left.
    view->ShowMove(toolChange);
    EXPECT_EQ(values()[0], "LINE") << "a tool change leaves the list";
    EXPECT_EQ(selectedLine(), 1) << "and the editor";

    // count is one past the last index, yet it still shows the final feed; count + 1 then changes
    // nothing.
    view->ShowMove(count);
    EXPECT_EQ(values()[4], "30.0000") << "the move count shows the last move";
    EXPECT_EQ(selectedLine(), 4);
    view->ShowMove(count + 1);
    EXPECT_EQ(values()[4], "30.0000") << "beyond it nothing";
}

TEST_F(ToolpathPanelTest, ThePickButtonsRunThePickCommandsAndFollowTheModesAndPickingInTheProgramSelectsNoLine)
{
    ASSERT_NE(load(kMoves), nullptr);
    // Both buttons toggle a pick mode, and their checked states mirror the view's mode after each
    // click.
    auto* path = control<QPushButton>(panel::PickPath);
    auto* program = control<QPushButton>(panel::PickProgram);
    ASSERT_TRUE(path->isEnabled());
    QTest::mouseClick(program, Qt::LeftButton);
    EXPECT_TRUE(view->IsPickProgram());
    EXPECT_TRUE(program->isChecked());
    EXPECT_FALSE(path->isChecked());
    QTest::mouseClick(path, Qt::LeftButton);
    EXPECT_TRUE(view->IsPickPath());
    EXPECT_FALSE(view->IsPickProgram()) << "one mode ends the other";
    EXPECT_TRUE(path->isChecked());
    EXPECT_FALSE(program->isChecked());
    QTest::mouseClick(program, Qt::LeftButton);
    ASSERT_TRUE(view->IsPickProgram());

    // With program picking on, the selection left by showing the feed must survive showing the
    // arc, which is on another line.
    view->ShowMove(firstOfKind(nc::kItemFeed));
    const int selected = selectedLine();
    view->ShowMove(firstOfKind(nc::kItemCwArc));
    EXPECT_EQ(values()[0], "CW") << "the list shows the move";
    EXPECT_EQ(selectedLine(), selected) << "picking in the program keeps the editor's selection";
    // A further click on the program button turns its mode off again.
    QTest::mouseClick(program, Qt::LeftButton);
    EXPECT_FALSE(view->IsPickProgram());
    EXPECT_FALSE(program->isChecked());
}

// The editor's text shortened after the load: a move's line beyond the editor's last line
// is not selected (nothing is read past the editor's lines).
TEST_F(ToolpathPanelTest, AMoveOnALineTheEditorNoLongerHasSelectsNothing)
{
    ASSERT_NE(load(kMoves), nullptr);
    view->ShowMove(firstOfKind(nc::kItemFeed));
    ASSERT_EQ(selectedLine(), 1);
    editor::CTextEditor& text = editorView().Editor();
    const int last = text.GetLineCount() - 1;
    const auto& lines = editorView().GetLines();
    ASSERT_TRUE(text.DeleteRange({0, lines.LastColumn(0)}, {last, lines.LastColumn(last)}));
    ASSERT_EQ(text.GetLineCount(), 1);
    // The selection before the call, which must come back unchanged.
    const editor::TextPosition start = text.SelStart();
    const editor::TextPosition end = text.SelEnd();
    view->ShowMove(static_cast<std::uint32_t>(view->Records().items.size()) - 1);
    EXPECT_EQ(values()[4], "30.0000") << "the list still shows the move";
    EXPECT_EQ(text.SelStart(), start) << "the move's line 4 is not selected";
    EXPECT_EQ(text.SelEnd(), end);
}

// A program imported from a file is not the editor's text: its moves leave the editor's
// selection alone, though the editor has a line of the same number.
TEST_F(ToolpathPanelTest, AnImportedProgramsMovesSelectNoEditorLine)
{
    ASSERT_NE(load(kMoves), nullptr);
    view->ShowMove(firstOfKind(nc::kItemFeed));
    ASSERT_EQ(selectedLine(), 1);
    ASSERT_TRUE(view->ImportProgramFile(file("imported.nc", "G0 X0 Y0 Z0\r\nG0 X1\r\nG0 X2\r\nG1 X30 F100\r\n")));
    EXPECT_FALSE(view->EditorSync());
    // With moves from an imported file, editor sync is off and its check cannot turn it on.
    EXPECT_FALSE(control<QCheckBox>(panel::EditorSync)->isEnabled());
    ASSERT_EQ(selectedLine(), 1);
    view->ShowMove(firstOfKind(nc::kItemFeed));
    EXPECT_EQ(values()[4], "30.0000") << "the list shows the imported move";
    EXPECT_EQ(selectedLine(), 1) << "not the editor's line 3";
}

TEST_F(ToolpathPanelTest, AnIntervalTakesOneToTenAndKeepsItsValueOtherwise)
{
    ASSERT_NE(load(kMoves), nullptr);
    // Each interval edit is paired with the getter of the value it sets; both edits start at 1.
    const struct {
        int id;
        std::function<int()> interval;
    } edits[] = {
        {panel::StepInterval, [this] { return view->Runs().StepInterval(); }},
        {panel::LayerInterval, [this] { return view->Layers().LayerInterval(); }},
    };
    for (const auto& e : edits) {
        QLineEdit* edit = control<QLineEdit>(e.id);
        ASSERT_EQ(edit->text(), "1");
        const struct {
            const char* typed;
            int interval;
            bool message;
        } cases[] = {{"11", 1, true}, {"0", 1, true}, {"3", 3, false}, {"3", 3, false}};
        for (const auto& c : cases) {
            messages.clear();
            // Selecting all first makes the typed characters replace the text instead of being
            // added to it.
            edit->selectAll();
            QTest::keyClicks(edit, c.typed);
            EXPECT_EQ(e.interval(), c.interval) << e.id << " " << c.typed;
            EXPECT_EQ(edit->text(), QString::number(c.interval)) << e.id << " " << c.typed;
            EXPECT_EQ(messages, c.message ? QStringList{kIntervalRange} : QStringList{}) << e.id << " " << c.typed;
        }
    }
}

TEST_F(ToolpathPanelTest, EachRunButtonIssuesItsCommandEnterRepeatsTheLastAndEscForgetsIt)
{
    ASSERT_NE(load(kMoves), nullptr);
    // The largest speed lets each run a button starts finish quickly, so the wait after each click
    // stays short.
    setSpeed(toolpath::kLargestSpeed);
    std::vector<int> expected;
    for (const auto& [button, id] : kRunButtons) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        expected.push_back(id);
        // The panel keeps the last run button pressed, and this is what Enter repeats.
        EXPECT_EQ(panel().LastRunCommand(), button);
        // Each run is allowed to end before the next button, so no click meets a simulation that
        // is still running.
        ASSERT_TRUE(waitFor([this] { return !view->IsRunning(); }));
    }
    EXPECT_EQ(issued, expected);

    // Goes back to the start, then clears issued so that only the three repeats below are counted.
    run(cmd::BackToStart);
    settle();
    issued.clear();
    QTest::mouseClick(control<QPushButton>(panel::StepForward), Qt::LeftButton);
    QTest::keyClick(&panel(), Qt::Key_Return);
    // Return in the step-interval edit repeats the command too, rather than being taken by the
    // edit.
    QTest::keyClick(control<QLineEdit>(panel::StepInterval), Qt::Key_Return);
    EXPECT_EQ(issued, (std::vector<int>{cmd::StepForward, cmd::StepForward, cmd::StepForward}))
        << "Enter repeats the last button wherever the panel's focus is";

    QTest::keyClick(&panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel().isVisible()) << "Esc hides the panel";
    // -1 is the value for no remembered button.
    EXPECT_EQ(panel().LastRunCommand(), -1) << "and forgets the button";
    // The main frame is activated again and the action states are refreshed, so Ctrl+L reaches an
    // enabled command.
    QApplication::setActiveWindow(app().MainFrame());
    table().updateStates();
    QTest::keyClick(view, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(panel().isVisible()) << "Ctrl+L (显示操作面板) shows it again";
    // issued stays at the three step commands from before.
    QTest::keyClick(&panel(), Qt::Key_Return);
    EXPECT_EQ(issued.size(), 3u) << "Enter after Esc repeats nothing";
}

TEST_F(ToolpathPanelTest, TheToolTypeEnablesTheDisplayControlsAndARefusedTypeGoesBack)
{
    ASSERT_NE(load(kMoves), nullptr);
    auto* type = control<QComboBox>(panel::ToolType);
    auto* swatch = control<controls::CColorSwatch>(panel::ToolColour);
    auto* shading = control<QRadioButton>(panel::Shading);
    auto* wireframe = control<QRadioButton>(panel::Wireframe);
    auto* transparent = control<QCheckBox>(panel::Transparent);

    // None disables the colour, the display mode and the transparency.
    choose(type, tools::kind::None);
    EXPECT_EQ(swatch->Color(), toolpath::ui::kDisabledSwatch) << "无 greys the swatch";
    EXPECT_FALSE(swatch->isEnabled());
    EXPECT_FALSE(shading->isEnabled());
    EXPECT_FALSE(wireframe->isEnabled());
    EXPECT_FALSE(transparent->isEnabled());

    // A line tool has a colour but no solid to shade or make transparent.
    choose(type, tools::kind::Line);
    EXPECT_EQ(view->Settings().drawingToolKind, tools::kind::Line);
    EXPECT_TRUE(swatch->isEnabled()) << "直线 keeps the swatch";
    EXPECT_NE(swatch->Color(), toolpath::ui::kDisabledSwatch);
    EXPECT_FALSE(shading->isEnabled());
    EXPECT_FALSE(wireframe->isEnabled());
    EXPECT_FALSE(transparent->isEnabled());

    // No tool library in the program's folder: the view refuses a library type.
    messages.clear();
    // Cylinder is refused here: the combo is put back to Line and the setting is unchanged.
    choose(type, tools::kind::Cylinder);
    EXPECT_FALSE(messages.isEmpty()) << "the view says why";
    EXPECT_EQ(type->currentIndex(), tools::kind::Line) << "the combo goes back";
    EXPECT_EQ(view->Settings().drawingToolKind, tools::kind::Line);

    // A solid tool: the transparency follows the shaded display.
    panel().SetToolType(tools::kind::Ball);
    panel().SetShaded(true);
    EXPECT_TRUE(shading->isEnabled());
    EXPECT_TRUE(transparent->isEnabled());
    // Choosing wireframe writes display 0 and disables the transparency; choosing shading again
    // writes 1 and enables it.
    QTest::mouseClick(wireframe, Qt::LeftButton);
    EXPECT_TRUE(wireframe->isChecked());
    EXPECT_FALSE(transparent->isEnabled()) << "透明 follows Shading";
    EXPECT_EQ(view->Settings().tool.display, 0);
    QTest::mouseClick(shading, Qt::LeftButton);
    EXPECT_TRUE(transparent->isEnabled());
    EXPECT_EQ(view->Settings().tool.display, 1);
}

TEST_F(ToolpathPanelTest, DuringARunEveryDisplayControlRefusesStopsTheRunAndShowsItsStateAgain)
{
    ASSERT_NE(load(kLongFeed), nullptr);
    // A solid tool type shown, so that the display controls can be used.
    panel().SetToolType(tools::kind::Ball);
    panel().SetShaded(true);
    auto click = [this](int id) {
        return [this, id] { QTest::mouseClick(control<QWidget>(id), Qt::LeftButton, {}, QPoint(4, 4)); };
    };
    // Each combo use emits activated as a user's choice would, so the panel's refusal path runs.
    auto pick = [this](int id, int index) { return [this, id, index] { choose(control<QComboBox>(id), index); }; };
    const struct {
        int id;
        std::function<void()> use;
    } controls[] = {
        {panel::ToolType, pick(panel::ToolType, tools::kind::Line)},
        {panel::LayerMode, pick(panel::LayerMode, 0)},
        {panel::EditorSync, click(panel::EditorSync)},
        {panel::Envelope, click(panel::Envelope)},
        {panel::Transparent, click(panel::Transparent)},
        {panel::Wireframe, click(panel::Wireframe)},
        {panel::Shading, click(panel::Shading)},
        {panel::ToolColour, click(panel::ToolColour)},
        {panel::PartColour, click(panel::PartColour)},
        {panel::ShowPart, click(panel::ShowPart)},
    };
    // Records the checked state of the six check and radio buttons, to compare before and after
    // each refused use.
    const auto checks = [this] {
        QList<bool> states;
        for (const int id : {panel::EditorSync, panel::Envelope, panel::Transparent, panel::Shading, panel::Wireframe,
                             panel::ShowPart}) {
            states << control<QAbstractButton>(id)->isChecked();
        }
        return states;
    };
    // Kept so that the end of the test can show no refused use changed the view.
    const bool envelope = view->EnvelopeShown();
    const bool sync = view->EditorSync();
    for (const auto& c : controls) {
        // Each control gets a fresh run, because each refusal also stops the run.
        startRun();
        // The panel's timer disables the controls during a run; a use just before it did
        // not come yet is what the refusal is for.
        panel().EnableControls(true);
        const QList<bool> before = checks();
        const int type = control<QComboBox>(panel::ToolType)->currentIndex();
        const int layers = control<QComboBox>(panel::LayerMode)->currentIndex();
        messages.clear();
        c.use();
        // Expects exactly one stop-first message for each use.
        EXPECT_EQ(messages, QStringList{kStopFirst}) << c.id;
        EXPECT_EQ(checks(), before) << c.id << ": the checks and radios are put back";
        // The combos show their former choice again.
        EXPECT_EQ(control<QComboBox>(panel::ToolType)->currentIndex(), type) << c.id;
        EXPECT_EQ(control<QComboBox>(panel::LayerMode)->currentIndex(), layers) << c.id;
        EXPECT_TRUE(waitFor([this] { return !view->IsRunning(); })) << c.id << ": the run stops at its next step";
    }
    EXPECT_EQ(view->EnvelopeShown(), envelope) << "nothing was applied";
    EXPECT_EQ(view->EditorSync(), sync);
}

TEST_F(ToolpathPanelTest, WhileShownThePanelFollowsThePickingCommandsStateDisabledDuringARun)
{
    ASSERT_NE(load(kLongFeed), nullptr);
    auto* layers = control<QComboBox>(panel::LayerMode);
    auto* partSwatch = control<controls::CColorSwatch>(panel::PartColour);
    const QColor part = partSwatch->Color();
    EXPECT_TRUE(layers->isEnabled()) << "enabled once the load has enabled the commands";
    startRun();
    // The panel disables its controls from its timer, so the test waits for that instead of
    // checking at once.
    EXPECT_TRUE(waitFor([layers] { return !layers->isEnabled(); }));
    EXPECT_FALSE(partSwatch->isEnabled());
    // A disabled swatch shows the disabled colour, and the part colour comes back after the pause.
    EXPECT_EQ(partSwatch->Color(), toolpath::ui::kDisabledSwatch);
    EXPECT_TRUE(control<QSlider>(panel::Speed)->isEnabled()) << "the speed is never disabled";
    ASSERT_TRUE(run(cmd::Pause));
    ASSERT_TRUE(waitFor([this] { return !view->IsRunning(); }));
    EXPECT_TRUE(waitFor([layers] { return layers->isEnabled(); }));
    EXPECT_EQ(partSwatch->Color(), part);
}

TEST_F(ToolpathPanelTest, ActivatingAnotherProgramWindowHidesThePanel)
{
    ASSERT_NE(load(kMoves), nullptr);
    ASSERT_TRUE(panel().isVisible());
    // Opening a second file gives it its own frame, which becomes the active one.
    app().OpenDocumentByName(file("other.nc", std::string(kMoves)));
    settle();
    ASSERT_NE(documents->ActiveFrame(), frame);
    EXPECT_FALSE(panel().isVisible()) << "a shown panel belongs to the active program";
}

TEST_F(ToolpathPanelTest, EndingTheSimulationHidesThePanel)
{
    ASSERT_NE(load(kMoves), nullptr);
    ASSERT_TRUE(panel().isVisible());
    // Ending the simulation unloads the program and hides the panel over it.
    ASSERT_TRUE(run(cmd::EndSimulation));
    EXPECT_FALSE(view->IsSimulationLoaded());
    EXPECT_FALSE(panel().isVisible()) << "no panel over a program that is gone";
}

TEST_F(ToolpathPanelTest, TheSpeedTrackbarWithTheFocusSetsTheToolbarSliderAndTheViewsSpeed)
{
    ASSERT_NE(load(kMoves), nullptr);
    auto* speed = control<QSlider>(panel::Speed);
    // After the load, the trackbar stands at 0, the view's speed.
    EXPECT_EQ(speed->value(), 0) << "a load puts the trackbar to the view's speed";
    // The panel is made active and the trackbar focused, so the keys go to the trackbar and not to
    // the view.
    QApplication::setActiveWindow(&panel());
    speed->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), speed) << "the panel holds the focus, not the view";
    // End moves the trackbar to its maximum, and the toolbar slider and the view's speed both take
    // that value.
    QTest::keyClick(speed, Qt::Key_End);
    settle();
    EXPECT_EQ(app().MainFrame()->SimulationSpeedSlider()->Value(), toolpath::ui::kPanelSpeedMaximum);
    EXPECT_EQ(view->Runs().Speed(), toolpath::ui::kPanelSpeedMaximum);
    // PageDown lowers the trackbar by one page step, and both followers take whatever value it now
    // has.
    QTest::keyClick(speed, Qt::Key_PageDown);
    settle();
    EXPECT_EQ(view->Runs().Speed(), speed->value());
    EXPECT_EQ(app().MainFrame()->SimulationSpeedSlider()->Value(), speed->value());
    EXPECT_LT(view->Runs().Speed(), toolpath::ui::kPanelSpeedMaximum);
}

TEST_F(ToolpathPanelTest, TheCurrentLevelRunsFromItsPlungeToBeforeItsRetractFromThePanelAndTheToolbar)
{
    ASSERT_NE(load(kRoughing), nullptr);
    ASSERT_EQ(view->PathKind(), toolpath::kPathLevels);
    const auto all = static_cast<std::uint32_t>(view->Records().items.size());
    // With a step interval of 10, one step forward lands among moves 9 to 13. These are the five
    // feeds of the second level, between its plunge at 8 and its retract at 14.
    view->Runs().SetStepInterval(10);
    ASSERT_TRUE(run(cmd::StepForward));
    settle();
    ASSERT_GE(view->CurrentMove(), 9u);
    ASSERT_LE(view->CurrentMove(), 13u) << "a feed at Z-2";

    QComboBox* toolbar = app().MainFrame()->DisplayLayerCombo();
    const struct {
        std::function<void(int)> choose;
        const char* where;
    } ways[] = {
        {[this](int mode) { choose(control<QComboBox>(panel::LayerMode), mode); }, "the panel"},
        {[toolbar](int mode) { choose(toolbar, mode); }, "the toolbar"},
    };
    for (const auto& way : ways) {
        // Mode 0 shows the current level, from its plunge at 8 up to but not including its retract
        // at 14.
        way.choose(0);
        EXPECT_EQ(view->ShownFrom(), 8u) << way.where << ": the plunge from 10 to -2";
        EXPECT_EQ(view->ShownTo(), 14u) << way.where << ": up to the retract, not shown";
        // Mode 1 shows every move, from 0 to the item count.
        way.choose(1);
        EXPECT_EQ(view->ShownFrom(), 0u) << way.where;
        EXPECT_EQ(view->ShownTo(), all) << way.where;
    }
}

TEST_F(ToolpathPanelTest, ForPassesTheCurrentLayerComesFromTheLayerCommandsAndTheCurrentMoveStays)
{
    ASSERT_NE(load(kZigZag), nullptr);
    ASSERT_EQ(view->PathKind(), toolpath::kPathPasses);
    const auto all = static_cast<std::uint32_t>(view->Records().items.size());
    // A step of three moves puts the current move inside the zig-zag.
    view->Runs().SetStepInterval(3);
    ASSERT_TRUE(run(cmd::StepForward));
    settle();
    const std::uint32_t current = view->CurrentMove();
    // For passes, choosing the current layer runs layer backward and then layer forward to find
    // the range. This leaves layer forward as the last repeatable command, and then the current
    // move is put back.
    view->SetLayerDisplay(0);
    EXPECT_EQ(view->Runs().LastRepeatable(), cmd::ForwardByLayer) << "layer backward, then layer forward";
    EXPECT_EQ(view->CurrentMove(), current) << "the current move is put back";
    // The shown range contains the current move and is shorter than the whole program.
    EXPECT_LE(view->ShownFrom(), current);
    EXPECT_GT(view->ShownTo(), current);
    EXPECT_LT(view->ShownTo() - view->ShownFrom(), all) << "one pass, not the whole program";
}

TEST_F(ToolpathPanelTest, TheEnvelopeCheckRepaintsWithoutTheBoxAndThePartCheckShowsAndHidesThePart)
{
    ASSERT_NE(load(kMoves), nullptr);
    ASSERT_TRUE(view->EnvelopeShown());
    const QImage with = view->TraceImage();
    // Unchecking the envelope hides the box, so the repainted trace must differ from the one that
    // had it.
    QTest::mouseClick(control<QCheckBox>(panel::Envelope), Qt::LeftButton);
    EXPECT_FALSE(view->EnvelopeShown());
    settle();
    EXPECT_GT(differingPixels(with, view->TraceImage()), 0) << "the box is gone from the picture";

    auto* part = control<QCheckBox>(panel::ShowPart);
    // The check starts out matching the view, and two clicks turn the part off and on again, or on
    // and off.
    const bool shown = view->IsPartShown();
    EXPECT_EQ(part->isChecked(), shown);
    QTest::mouseClick(part, Qt::LeftButton);
    EXPECT_EQ(view->IsPartShown(), !shown);
    QTest::mouseClick(part, Qt::LeftButton);
    EXPECT_EQ(view->IsPartShown(), shown);
}

// The document shows and hides the part (an import, the part dialog): the panel's box
// follows, so it never says "not shown" over a part that is drawn.
TEST_F(ToolpathPanelTest, ThePartCheckTellsWhetherThePartIsDrawnWhoeverShowsOrHidesIt)
{
    ASSERT_NE(load(kMoves), nullptr);
    quorel::CQuorelDoc* document = activeDocument();
    ASSERT_NE(document, nullptr);
    // A triangle under the path, as an import leaves it.
    const float a[3] = {-5, -10, -1}, b[3] = {40, -10, -1}, c[3] = {20, 20, -1};
    // The triangle is added to the document's part, which starts out hidden.
    ASSERT_TRUE(document->GetPartTriangles()->AddTriangle(a, b, c));
    auto* check = control<QCheckBox>(panel::ShowPart);
    ASSERT_FALSE(view->IsPartShown());
    settle();
    const QImage without = view->TraceImage();
    // Each round sets the document's flag and refreshes its part views, then checks the view, the
    // panel's check and the picture. The sequence true, false, true covers showing, hiding and
    // showing again.
    for (const bool shown : {true, false, true}) {
        document->m_bShowPart = shown;
        document->RefreshPartViews();
        settle();
        EXPECT_EQ(view->IsPartShown(), shown);
        EXPECT_EQ(check->isChecked(), shown) << "shown " << shown;
        EXPECT_EQ(differingPixels(without, view->TraceImage()) > 0, shown) << "the part is drawn when shown";
    }
    // And the box still works the other way.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(view->IsPartShown());
    EXPECT_FALSE(check->isChecked());
}

}  // namespace
}  // namespace doctest
