/*
 * Drives the application's file-opening routes through the AppTest fixture: the open dialog, the
 * recent-file list, the frame's open-by-name slot, Save All, and the lookup of the active view by
 * class. Each test swaps the file chooser for a lambda and calls the command handler. It then
 * compares the message boxes collected in messages and the names recorded in documents->opened.
 * The fixture's file helper writes a short program into appFolder, so the routes open real files.
 */
#include "app_fixture.h"

#include "docview/command_ids.h"
#include "app/find_view.h"

namespace apptest {
namespace {

struct OpeningTest : AppTest {
    void SetUp() override
    {
        ASSERT_TRUE(start());
        // start may itself raise messages; clearing them here leaves each messageTexts check with
        // only what the test caused.
        messages.clear();
    }
    // The default content is one program line with a CRLF ending; the written path comes back as
    // Qt text, the form the open routes take.
    QString file(std::string_view name, std::string_view bytes = "G0 X1\r\n")
    {
        return QString::fromStdString(appFolder.write(name, bytes).string());
    }
};

TEST_F(OpeningTest, OpenDialogChecksTheNameAndTheFile)
{
    const QString good = file("progs/part.nc");
    // A 255-character bare name; it is expected to draw the first message of the table, not the
    // one for the path that does not exist.
    const QString tooLong = QString(255, QLatin1Char('x'));
    const QString missing = QString::fromStdString((appFolder / "gone.nc").string());
    struct Case {
        QString chosen;
        const char* message;
    };
    // An empty name, as a chooser gives when nothing is picked, must raise no message. Only the
    // last case opens a document, which the assertion after the loop checks.
    for (const Case& c : {Case{tooLong, "无效文件名"}, Case{missing, "文件不存在或损坏，请重新选择"}, Case{QString(), nullptr},
                          Case{good, nullptr}}) {
        messages.clear();
        // The lambda captures c by reference and is replaced on every pass, so it only ever reads
        // the current case.
        app().SetOpenFileChooser([&](const QString&, const QString&) { return c.chosen; });
        app().OnFileOpen();
        EXPECT_EQ(messageTexts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
    }
    ASSERT_EQ(documents->opened, std::vector<QString>{good});
    EXPECT_EQ(documents->only()->loadedFrom, good);
    // The next dialog starts in the folder of the file just opened.
    QString startFolder;
    app().SetOpenFileChooser([&](const QString& folder, const QString&) {
        startFolder = folder;
        return QString();
    });
    app().OnFileOpen();
    // The folder is expected with a trailing slash: appFolder/progs/ after opening progs/part.nc.
    EXPECT_EQ(startFolder, QString::fromStdString((appFolder / "progs").string()) + "/");
}

TEST_F(OpeningTest, RecentFilesOpenByPositionAndRefuseWhatIsGone)
{
    const QString a = file("a.nc");
    const QString b = file("b.nc");
    app().OpenDocumentByName(a);
    app().OpenDocumentByName(b);
    // The most recently opened name comes first.
    EXPECT_EQ(app().RecentFiles().entries(), (QStringList{b, a}));

    // FileMruFirst + 1 selects the second entry, a; opening it moves a to the front.
    app().OnOpenRecentFile(cmd::FileMruFirst + 1);
    EXPECT_EQ(documents->opened.back(), a);
    EXPECT_EQ(app().RecentFiles().entries(), (QStringList{a, b}));

    std::filesystem::remove(appFolder / "b.nc");
    const auto openedBefore = documents->opened.size();
    // After that reorder the second entry is b, whose file was just removed, so it must draw one
    // message and open nothing.
    app().OnOpenRecentFile(cmd::FileMruFirst + 1);
    EXPECT_EQ(messageTexts(), QStringList{"文件不存在或损坏"});
    app().OnOpenRecentFile(cmd::FileMruFirst + 3);  // within RecentFile (4), but empty
    EXPECT_EQ(messageTexts(), (QStringList{"文件不存在或损坏", "文件不存在或损坏"}));
    app().OnOpenRecentFile(cmd::FileMruFirst + 8);  // above RecentFile: silently nothing
    EXPECT_EQ(messageTexts().size(), 2);
    // None of the three refused commands added a document.
    EXPECT_EQ(documents->opened.size(), openedBefore);
}

TEST_F(OpeningTest, RecentFileWhileTheSimulationRunsStopsItAndOpensNothing)
{
    const QString a = file("a.nc");
    app().OpenDocumentByName(a);
    SimulationView* simulation = documents->only()->simulation;
    // Setting the flag directly makes the view report a running simulation without starting one.
    simulation->running = true;
    // The recent-file command stops the run and shows one message instead of opening a, even
    // though a's file exists.
    app().OnOpenRecentFile(cmd::FileMruFirst);
    EXPECT_FALSE(simulation->running);
    EXPECT_EQ(messageTexts(), QStringList{"先必须停止模拟，然后请重复同一操作"});
    EXPECT_EQ(documents->opened.size(), 1U);
}

TEST_F(OpeningTest, ReceivedProgramOpensByNameThroughTheFrame)
{
    const QString received = file("received.nc");
    // Calling by name through the meta-object system shows that OnOpenByName is an invokable slot,
    // not only a plain method.
    QMetaObject::invokeMethod(&frame(), "OnOpenByName", Qt::DirectConnection, Q_ARG(QString, received));
    EXPECT_EQ(documents->opened, std::vector<QString>{received});
    // An empty name opens nothing and raises no message, while a name with no file behind it
    // raises exactly one.
    frame().OnOpenByName(QString());
    frame().OnOpenByName(QString::fromStdString((appFolder / "none.nc").string()));
    EXPECT_EQ(documents->opened.size(), 1U);
    EXPECT_EQ(messageTexts(), QStringList{"文件不存在或损坏，请重新选择"});
}

TEST_F(OpeningTest, SaveAllSavesEveryDocument)
{
    app().OpenDocumentByName(file("a.nc"));
    app().OpenDocumentByName(file("b.nc"));
    app().SaveAll();
    for (auto* document : documents->Documents()) {
        // saves counts calls on each test document, so exactly one means no document was skipped
        // or saved twice.
        EXPECT_EQ(static_cast<Document*>(document)->saves, 1);
    }
}

// A polymorphic class that no document view derives from, used to ask for a view that cannot be
// found.
class PrintPreview {
public:
    virtual ~PrintPreview() = default;
};

TEST_F(OpeningTest, FindActiveViewOfClassFollowsTheActiveDocument)
{
    // With no document open the lookup returns null and shows nothing.
    EXPECT_EQ(quorel::FindActiveViewOfClass<EditorView>(), nullptr);
    EXPECT_TRUE(messages.empty()) << "no document is no fault";

    app().OpenDocumentByName(file("a.nc"));
    EXPECT_EQ(quorel::FindActiveViewOfClass<EditorView>(), documents->only()->editor);
    // The lookup also matches an interface the simulation view implements, not only a concrete
    // view class.
    EXPECT_EQ(quorel::FindActiveViewOfClass<quorel::IToolpathRunControl>(), documents->only()->simulation);
    EXPECT_EQ(quorel::FindActiveViewOfClass<PrintPreview>(), nullptr);
    // With a document open, a class that no view has gives null and one message, unlike the
    // no-document case above.
    EXPECT_EQ(messageTexts(), QStringList{"Cannot Locate the View.\r\n"});
}

}  // namespace
}  // namespace apptest
