/*
 * Checks how the program document drives its two simulation views and its part commands. The fake
 * tool-path and cutting views record each call the document makes in their calls lists. The
 * fixture installs both in the frame of a freshly opened program, so each test only sets document
 * fields, runs a document command and compares the recorded calls and the messages shown.
 */
#include "program_fixture.h"

#include "docview/part_view_roles.h"
#include "docview/simulation_view_roles.h"

namespace doctest {
namespace {

// The simulation views as the document sees them: they note what they were asked.
class ToolpathView : public QWidget, public quorel::IToolpathFrameView, public quorel::IToolpathPartView {
public:
    // Every query the document does not need in these tests answers false and every action does
    // nothing, so only the part calls leave a trace in calls.
    void SetRunFlag(bool) override {}
    bool IsRunning() const override { return false; }
    void StopAndHidePanels() override {}
    void CloseMeasureWindows(int) override {}
    bool IsSimulationActive() const override { return false; }
    bool IsSimulationLoaded() const override { return false; }
    bool CanGoForward() const override { return false; }
    bool CanGoBack() const override { return false; }
    bool IsChecking() const override { return false; }
    bool IsPickPath() const override { return false; }
    bool IsPickProgram() const override { return false; }
    void PostLoad() override {}
    void ClearProgram() override {}
    void ResetMouseModes() override {}
    void ApplySpeed() override {}
    // The colour is recorded by its #rrggbb name, so QColor(10, 20, 30) becomes "colour #0a141e"
    // (10, 20 and 30 are 0a, 14 and 1e in hex).
    void SetPartColor(const QColor& colour) override { calls << "colour " + colour.name(); }
    QColor PartColor() const override { return Qt::black; }
    void ShowPart(bool show) override { calls << QStringLiteral("show %1").arg(show); }
    bool IsPartShown() const override { return false; }
    void UpdatePart() override { calls << "update"; }
    QStringList calls;
};

// The frame view reports an active, loaded simulation, while loaded and cut steer the two queries
// that the part refresh and the tool list ask of the part view.
class CuttingView : public QWidget, public quorel::ICuttingFrameView, public quorel::ICuttingPartView {
public:
    bool IsSimulationActive() const override { return true; }
    bool IsSimulationLoaded() const override { return true; }
    bool IsCutting() const override { return false; }
    bool IsModelBusy() const override { return false; }
    bool ShowsStock() const override { return false; }
    bool ShowsCutModel() const override { return false; }
    bool ShowsPart() const override { return false; }
    bool IsAllowanceShown() const override { return false; }
    void PostLoad() override {}
    void EndCutting() override {}
    void ResetMouseMode() override {}
    void CloseQueryDialogs(int) override {}
    bool HasLoadedSimulation() const override { return loaded; }
    void ApplyPartModel() override { calls << "apply"; }
    bool HasCutResult() const override { return cut; }
    void ResetCut() override { calls << "reset"; }
    // When false, the document should skip ApplyPartModel on this view.
    bool loaded = true;
    // When true, the view holds a cut that the tool list may reset.
    bool cut = true;
    QStringList calls;
};

struct DocumentPartsTest : ProgramTest {
    void SetUp() override
    {
        // Closing is configured not to ask, so documents still open at teardown close without a
        // question.
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        app().OpenDocumentByName(file("a.nc", "G0\r\n"));
        frame = documents->ActiveFrame();
        ASSERT_NE(frame, nullptr);
        toolpath = new ToolpathView;
        cutting = new CuttingView;
        // Both views replace whatever the frame had; from here on the document talks to these
        // fakes.
        frame->SetSimuView(toolpath);
        frame->SetSolidCutView(cutting);
    }
    quorel::CChildFrame* frame = nullptr;
    ToolpathView* toolpath = nullptr;
    CuttingView* cutting = nullptr;
};

TEST_F(DocumentPartsTest, RefreshShowsThePartInBothSimulationViews)
{
    quorel::CQuorelDoc& document = frame->Document();
    document.m_crPart = QColor(10, 20, 30);
    document.m_bShowPart = true;
    // The tool-path view is told colour, visibility and then to redraw, in that order; the cutting
    // view only re-applies the part model.
    document.RefreshPartViews();
    EXPECT_EQ(toolpath->calls, (QStringList{"colour #0a141e", "show 1", "update"}));
    EXPECT_EQ(cutting->calls, QStringList{"apply"});
    // With no loaded simulation the cutting view gets no further apply, so its list still holds
    // one entry.
    cutting->loaded = false;
    document.RefreshPartViews();
    EXPECT_EQ(cutting->calls, QStringList{"apply"});
}

TEST_F(DocumentPartsTest, TheToolListAsksBeforeItResetsACutInTheActiveCuttingView)
{
    quorel::CQuorelDoc& document = frame->Document();
    int dialogs = 0;
    document.SetToolListDialog([&](quorel::CQuorelDoc&) { ++dialogs; });
    // Cutting is started and the cutting view is given keyboard focus, which makes it the view the
    // tool list treats as active.
    frame->OnStartCutting();
    QApplication::setActiveWindow(app().MainFrame());
    cutting->setFocusPolicy(Qt::StrongFocus);
    cutting->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), cutting);
    // The first answer is No: the question is shown and neither the dialog nor the reset runs.
    answer = QMessageBox::No;
    document.OnToolList();
    EXPECT_EQ(messages, QStringList{"此操作将重置先前的切削，你确定要继续吗?"});
    EXPECT_EQ(dialogs, 0);
    // With Yes the cut is reset and then the tool-list dialog opens.
    answer = QMessageBox::Yes;
    document.OnToolList();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(cutting->calls, QStringList{"reset"});
    // With the editor active nothing is asked.
    messages.clear();
    // Moving focus to the editor means no cutting view is active, so the dialog opens straight
    // away.
    frame->EditorView()->setFocus();
    document.OnToolList();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(dialogs, 2);
}

TEST_F(DocumentPartsTest, PartOperationsNeedAnImportedPart)
{
    // With no part imported the operation stops at its message and leaves the part mesh empty.
    frame->Document().OnPartOperation();
    EXPECT_EQ(messages, QStringList{"请先导入零件"});
    EXPECT_EQ(frame->Document().GetPartTriangles()->GetTriangleCount(), 0u);
    // The part tolerance stays at the simulator's setting.
    EXPECT_EQ(frame->Document().m_strPartTolerance, app().Simulator().partTolerance);
}

}  // namespace
}  // namespace doctest
