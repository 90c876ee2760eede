#include "program_fixture.h"

#include "app/cutting_settings_command.h"
#include "app/doc/toolpath_part_commands.h"
#include "app/frame/cutting_view_install.h"
#include "app/frame/toolpath_view_install.h"
#include "app/simulator_settings_command.h"
#include "app/transfer_commands.h"
#include "docview/command_ids.h"
#include "cutting/view/solid_cut_view.h"
#include "support/hang_bound.h"
#include "toolpath/ui/simu_view.h"

#include <QTest>

#include <algorithm>
#include <map>
#include <set>

namespace doctest {
namespace {

using quorel::CChildFrame;
using quorel::CommandSet;

struct CommandRouteTest : ProgramTest {
    void SetUp() override
    {
        // The main frame's command groups main.cpp registers.
        app().FrameCommandGroups() = {};
        app().FrameCommandGroups().add([](CommandSet& commands, quorel::CMainFrame& frame) {
            quorel::addTransferCommands(commands, frame, quorel::transferDialogs());
        });
        app().FrameCommandGroups().add([](CommandSet& commands, quorel::CMainFrame&) {
            quorel::addSimulatorColorsCommand(commands, app());
        });
        app().AppCommandGroups() = {};
        app().AppCommandGroups().add(&quorel::addSimulatorSettingsCommand);
        app().AppCommandGroups().add(&quorel::addCuttingSettingsCommand);
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
    }
    CChildFrame* open(std::string_view name)
    {
        app().OpenDocumentByName(file(name, "G0 X1\r\nM30\r\n"));
        return documents->ActiveFrame();
    }
    quorel::CommandTable& table() { return app().MainFrame()->Commands(); }
    bool enabled(int id)
    {
        table().updateStates();
        return table().action(id)->isEnabled();
    }
    bool checked(int id)
    {
        table().updateStates();
        return table().action(id)->isChecked();
    }
    bool run(int id) { return table().execute(id); }
    void activate(CChildFrame* frame) { app().MainFrame()->MdiArea()->setActiveSubWindow(frame); }
};

// What a view's command answers, per editor view.
struct ViewProbe {
    int runs = 0;
    bool enabled = true;
    bool checked = false;
};

TEST_F(CommandRouteTest, AViewCommandRunsOnTheActiveDocumentAndShadowsTheFrames)
{
    // A command group of the editor view, as a later editor command would register it, and
    // the main frame's command of the same id.
    constexpr int kProbe = cmd::GoToLine;
    std::map<const editor::CQuorelView*, ViewProbe> probes;
    documents->CommandGroups().editorView.add([&probes](CommandSet& commands, editor::CQuorelView& view) {
        ViewProbe& probe = probes[&view];
        commands.add(kProbe, {[&probe] { ++probe.runs; }, [&probe] { return probe.enabled; },
                              [&probe] { return probe.checked; }});
    });
    int frameRuns = 0;
    table().bind(kProbe, {[&frameRuns] { ++frameRuns; }, {}, {}});

    CChildFrame* a = open("a.nc");
    CChildFrame* b = open("b.nc");
    ASSERT_NE(a, b);
    ViewProbe& probeA = probes[a->EditorView()];
    ViewProbe& probeB = probes[b->EditorView()];
    probeA.checked = true;
    probeB.enabled = false;

    // B is active: its view's state, and a disabled command does not run.
    EXPECT_FALSE(enabled(kProbe));
    EXPECT_FALSE(run(kProbe));
    probeB.enabled = true;
    EXPECT_TRUE(enabled(kProbe));
    EXPECT_FALSE(checked(kProbe));
    ASSERT_TRUE(run(kProbe));
    EXPECT_EQ(probeB.runs, 1);
    EXPECT_EQ(probeA.runs, 0);

    // A's sub-window active: the same action runs on A and shows A's check mark.
    activate(a);
    EXPECT_TRUE(checked(kProbe));
    ASSERT_TRUE(run(kProbe));
    EXPECT_EQ(probeA.runs, 1);
    EXPECT_EQ(probeB.runs, 1);
    EXPECT_EQ(frameRuns, 0) << "the view's command shadows the frame's";

    // The editor's own commands follow the active document too.
    ASSERT_TRUE(run(cmd::EditSelectAll));
    EXPECT_TRUE(a->EditorView()->CanEditCopy());
    EXPECT_FALSE(b->EditorView()->CanEditCopy());
    ASSERT_TRUE(run(cmd::EditCut));
    EXPECT_EQ(a->EditorView()->GetLineCount(), 1);
    EXPECT_EQ(b->EditorView()->GetLineCount(), 2);
    EXPECT_TRUE(enabled(cmd::EditUndo));
    activate(b);
    EXPECT_FALSE(enabled(cmd::EditUndo)) << "B has nothing to undo";
    EXPECT_FALSE(enabled(cmd::EditCopy));

    // With no program open, the frame's command of the id is the one left.
    documents->CloseAllDocuments();
    ASSERT_TRUE(run(kProbe));
    EXPECT_EQ(frameRuns, 1);
}

bool isMdiTabGroupCommand(int id) { return id >= cmd::MdiTabNewGroupVertical && id <= cmd::MdiTabNextGroup; }

TEST_F(CommandRouteTest, EveryMenuCommandHasAHolder)
{
    // The program's simulation views with their command groups, as main.cpp installs them.
    quorel::InstallToolpathView(*documents, app());
    documents->CommandGroups().document.add(quorel::ToolpathPartCommands);
    quorel::InstallCuttingView(*documents, app());
    CChildFrame* frame = open("a.nc");
    const auto unboundNow = [this](const char* where) {
        std::set<int> unbound;
        int counted = 0;
        for (const auto& [id, action] : table().actions()) {
            if (isMdiTabGroupCommand(id)) {
                continue;
            }
            ++counted;
            if (!table().isBound(id)) {
                unbound.insert(id);
            }
        }
        std::string printed;
        for (const int id : unbound) {
            printed += std::to_string(id) + ",\n";
        }
        std::cout << unbound.size() << " of " << counted << " commands without a handler (" << where << "):\n"
                  << printed;
        return unbound;
    };
    const std::set<int> withEditor = unboundNow("the editor active");

    // Again with the tool-path view the active view: its commands come first, and the
    // editor view's own commands are not on the route meanwhile.
    QApplication::setActiveWindow(app().MainFrame());
    ASSERT_TRUE(run(cmd::StartSimulation));
    auto* view = dynamic_cast<toolpath::SimuView*>(frame->ToolpathView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view, testsupport::kHangBoundMs));
    QTest::mouseClick(view, Qt::LeftButton, {}, view->rect().center());
    ASSERT_EQ(frame->ActiveView(), view);
    ASSERT_TRUE(view->HasContext());
    const std::set<int> withView = unboundNow("the tool-path view active");
    const std::vector<int> editorCommands = frame->EditorView()->ViewCommands().ids();

    // Once more with the cutting view the active view.
    ASSERT_TRUE(run(cmd::EndSimulation));
    ASSERT_TRUE(run(cmd::StartCutting));
    auto* cuttingView = dynamic_cast<cutting::CSolidCutView*>(frame->CuttingView());
    ASSERT_NE(cuttingView, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cuttingView, testsupport::kHangBoundMs));
    QApplication::processEvents();
    QTest::mouseClick(cuttingView, Qt::LeftButton, {}, cuttingView->rect().center());
    ASSERT_EQ(frame->ActiveView(), cuttingView);
    ASSERT_TRUE(cuttingView->IsSimulationLoaded());
    const std::set<int> withCuttingView = unboundNow("the cutting view active");
    const std::vector<int> toolpathCommands = view->ViewCommands().ids();
    // A view's own commands have a handler only while that view is the active one.
    const std::vector<int> cuttingCommands = cuttingView->ViewCommands().ids();
    const auto inCuttingView = [&cuttingCommands](int id) {
        return std::find(cuttingCommands.begin(), cuttingCommands.end(), id) != cuttingCommands.end();
    };
    for (const int id : withEditor) {
        EXPECT_TRUE(withView.count(id) == 0 || inCuttingView(id))
            << id << " lost its handler";
    }
    for (const int id : withView) {
        const bool editorOnly = std::find(editorCommands.begin(), editorCommands.end(), id) != editorCommands.end();
        EXPECT_TRUE(editorOnly || inCuttingView(id))
            << id << " lost its handler (view active)";
    }
    for (const int id : withCuttingView) {
        const auto among = [id](const std::vector<int>& ids) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        EXPECT_TRUE(among(editorCommands) || among(toolpathCommands))
            << id << " lost its handler (cutting view active)";
    }
}

}  // namespace
}  // namespace doctest
