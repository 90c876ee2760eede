/*
 * Checks that a program opened from the command line or the open dialog keeps its edits through a
 * save and a reopen, and that a program whose file disappears before loading closes only its own
 * window. editSaveAndReopen gets the opening route as a callback, so the same edit, save, reopen
 * and save sequence runs for each route. The command-line test makes the route's first call do
 * nothing, because start already opened the file.
 */
#include "program_fixture.h"

namespace doctest {
namespace {

std::vector<std::string> linesOf(const editor::CQuorelView& view)
{
    std::vector<std::string> lines;
    view.GetLines().ForEachLine([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Opens by the route, edits through the text model, saves, reopens: the bytes saved are
// the ones expected and the reopened program saves to the same bytes again.
void editSaveAndReopen(ProgramTest& test, const std::function<void(const QString&)>& openRoute, const QString& program,
                       const std::string& expected, testsupport::TempDir& folder, std::string_view name,
                       const std::function<editor::CQuorelView*()>& activeEditor)
{
    // The caller's route must leave the program's editor active; the edits below assume kProgram's
    // line layout.
    openRoute(program);
    editor::CQuorelView* view = activeEditor();
    ASSERT_NE(view, nullptr);
    view->InsertText(1, -1, "G1 X5 (\xB5\xB6\xBE\xDF)\r\n");
    // This deletes columns 2 to 6 of "O100 G90" ("00 G9"), which leaves "O10", as in kSaved.
    view->DeleteRange(2, 2, 2, 7);
    auto* document = dynamic_cast<quorel::CQuorelDoc*>(quorel::CQuorelApp::instance()->ActiveDocument());
    ASSERT_TRUE(document->OnFileSave());
    EXPECT_EQ(folder.read(name), expected);
    // These lines are kept so the reopened window can be shown to hold the same text.
    const auto before = linesOf(*view);

    // A second open of the same path must reuse the existing document, so the view pointer below
    // stays the same.
    openRoute(program);
    // The open document is activated again, not loaded a second time.
    editor::CQuorelView* reopened = activeEditor();
    ASSERT_EQ(reopened, view);
    EXPECT_EQ(linesOf(*reopened), before);
    auto* again = dynamic_cast<quorel::CQuorelDoc*>(quorel::CQuorelApp::instance()->ActiveDocument());
    // A second save must write exactly the same bytes again.
    ASSERT_TRUE(again->OnFileSave());
    EXPECT_EQ(folder.read(name), expected);
}

// The line ends are mixed on purpose (LF, CRLF and a lone CR); kSaved expects every line to end in
// CRLF after the save.
const std::string kProgram = "%\nO100 G90\r\nM30\r";
const std::string kSaved = "%\r\nG1 X5 (\xB5\xB6\xBE\xDF)\r\nO10\r\nM30\r\n";

TEST_F(ProgramTest, OpenedFromTheCommandLineEditedSavedAndReopened)
{
    const QString program = file("cmd.nc", kProgram);
    ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n", {program}));
    ASSERT_NE(activeEditor(), nullptr);
    EXPECT_EQ(activeEditor()->PathName(), program);
    // start has already opened the program from the command line, so the route skips its first
    // call and opens by name only on the reopen.
    bool first = true;
    editSaveAndReopen(
        *this,
        [&](const QString& path) {
            if (!first) {
                app().OpenDocumentByName(path);
            }
            first = false;
        },
        program, kSaved, appFolder, "cmd.nc", [this] { return activeEditor(); });
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProgramTest, OpenedFromTheOpenDialogEditedSavedAndReopened)
{
    ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
    const QString program = file("dialog.nc", kProgram);
    app().SetOpenFileChooser([&](const QString&, const QString&) { return program; });
    editSaveAndReopen(*this, [&](const QString&) { app().OnFileOpen(); }, program, kSaved, appFolder, "dialog.nc",
                      [this] { return activeEditor(); });
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProgramTest, AProgramThatVanishesBeforeItsLoadClosesOnlyItsOwnDocument)
{
    ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
    app().OpenDocumentByName(file("kept.nc", "G0\r\n"));
    ASSERT_EQ(documents->Documents().size(), 1u);

    // The opening route checked the file; it is gone by the time the document loads it.
    const QString vanished = path("vanished.nc");
    // The existence check refuses this path, so no document is created here.
    app().OpenDocumentByName(vanished);  // stores the pending path, refused at the check
    messages.clear();
    // OpenDocumentFile skips that check and makes a document for the missing file; LoadProgramText
    // then fails.
    quorel::IQuorelDocument* document = documents->OpenDocumentFile(vanished);
    ASSERT_NE(document, nullptr);
    document->LoadProgramText();
    EXPECT_EQ(messages, QStringList{"文件不存在或损坏，请重新选择"});
    // The failed document's window is removed by a deferred delete, so that delete is run before
    // counting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(documents->Documents().size(), 1u);
    EXPECT_EQ(documents->FrameOf(documents->Documents().front())->EditorView()->PathName(), path("kept.nc"));
}

}  // namespace
}  // namespace doctest
