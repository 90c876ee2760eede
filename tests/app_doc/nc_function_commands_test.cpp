/*
 * Checks the NC function menu (line numbers, spacing, case, transforms and feed or spindle
 * changes) through the command table. Every function in kNcFunctions must be disabled on a program
 * with no lines and enabled once lines exist. The tests run a function and then follow undo, redo,
 * saving and the irreversible-action prompt on the active program.
 */
#include "program_fixture.h"

#include "docview/command_ids.h"

#include "editor/dialogs/irreversible_prompt_dialog.h"
#include "support/modal_answer.h"

#include <QPushButton>

namespace doctest {
namespace {

// The thirteen NC function commands checked for enabled state together.
constexpr int kNcFunctions[] = {cmd::GoToLine,      cmd::AddLineNumbers,        cmd::DeleteLineNumbers,
                                cmd::DeleteSpaces,  cmd::AddSpaces,             cmd::UpperCase,
                                cmd::LowerCase,     cmd::TranslateByIncrements, cmd::TranslateByTwoPoints,
                                cmd::Rotate,        cmd::Mirror,                cmd::AdjustFeed,
                                cmd::AdjustSpindle};

struct NcFunctionMenuTest : ProgramTest {
    void SetUp() override { ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n")); }
    // States are recomputed first so each action reflects the current editor.
    bool enabled(int id)
    {
        app().MainFrame()->Commands().updateStates();
        return app().MainFrame()->Commands().action(id)->isEnabled();
    }
    bool run(int id) { return app().MainFrame()->Commands().execute(id); }
};

TEST_F(NcFunctionMenuTest, TheMenuRunsOnTheActiveProgramAndNeedsLines)
{
    // A new program has zero lines, which disables every function.
    ASSERT_TRUE(run(cmd::FileNew));
    ASSERT_NE(activeEditor(), nullptr);
    ASSERT_EQ(activeEditor()->GetLineCount(), 0);
    for (const int id : kNcFunctions) {
        EXPECT_FALSE(enabled(id)) << id;
    }

    app().OpenDocumentByName(file("a.nc", "g0 x1\r\nm30\r\n"));
    for (const int id : kNcFunctions) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    // Upper case is undoable; the save in between writes the converted text.
    ASSERT_TRUE(run(cmd::UpperCase));
    EXPECT_TRUE(enabled(cmd::EditUndo));
    ASSERT_TRUE(run(cmd::FileSave));
    EXPECT_EQ(appFolder.read("a.nc"), "G0 X1\r\nM30\r\n");
    ASSERT_TRUE(run(cmd::EditUndo));
    // Undo restores the lowercase line and redo applies the conversion again.
    EXPECT_EQ(activeEditor()->GetLines().Line(0), "g0 x1");
    EXPECT_TRUE(enabled(cmd::EditRedo));
    ASSERT_TRUE(run(cmd::EditRedo));
    EXPECT_EQ(activeEditor()->GetLines().Line(0), "G0 X1");
}

TEST_F(NcFunctionMenuTest, SaveFirstInThePromptSavesTheProgramBeforeTheFunction)
{
    // A 1000-line program, so the function runs under the irreversible prompt answered below.
    std::string program;
    for (int i = 0; i < 1000; ++i) {
        program += "g0 x1\r\n";
    }
    app().OpenDocumentByName(file("long.nc", program));
    editor::CQuorelView& view = *activeEditor();
    view.Editor().SetCaret({0, 4});
    // An unsaved edit on the first line, so the save offered by the prompt has something to write.
    view.OnChar('0');
    // The next prompt of this type is answered by clicking its save-first button.
    testsupport::answerNextModal<editor::CIrreversiblePromptDlg>(
        [](editor::CIrreversiblePromptDlg& d) { d.SaveFirstButton()->click(); });
    ASSERT_TRUE(run(cmd::UpperCase));
    const std::string saved = appFolder.read("long.nc");
    // The file holds the edited but still lowercase text: "g0 x10\r\n" (8 bytes) plus "g0 x1\r\n"
    // (7) plus the next "g" makes 16 bytes.
    EXPECT_EQ(saved.substr(0, 16), "g0 x10\r\ng0 x1\r\ng");
    EXPECT_EQ(view.GetLines().Line(0), "G0 X10");
    // After this path the view shows the converted text with nothing left to undo.
    EXPECT_FALSE(enabled(cmd::EditUndo));
}

}  // namespace
}  // namespace doctest
