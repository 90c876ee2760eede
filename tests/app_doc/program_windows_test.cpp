// Closing, reopening and switching programs: unsaved edits are asked about on every
// closing path, one file has one document, a file cut at a NUL is not overwritten
// unasked, and the window menu, Ctrl+F4, the caption and the caret pane follow the
// open programs.

#include "program_fixture.h"

#include "docview/command_ids.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QtTest/QTest>

namespace doctest {
namespace {

// This is the question an edited program gets when it is closed; the tests compare it with the
// program's path appended.
constexpr const char* kSaveQuestion = "文件已被修改，你要保存修改吗?";

struct ProgramWindowsTest : ProgramTest {
    void SetUp() override { ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\nConfirmWhenExit=0\r\n")); }

    // Returns whichever document is active afterwards: the new one, or the existing one if the
    // file was already open.
    quorel::CQuorelDoc* open(const QString& file)
    {
        app().OpenDocumentByName(file);
        return activeDocument();
    }
    // Inserting a line through the line model marks the document modified. A Yes save then writes
    // it with CRLF ends, as the rows in the test below expect.
    static void edit(quorel::CQuorelDoc* document)
    {
        const std::string_view line = "G1 X5";
        ASSERT_EQ(document->EditorView()->GetLines().InsertLines(0, std::span(&line, 1)), editor::TextError::None);
    }
    // The count only becomes correct after the deferred deletes have run, so they are run first.
    std::size_t openCount() const
    {
        // A closed window goes at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return documents->Documents().size();
    }
    // The menu is found by its visible title and is null if no top-level menu has that text.
    QMenu* windowMenu() const
    {
        for (QAction* item : app().MainFrame()->menuBar()->actions()) {
            if (item->text() == QStringLiteral("窗口(&W)")) {
                return item->menu();
            }
        }
        return nullptr;
    }
};

// Three close paths times three answers make nine runs. Each run uses its own file (for example
// "CloseCancel.nc") so one row's saved bytes cannot affect another's.
TEST_F(ProgramWindowsTest, EditedProgramIsAskedAboutOnEveryClosingPath)
{
    struct Row {
        const char* name;
        std::function<void(ProgramWindowsTest&)> close;
    };
    const Row paths[] = {
        {"Close", [](ProgramWindowsTest& t) { t.app().MainFrame()->MdiArea()->activeSubWindow()->close(); }},
        {"CloseAll", [](ProgramWindowsTest& t) { t.app().MainFrame()->OnCloseAllDocuments(); }},
        {"Exit", [](ProgramWindowsTest& t) { t.app().MainFrame()->QueryClose(); }},
    };
    const struct {
        const char* name;
        int answer;
        const char* bytesAfter;
        std::size_t openAfter;
    } answers[] = {
        {"Yes", QMessageBox::Yes, "G1 X5\r\nG0X0\r\n", 0},
        {"No", QMessageBox::No, "G0X0\n", 0},
        {"Cancel", QMessageBox::Cancel, "G0X0\n", 1},
    };
    for (const Row& path : paths) {
        for (const auto& a : answers) {
            const std::string name = std::string(path.name) + a.name + ".nc";
            const QString program = file(name, "G0X0\n");
            quorel::CQuorelDoc* document = open(program);
            ASSERT_NE(document, nullptr);
            edit(document);
            messages.clear();
            // The message interceptor returns this value for any question that offers Yes.
            answer = a.answer;
            path.close(*this);
            // Each close path asks exactly once, with the question and the program's path on
            // separate lines.
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(kSaveQuestion) + "\n" + program}) << name;
            // Yes saves the edit with CRLF ends. No and Cancel leave the file's bytes unchanged,
            // and only Cancel keeps the window open.
            EXPECT_EQ(appFolder.read(name), a.bytesAfter) << name;
            EXPECT_EQ(openCount(), a.openAfter) << name;
            // This cleans up with No, so a window kept by Cancel closes without writing before the
            // next row runs.
            answer = QMessageBox::No;
            app().MainFrame()->OnCloseAllDocuments();
            ASSERT_EQ(openCount(), 0u) << name;
        }
    }
}

TEST_F(ProgramWindowsTest, UneditedOrSavedProgramClosesWithoutAQuestion)
{
    // Three cases that must not ask: a.nc is never edited, b.nc is edited and saved, and c.nc is
    // edited and then returned to its original text.
    open(file("a.nc", "G0X0\n"));
    quorel::CQuorelDoc* saved = open(file("b.nc", "G0X0\n"));
    edit(saved);
    ASSERT_TRUE(saved->OnFileSave());
    quorel::CQuorelDoc* undone = open(file("c.nc", "G0X0\n"));
    edit(undone);
    // Erasing the inserted line brings the text back to what was loaded, and the test expects that
    // not to count as an unsaved edit.
    ASSERT_EQ(undone->EditorView()->GetLines().EraseLines(0, 1), editor::TextError::None);
    messages.clear();
    app().MainFrame()->OnCloseAllDocuments();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(openCount(), 0u);
}

TEST_F(ProgramWindowsTest, OpeningAnOpenFileAgainActivatesItsWindow)
{
    const QString first = file("first.nc", "G0X0\n");
    quorel::CQuorelDoc* document = open(first);
    edit(document);
    open(file("second.nc", "G0X1\n"));
    ASSERT_EQ(openCount(), 2u);
    EXPECT_EQ(open(first), document);
    // "./first.nc" names the same file through a different path string, and it must still find the
    // same document.
    EXPECT_EQ(open(path("./first.nc")), document);
    EXPECT_EQ(openCount(), 2u);
    EXPECT_EQ(document->EditorView()->GetLines().Line(0), "G1 X5");  // the edit is still there
}

// A program received (or written by another editor) while its window is open: each way
// of opening it again shows the file as it is now when the window holds no edits.
TEST_F(ProgramWindowsTest, OpeningAProgramChangedOnDiskShowsTheNewText)
{
    const QString program = file("part.nc", "G0X0\n");
    quorel::CQuorelDoc* document = open(program);
    open(file("other.nc", "G0X1\n"));
    struct Route {
        const char* name;
        std::function<void()> open;
        const char* written;
    };
    // Each route opens part.nc in its own way while another window is active; written is the file
    // text that route writes just before it.
    const Route routes[] = {
        {"Received", [&] { app().MainFrame()->OnOpenByName(program); }, "G1X10\nM30\n"},
        {"OpenDialog",
         [&] {
             app().SetOpenFileChooser([&](const QString&, const QString&) { return program; });
             app().OnFileOpen();
         },
         "G1X200\nG1Y5\nM30\n"},
        {"RecentList", [&] { app().OnOpenRecentFile(cmd::FileMruFirst + app().RecentFiles().entries().indexOf(program)); },
         "G2X3000\n"},
    };
    for (const Route& route : routes) {
        // Activating other.nc first means each route has to bring part.nc back itself.
        app().OpenDocumentByName(path("other.nc"));
        appFolder.write("part.nc", route.written);  // in place, as a receive writes it
        messages.clear();
        route.open();
        EXPECT_EQ(activeDocument(), document) << route.name;
        EXPECT_EQ(openCount(), 2u) << route.name;
        EXPECT_TRUE(messages.isEmpty()) << route.name << ": " << messages.join('|').toStdString();
        // Only the first line is compared: the written text up to its first '\n', for example
        // "G1X10".
        EXPECT_EQ(document->EditorView()->GetLines().Line(0), std::string_view(route.written).substr(0, std::string_view(route.written).find('\n')))
            << route.name;
        // A reload from disk leaves the document unmodified.
        EXPECT_FALSE(document->IsModified()) << route.name;
    }
    // Unchanged on disk since its save: opening again reloads nothing (the caret stays).
    edit(document);
    ASSERT_TRUE(document->OnFileSave());
    document->EditorView()->Editor().SetCaret({1, 2});
    app().OpenDocumentByName(path("other.nc"));
    messages.clear();
    app().MainFrame()->OnOpenByName(program);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(document->EditorView()->Editor().Caret(), (editor::TextPosition{1, 2}));
}

// With unsaved edits in the window, reloading the changed file is asked first: No keeps
// the edits, Yes shows the file and drops the edits' undo history.
TEST_F(ProgramWindowsTest, OpeningAChangedProgramWithEditsAsksBeforeReloading)
{
    const QString program = file("part.nc", "G0X0\n");
    quorel::CQuorelDoc* document = open(program);
    edit(document);
    // The file changes on disk while the window still holds an unsaved edit.
    appFolder.write("part.nc", "G1X10\nM30\n");
    const QStringList question{"文件已在磁盘上被修改，你要重新载入吗? 窗口中未保存的修改将丢失\n" + program};

    messages.clear();
    answer = QMessageBox::No;
    app().MainFrame()->OnOpenByName(program);
    EXPECT_EQ(messages, question);
    // With No, the edited first line is kept and the document stays modified.
    EXPECT_EQ(document->EditorView()->GetLines().Line(0), "G1 X5");
    EXPECT_TRUE(document->IsModified());

    messages.clear();
    answer = QMessageBox::Yes;
    app().MainFrame()->OnOpenByName(program);
    EXPECT_EQ(messages, question);
    // With Yes, the window shows the file's two lines, is unmodified, and has no undo history
    // left.
    EXPECT_EQ(document->EditorView()->GetLines().GetLineCount(), 2);
    EXPECT_EQ(document->EditorView()->GetLines().Line(0), "G1X10");
    EXPECT_FALSE(document->IsModified());
    EXPECT_FALSE(document->EditorView()->CanEditUndo());
    EXPECT_EQ(openCount(), 1u);
}

TEST_F(ProgramWindowsTest, FileCutAtANulSaysSoAndAsksBeforeOverwriting)
{
    // The length 13 is required because the literal holds a NUL: 6 bytes, then the NUL at index 6,
    // then 6 more bytes.
    const std::string bytes("G0X0\r\n\0G1X9\r\n", 13);
    const QString program = file("nul.nc", bytes);
    quorel::CQuorelDoc* document = open(program);
    ASSERT_NE(document, nullptr);
    // Opening warns once about the NUL.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("文件中有空字符(NUL)")));

    messages.clear();
    answer = QMessageBox::No;
    // Answering No refuses the save, and the file keeps every byte, including the part after the
    // NUL.
    EXPECT_FALSE(document->OnFileSave());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(appFolder.read("nul.nc"), bytes);

    answer = QMessageBox::Yes;
    EXPECT_TRUE(document->OnFileSave());
    // Answering Yes writes only the text before the NUL.
    EXPECT_EQ(appFolder.read("nul.nc"), "G0X0\r\n");
    messages.clear();
    // After the overwrite the file has no NUL left, so the next save writes without asking.
    EXPECT_TRUE(document->OnFileSave());  // the original is gone: no more question
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(ProgramWindowsTest, WindowMenuCaptionCtrlF4AndCaretPaneFollowThePrograms)
{
    open(file("a.nc", "G0X0\n"));
    quorel::CQuorelDoc* b = open(file("b.nc", "G0X0\n"));
    auto* frame = qobject_cast<quorel::CChildFrame*>(app().MainFrame()->MdiArea()->activeSubWindow());
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(&frame->Document(), b);
    // The child window's title and the main caption both follow the active program's display name.
    EXPECT_EQ(frame->windowTitle(), frame->DisplayName());
    EXPECT_EQ(app().MainFrame()->windowTitle(), QStringLiteral("Quorel - [%1]").arg(frame->DisplayName()));

    QMenu* menu = windowMenu();
    ASSERT_NE(menu, nullptr);
    // The program list is built when the menu is about to show, so the signal is emitted by hand
    // first.
    emit menu->aboutToShow();
    QStringList listed, checked;
    for (QAction* item : menu->actions()) {
        // The program entries are the checkable actions in the menu. They are numbered &1, &2 in
        // opening order, and only the active one is checked.
        if (item->isCheckable()) {
            listed << item->text();
            if (item->isChecked()) {
                checked << item->text();
            }
        }
    }
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].startsWith("&1 ") && listed[1].startsWith("&2 "));
    EXPECT_EQ(checked, QStringList{"&2 " + frame->DisplayName()});

    // Choosing the first activates it.
    for (QAction* item : menu->actions()) {
        if (item->text() == listed[0]) {
            item->trigger();
        }
    }
    EXPECT_NE(activeDocument(), b);

    // The close command is found by its Ctrl+F4 shortcut instead of its text.
    QAction* closeActive = nullptr;
    for (QAction* action : app().MainFrame()->actions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4)) {
            closeActive = action;
        }
    }
    ASSERT_NE(closeActive, nullptr);
    closeActive->trigger();
    EXPECT_EQ(openCount(), 1u);
    // The pane is given text before the last window closes, so the test can check that closing
    // clears it.
    app().MainFrame()->OnSetPaneText(1, QStringLiteral("行 1, 列 1"));
    closeActive->trigger();
    EXPECT_EQ(openCount(), 0u);
    // With no program open, the caption loses its bracketed name and pane 1 is emptied.
    EXPECT_EQ(app().MainFrame()->windowTitle(), QStringLiteral("Quorel"));
    EXPECT_TRUE(app().MainFrame()->Pane(1)->text().isEmpty());
}

TEST_F(ProgramWindowsTest, TheCaretPaneShowsTheActiveProgramsCaret)
{
    const QLabel* pane = app().MainFrame()->Pane(1);
    std::string lines;
    for (int i = 0; i < 30; ++i) {
        lines += "G1 X" + std::to_string(i) + "\r\n";
    }
    quorel::CQuorelDoc* longer = open(file("long.nc", lines));
    ASSERT_NE(longer, nullptr);
    for (int i = 0; i < 19; ++i) {
        QTest::keyClick(longer->EditorView(), Qt::Key_Down);
    }
    const QString longerCaret = longer->EditorView()->CaretStatusText();
    ASSERT_TRUE(longerCaret.contains(QStringLiteral("第 20 of"))) << longerCaret.toStdString();
    EXPECT_EQ(pane->text(), longerCaret);

    quorel::CQuorelDoc* shorter = open(file("short.nc", "G0X0\r\nG1X1\r\nG1X2\r\n"));
    EXPECT_EQ(pane->text(), shorter->EditorView()->CaretStatusText());
    EXPECT_TRUE(pane->text().contains(QStringLiteral("第 1 of"))) << pane->text().toStdString();

    // Back through the window menu: the first program's caret again.
    QMenu* menu = windowMenu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();
    for (QAction* item : menu->actions()) {
        // The entry is matched by its file name, because its "&n " prefix depends on opening
        // order.
        if (item->isCheckable() && item->text().endsWith(QStringLiteral("long.nc"))) {
            item->trigger();
        }
    }
    ASSERT_EQ(activeDocument(), longer);
    EXPECT_EQ(pane->text(), longerCaret);

    // An empty program has no caret to show: none of the last one's stays.
    quorel::CQuorelDoc* empty = open(file("empty.nc", ""));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(pane->text(), empty->EditorView()->CaretStatusText());
    EXPECT_FALSE(pane->text().contains(QStringLiteral("第 20"))) << pane->text().toStdString();
}

}  // namespace
}  // namespace doctest
