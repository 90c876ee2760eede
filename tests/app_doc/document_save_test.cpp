/*
 * Exercises saving a program from the document: line endings, untitled documents, save-as
 * retitling and remembered folders, and how each kind of write failure is reported. Each test
 * opens a file created in the scratch folder or starts a new document, drives OnFileSave or
 * OnFileSaveAs with chosenSavePath standing in for the save dialog's answer, then checks the bytes
 * on disk, the messages shown and the document's path and title. The failure tests provoke real
 * system errors (size limit, missing folder, non-directory, symlink loop, full or read-only mount)
 * and expect the system's own wording for each.
 */
#include "program_fixture.h"

#include "support/file_size_limit.h"
#include "support/scratch_mount.h"
#include <csignal>
#include <sys/resource.h>

namespace doctest {
namespace {

using editor::TextPosition;

struct DocumentSaveTest : ProgramTest {
    // Closing is configured not to ask, so teardown never blocks on a question.
    void SetUp() override { ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n")); }

    // Opens the file through the application and returns the document that became active.
    quorel::CQuorelDoc* open(const QString& file)
    {
        app().OpenDocumentByName(file);
        return activeDocument();
    }
    quorel::CQuorelDoc* newDocument()
    {
        app().OnFileNew();
        return activeDocument();
    }
};

TEST_F(DocumentSaveTest, EveryLineIsWrittenWithCrLf)
{
    // The input mixes a lone LF, a lone CR and no final terminator.
    const QString program = file("p.nc", "G0X0\nG1X1\rM30");
    quorel::CQuorelDoc* document = open(program);
    ASSERT_NE(document, nullptr);
    ASSERT_TRUE(document->OnFileSave());
    // All three become CRLF and a CRLF is added at the end: 4+2 + 4+2 + 3+2 gives 17 bytes.
    EXPECT_EQ(appFolder.read("p.nc"), "G0X0\r\nG1X1\r\nM30\r\n");
    EXPECT_EQ(appFolder.read("p.nc").size(), 17u);
    // A titled document saves in place without opening the save dialog.
    EXPECT_TRUE(saveDialogFolders.isEmpty());
}

TEST_F(DocumentSaveTest, AnUntitledEmptyProgramSavesNothing)
{
    quorel::CQuorelDoc* document = newDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->Title(), "NewDoc");
    // An untitled document with no lines makes neither save nor save-as show the dialog or any
    // message.
    EXPECT_FALSE(document->OnFileSave());
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_TRUE(saveDialogFolders.isEmpty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DocumentSaveTest, AnUntitledProgramAsksForAUsableName)
{
    quorel::CQuorelDoc* document = newDocument();
    const std::string_view line = "G0 X1";
    ASSERT_EQ(document->EditorView()->GetLines().InsertLines(0, std::span(&line, 1)), editor::TextError::None);

    // A 255-character relative name is refused with a message and the view gets no path.
    chosenSavePath = QString(255, QLatin1Char('x'));
    EXPECT_FALSE(document->OnFileSave());
    EXPECT_EQ(messages, QStringList{"无效文件名"});
    EXPECT_TRUE(document->EditorView()->PathName().isEmpty());

    // An empty answer stands for a cancelled dialog: the save returns false.
    chosenSavePath = QString();  // cancelled
    EXPECT_FALSE(document->OnFileSave());

    chosenSavePath = path("named.nc");
    ASSERT_TRUE(document->OnFileSave());
    EXPECT_EQ(appFolder.read("named.nc"), "G0 X1\r\n");
    EXPECT_EQ(document->EditorView()->PathName(), chosenSavePath);
    // After the first successful save the document's title and the view's path are the chosen
    // file.
    EXPECT_EQ(document->Title(), chosenSavePath);
}

TEST_F(DocumentSaveTest, SaveAsRetitlesAndLaterSavesGoToTheNewFile)
{
    quorel::CQuorelDoc* document = open(file("a.nc", "G0\r\n"));
    chosenSavePath = path("copies/b.nc");
    std::filesystem::create_directories(appFolder / "copies");
    ASSERT_TRUE(document->OnFileSaveAs());
    EXPECT_EQ(document->Title(), chosenSavePath);
    EXPECT_EQ(document->EditorView()->PathName(), chosenSavePath);
    // Save-as remembers the target folder with a trailing slash.
    EXPECT_EQ(app().Paths().saveAsPath, (appFolder / "copies").string() + "/");

    // The later save goes to the new file; the file opened at first keeps its old content.
    document->EditorView()->InsertText(0, 1, " X5");
    ASSERT_TRUE(document->OnFileSave());
    EXPECT_EQ(appFolder.read("copies/b.nc"), "G0 X5\r\n");
    EXPECT_EQ(appFolder.read("a.nc"), "G0\r\n");

    // The next save-as dialog starts where the last one saved.
    chosenSavePath = QString();
    // Cancelling still shows the dialog, which opens in the folder remembered from the last
    // save-as.
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_EQ(saveDialogFolders.back(), path("copies") + "/");
}

using testsupport::FileSizeLimit;

// The system's words for an error, as the message box shows them.
QString reason(std::errc error) { return QString::fromStdString(std::make_error_code(error).message()); }

TEST_F(DocumentSaveTest, AFailedSaveIsReportedWithItsReasonAndKeepsTheOldFile)
{
    const QString program = file("p.nc", "G0X0\r\nM30\r\n");
    quorel::CQuorelDoc* document = open(program);
    // The edit makes the content 22 bytes, "G0X Y1 Z2 F3000\r\n" plus "M30\r\n", so the 12-byte
    // limit is hit mid-write.
    document->EditorView()->InsertText(0, 3, " Y1 Z2 F300");
    {
        // The disk fills up in the middle of the save.
        FileSizeLimit limit(12);
        EXPECT_FALSE(document->OnFileSave());
    }
    // The message is the failure text, the path and the reason, each on its own line.
    EXPECT_EQ(messages, QStringList{"文件保存失败\n" + program + "\n" + reason(std::errc::file_too_large)});
    // The file on disk still holds its content from before the save.
    EXPECT_EQ(appFolder.read("p.nc"), "G0X0\r\nM30\r\n");

    // Save-as into a folder that does not exist: reported, the document keeps its file.
    messages.clear();
    chosenSavePath = path("missing/q.nc");
    EXPECT_FALSE(document->OnFileSaveAs());
    EXPECT_EQ(messages, QStringList{"文件保存失败\n" + chosenSavePath + "\n" + reason(std::errc::no_such_file_or_directory)});
    // A failed save-as leaves the document's path and title on its old file.
    EXPECT_EQ(document->EditorView()->PathName(), program);
    EXPECT_EQ(document->Title(), program);
}

// Places a save cannot write to, whoever runs it (root too): each is refused with the
// system's reason and nothing there changes.
TEST_F(DocumentSaveTest, ASaveWhereNoFileCanBeWrittenNamesTheReason)
{
    file("plain.nc", "G0\r\n");
    // Two links pointing at each other, so opening either one fails with too many symbolic link
    // levels.
    std::filesystem::create_symlink("loop-b.nc", appFolder / "loop-a.nc");
    std::filesystem::create_symlink("loop-a.nc", appFolder / "loop-b.nc");
    struct Case {
        const char* target;
        std::errc error;
    };
    quorel::CQuorelDoc* document = open(file("p.nc", "G0X0\r\n"));
    // One target uses a plain file as a folder, the other is the link loop; each must be refused
    // with its own reason.
    for (const Case& c : {Case{"plain.nc/q.nc", std::errc::not_a_directory},
                          Case{"loop-a.nc", std::errc::too_many_symbolic_link_levels}}) {
        messages.clear();
        chosenSavePath = path(c.target);
        EXPECT_FALSE(document->OnFileSaveAs()) << c.target;
        EXPECT_EQ(messages, QStringList{"文件保存失败\n" + chosenSavePath + "\n" + reason(c.error)}) << c.target;
    }
    // The plain file and both links are still there unchanged after the attempts.
    EXPECT_EQ(appFolder.read("plain.nc"), "G0\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(appFolder / "loop-a.nc"));
    EXPECT_TRUE(std::filesystem::is_symlink(appFolder / "loop-b.nc"));
}

// A disk that fills up during the save, and one mounted read-only.
TEST_F(DocumentSaveTest, ASaveOnAFullOrReadOnlyDiskNamesTheReason)
{
    using Kind = testsupport::ScratchMount::Kind;
    std::string program;
    // 2000 lines of 18 bytes, about 36 KB, large enough that the write itself is what fails on the
    // full disk.
    for (int i = 0; i < 2000; ++i) {
        program += "G1 X1.234 Y5.678\r\n";
    }
    quorel::CQuorelDoc* document = open(file("long.nc", program));
    for (const auto& [kind, error] : {std::pair{Kind::Full, std::errc::no_space_on_device},
                                      std::pair{Kind::ReadOnly, std::errc::read_only_file_system}}) {
        const std::filesystem::path folder = appFolder / "disk";
        std::filesystem::create_directories(folder);
        testsupport::ScratchMount disk(folder, kind);
        // Where no scratch file system can be mounted the test is skipped, not failed.
        if (!disk.mounted()) {
            GTEST_SKIP() << "no file system can be mounted here";
        }
        messages.clear();
        chosenSavePath = path("disk/p.nc");
        EXPECT_FALSE(document->OnFileSaveAs());
        EXPECT_EQ(messages, QStringList{"文件保存失败\n" + chosenSavePath + "\n" + reason(error)});
        // The mounted folder must be empty afterwards, so a failed save leaves no partial or
        // temporary file behind.
        EXPECT_TRUE(std::filesystem::is_empty(folder)) << "no temporary file is left";
    }
    // After both failed save-as attempts the document still points at the file it was opened from.
    EXPECT_EQ(document->EditorView()->PathName(), path("long.nc"));
}

struct CloseQuestionTest : ProgramTest {};

TEST_F(CloseQuestionTest, ClosingAsksWhenTheSettingSaysSo)
{
    // The setting is on, so closing a program window asks first.
    ASSERT_TRUE(start("ConfirmWhenCloseDoc=1\r\n"));
    const QString program = file("a.nc", "G0\r\n");
    app().OpenDocumentByName(program);
    QMdiSubWindow* frame = app().MainFrame()->MdiArea()->currentSubWindow();
    ASSERT_NE(frame, nullptr);
    // Answering No keeps the window and its document.
    answer = QMessageBox::No;
    frame->close();
    EXPECT_EQ(messages, QStringList{"你确定要关闭文件吗?\n" + program});
    EXPECT_EQ(documents->Documents().size(), 1u);
    answer = QMessageBox::Yes;
    frame->close();
    // The closed window is deleted later; posted deferred deletes are run so the document list is
    // empty before it is checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(documents->Documents().empty());
}

TEST_F(CloseQuestionTest, CloseAllShowsEachProgramAndNamesItBeforeAsking)
{
    ASSERT_TRUE(start("ConfirmWhenCloseDoc=1\r\n"));
    const QString first = file("first.nc", "G0\r\n");
    const QString second = file("second.nc", "G1\r\n");
    app().OpenDocumentByName(first);
    app().OpenDocumentByName(second);
    // An empty name makes a new, untitled program.
    documents->OpenDocumentFile(QString());  // a new program: named by its default name
    // The window on screen is the one asked about last.
    app().MainFrame()->MdiArea()->setActiveSubWindow(documents->FrameOf(documents->Documents().back()));
    // Each question with the program whose window was active when it was asked.
    QStringList asked;
    // The interceptor answers Yes to each question and records the name after the first line break
    // together with the active window's name at that moment, so each pair shows whether the window
    // asked about was on screen.
    platform::ui::ScopedMessageInterceptor watching([&](const platform::ui::MessageRequest& request) {
        auto* active = qobject_cast<quorel::CChildFrame*>(app().MainFrame()->MdiArea()->activeSubWindow());
        asked << request.text.section(QLatin1Char('\n'), 1) + " | " + (active ? active->DisplayName() : "none");
        return int(QMessageBox::Yes);
    });
    app().MainFrame()->OnCloseAllDocuments();
    // The window shows the whole path (the factory setting), the question names it too.
    QStringList expected{"NewDoc | NewDoc", first + " | " + first, second + " | " + second};
    // Both lists are sorted, so the test does not depend on the order in which the programs are
    // closed.
    asked.sort();
    expected.sort();
    EXPECT_EQ(asked, expected) << asked.join("; ").toStdString();
    // All three programs close.
    EXPECT_TRUE(documents->Documents().empty());
}

}  // namespace
}  // namespace doctest
