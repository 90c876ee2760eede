// The part dialogs as the program installs them: the document's part import runs "零件"
// and imports the chosen file; the save-part command, through the command route, runs
// "保存零件" and writes the part where and as the user chose.

#include "program_fixture.h"

#include "app/doc/part_commands.h"
#include "app/doc/part_dialogs.h"
#include "cutting/dialogs/part_import_dlg.h"
#include "cutting/dialogs/save_part_dlg.h"
#include "docview/command_ids.h"
#include "docview/part_view_roles.h"
#include "docview/simulation_view_roles.h"

#include "controls/widgets/display_controls.h"
#include "controls/widgets/shell_folders.h"
#include "modelgate/triangles_handle.h"
#include "support/modal_answer.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cstdint>
#include <fstream>

namespace doctest {
namespace {

using cutting::dialogs::CPartImportDlg;
using cutting::dialogs::CSavePartDlg;

// A tool-path view as the document and the save-part rule see it.
class ToolpathView : public QWidget, public quorel::IToolpathFrameView, public quorel::IToolpathPartView {
public:
    // Only loaded and running change the answers; loaded stands for a program in the view, which
    // decides whether the import dialog shows its colour controls and whether saving the part is
    // allowed.
    void SetRunFlag(bool) override {}
    bool IsRunning() const override { return running; }
    void StopAndHidePanels() override {}
    void CloseMeasureWindows(int) override {}
    bool IsSimulationActive() const override { return loaded; }
    bool IsSimulationLoaded() const override { return loaded; }
    bool CanGoForward() const override { return loaded; }
    bool CanGoBack() const override { return false; }
    bool IsChecking() const override { return false; }
    bool IsPickPath() const override { return false; }
    bool IsPickProgram() const override { return false; }
    void PostLoad() override {}
    void ClearProgram() override {}
    void ResetMouseModes() override {}
    void ApplySpeed() override {}
    // The part look is stored and read back, so the import dialog can start from it.
    void SetPartColor(const QColor& colour) override { partColour = colour; }
    QColor PartColor() const override { return partColour; }
    void ShowPart(bool show) override { partShown = show; }
    bool IsPartShown() const override { return partShown; }
    // updates counts redraws, so a test can check that an import refreshes the view once.
    void UpdatePart() override { ++updates; }
    bool loaded = false;
    bool running = false;
    QColor partColour = Qt::blue;
    bool partShown = false;
    int updates = 0;
};

// A binary STL of the four faces of a tetrahedron.
void writeTetrahedronStl(const std::filesystem::path& file)
{
    // Four corners and four faces given as corner indices.
    const float corner[4][3] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}};
    const int faces[4][3] = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    // The binary layout is an 80-byte header, a 4-byte triangle count, and per face 12 floats (a
    // zero normal and three corners) plus 2 attribute bytes; four faces make 80 + 4 + 4 × 50 = 284
    // bytes.
    std::string bytes(80, ' ');
    const std::uint32_t count = 4;
    bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
    for (const auto& face : faces) {
        const float normal[3] = {0, 0, 0};
        bytes.append(reinterpret_cast<const char*>(normal), sizeof normal);
        for (const int v : face) {
            bytes.append(reinterpret_cast<const char*>(corner[v]), sizeof corner[v]);
        }
        bytes.append(2, '\0');
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

struct PartDialogsTest : ProgramTest {
    void SetUp() override
    {
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        // The real part dialogs are installed, so the tests go through the same import and export
        // dialogs as the program.
        documents->SetPartImportDialog(&quorel::partImportDialogFor);
        documents->SetPartExportDialog(&quorel::runSavePartDialog);
        app().OpenDocumentByName(file("a.nc", "G0 X1\r\nM30\r\n"));
        frame = documents->ActiveFrame();
        ASSERT_NE(frame, nullptr);
        writeTetrahedronStl(appFolder / "part.stl");
    }
    quorel::CQuorelDoc& document() { return frame->Document(); }
    // The tool-path column holds the test's view from now on.
    void useToolpathView()
    {
        view = new ToolpathView;
        frame->SetSimuView(view);
        // Pending deferred deletions run now, so none of them runs in the middle of the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Part import and export run while m_bBusy is set; this pumps events in 10 ms steps until it
    // clears, and gives up with false after 60 seconds.
    bool waitForPartIo()
    {
        QElapsedTimer timer;
        timer.start();
        while (document().m_bBusy.load()) {
            if (timer.elapsed() > 60000) {
                return false;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }
    // Chooses the file in "零件" and confirms; notes whether the colour controls showed.
    void answerImport(const QString& part)
    {
        // The answer is queued before the command runs and acts on the next import dialog shown.
        testsupport::answerNextModal<CPartImportDlg>([this, part](CPartImportDlg& dialog) {
            // The colour controls count as shown only if both the label and the show-part box are
            // visible.
            colourControlsShown = dialog.ColorLabel()->isVisible() && dialog.ShowPartBox()->isVisible();
            startColour = dialog.Swatch()->Color();
            dialog.PathEdit()->setFocus();
            // The path is typed into the edit and OK is clicked, as a user would do.
            QTest::keyClicks(dialog.PathEdit(), part);
            QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        });
    }
    unsigned triangles() { return document().GetPartTriangles()->GetTriangleCount(); }

    quorel::CChildFrame* frame = nullptr;
    ToolpathView* view = nullptr;
    bool colourControlsShown = false;
    QColor startColour;
};

TEST_F(PartDialogsTest, ImportPartRunsTheDialogAndImportsTheBinaryStlChosen)
{
    document().m_crPart = QColor(1, 2, 3);
    answerImport(path("part.stl"));
    document().OnImportPart();
    ASSERT_TRUE(waitForPartIo());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(triangles(), 4u);
    EXPECT_EQ(document().m_strPartPath, path("part.stl"));
    // Without a tool-path part view the dialog starts from the document's look and shows it.
    EXPECT_EQ(startColour, QColor(1, 2, 3));
    EXPECT_TRUE(colourControlsShown);
}

TEST_F(PartDialogsTest, TheImportDialogStartsFromTheToolpathViewsLookShownWhileItHasAProgram)
{
    useToolpathView();
    view->partColour = QColor(0, 0, 200);
    view->partShown = false;
    answerImport(path("part.stl"));
    document().OnImportPart();
    ASSERT_TRUE(waitForPartIo());
    EXPECT_EQ(startColour, QColor(0, 0, 200));
    // The fake view has no program, so the dialog hides the colour controls.
    EXPECT_FALSE(colourControlsShown) << "no program in the tool-path view";
    EXPECT_EQ(triangles(), 4u);
    // The document takes the colour and hidden state from the view, and the view redraws once.
    EXPECT_EQ(document().m_crPart, QColor(0, 0, 200));
    EXPECT_FALSE(document().m_bShowPart);
    EXPECT_EQ(view->updates, 1);

    // Once the view has a program the controls show; this dialog is rejected, so nothing is
    // imported.
    view->loaded = true;
    testsupport::answerNextModal<CPartImportDlg>([this](CPartImportDlg& dialog) {
        colourControlsShown = dialog.ColorLabel()->isVisible() && dialog.ShowPartBox()->isVisible();
        dialog.reject();
    });
    document().OnImportPart();
    EXPECT_TRUE(colourControlsShown);
}

TEST_F(PartDialogsTest, SavePartThroughTheCommandRouteWritesTheAsciiStlChosen)
{
    useToolpathView();
    quorel::CommandTable& commands = app().MainFrame()->Commands();
    const auto enabled = [&commands] {
        commands.updateStates();
        return commands.action(cmd::SavePart)->isEnabled();
    };
    // Saving the part needs a program in the tool-path view and no running tool path.
    EXPECT_FALSE(enabled()) << "no program in the tool-path view";
    view->loaded = true;
    EXPECT_TRUE(enabled());
    view->running = true;
    EXPECT_FALSE(enabled()) << "the tool path runs";
    view->running = false;

    // A part is imported first, so there are four triangles to write.
    answerImport(path("part.stl"));
    document().OnImportPart();
    ASSERT_TRUE(waitForPartIo());
    ASSERT_EQ(triangles(), 4u);

    bool binaryAtStart = false;
    testsupport::answerNextModal<CSavePartDlg>([this, &binaryAtStart](CSavePartDlg& dialog) {
        controls::CShellFolderTree* tree = dialog.FolderTree();
        // The folder tree is pointed at the scratch folder before the name is typed.
        tree->setCurrentItem(tree->FindItemByPath(tree->RootItem()->child(0), path("")));
        // Binary is the dialog's starting choice; the test switches to ASCII before saving.
        binaryAtStart = dialog.BinaryButton()->isChecked();
        dialog.NameEdit()->setFocus();
        QTest::keyClicks(dialog.NameEdit(), QStringLiteral("out"));
        QTest::mouseClick(dialog.AsciiButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(commands.execute(cmd::SavePart));
    ASSERT_TRUE(waitForPartIo());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(binaryAtStart);
    // The name typed without an extension is saved with .stl added.
    EXPECT_EQ(document().m_strExportPath, path("out.stl"));
    EXPECT_FALSE(document().m_bBinaryStl);
    const std::string written = appFolder.read("out.stl");
    // An ASCII STL starts with "solid ".
    EXPECT_EQ(written.substr(0, 6), "solid ");

    modelgate::TrianglesHandle readBack = modelgate::makeTriangles();
    // Reading the file back must give the same four triangles.
    ASSERT_TRUE(modelgate::makeModelgate()->Import((appFolder / "out.stl").string(), 0.05f, readBack.get()));
    EXPECT_EQ(readBack->GetTriangleCount(), 4u);
}

}  // namespace
}  // namespace doctest
