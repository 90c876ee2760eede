/*
 * Checks that the Edit menu commands act on the active program's editor through the main frame's
 * command table. enabled refreshes the action states before reading one, and run executes a
 * command by id, so each test opens a program, runs commands and checks editor lines or saved
 * bytes.
 */
#include "program_fixture.h"

#include "docview/command_ids.h"

#include "editor/dialogs/find_dialog.h"
#include "editor/dialogs/replace_dialog.h"

namespace doctest {
namespace {

struct EditCommandsTest : ProgramTest {
    void SetUp() override { ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n")); }
    // States are recomputed first, so the action reflects the editor as it is now and not as it
    // was at the last refresh.
    bool enabled(int id)
    {
        app().MainFrame()->Commands().updateStates();
        return app().MainFrame()->Commands().action(id)->isEnabled();
    }
    bool run(int id) { return app().MainFrame()->Commands().execute(id); }
};

TEST_F(EditCommandsTest, TheEditMenuWorksOnTheActiveProgram)
{
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\nM30\r\n"));
    // A freshly opened file has nothing to undo and no selection to copy.
    EXPECT_FALSE(enabled(cmd::EditUndo));
    EXPECT_FALSE(enabled(cmd::EditCopy));
    EXPECT_TRUE(enabled(cmd::EditSelectAll));
    ASSERT_TRUE(run(cmd::EditSelectAll));
    EXPECT_TRUE(enabled(cmd::EditCopy));
    ASSERT_TRUE(run(cmd::EditCut));
    // Cutting the whole text leaves one empty line, not zero lines.
    EXPECT_EQ(activeEditor()->GetLineCount(), 1);
    EXPECT_TRUE(enabled(cmd::EditUndo));
    ASSERT_TRUE(run(cmd::EditUndo));
    ASSERT_TRUE(run(cmd::FileSave));
    // Undo brings back the original, so saving writes the file as it was.
    EXPECT_EQ(appFolder.read("a.nc"), "G0 X1\r\nM30\r\n");
    EXPECT_TRUE(enabled(cmd::EditRedo));
    ASSERT_TRUE(run(cmd::EditRedo));
    ASSERT_TRUE(run(cmd::FileSave));
    // Redo cuts again; the single empty line is saved as a lone CRLF.
    EXPECT_EQ(appFolder.read("a.nc"), "\r\n");
}

// Find and replace open their dialogs on the active program, at its caret.
TEST_F(EditCommandsTest, FindAndReplaceOpenTheEditorViewsDialogs)
{
    // With no program open the find command is disabled.
    EXPECT_FALSE(enabled(cmd::EditFind));
    app().OpenDocumentByName(file("a.nc", "G0 X1\r\nM30\r\n"));
    for (const int id : {cmd::EditFind, cmd::EditReplace}) {
        EXPECT_TRUE(enabled(id));
        ASSERT_TRUE(run(id));
    }
    // Both dialogs belong to the active editor view and stay open after their commands run.
    EXPECT_TRUE(activeEditor()->FindDialog()->isVisible());
    EXPECT_TRUE(activeEditor()->ReplaceDialog()->isVisible());
}

}  // namespace
}  // namespace doctest
