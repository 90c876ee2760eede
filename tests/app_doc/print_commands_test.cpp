/*
 * Checks the File menu print commands on the active program, with print seams that send output to
 * PDF files in the scratch folder and record the dialogs asked for. Each test opens a 150-line
 * program, runs print, preview or page setup through the command table, then reads the PDF pages,
 * the dialog counts, the page setup stored in the editor settings or the messages. The last test
 * holds a print job between pages to show that closing the document waits for that job to end.
 */
#include "program_fixture.h"

#include "docview/command_ids.h"
#include "app/frame/child_frame.h"
#include "tests/support/print_seams.h"

#include <QMdiArea>

#include <atomic>
#include <chrono>
#include <thread>

namespace doctest {
namespace {

// The print commands of the File menu on the active program, printing to PDF files.
struct PrintCommandsTest : ProgramTest {
    void SetUp() override
    {
        ASSERT_TRUE(start("ConfirmWhenCloseDoc=0\r\n"));
        // Printers and dialogs are replaced by the fixture's seams before any program opens.
        documents->SetPrintSeams(&printers, &dialogs);
        std::string program;
        // 150 identical lines, so the print runs over more than one page.
        for (int i = 0; i < 150; ++i) {
            program += "G01 XA YB\r\n";
        }
        app().OpenDocumentByName(file("long.nc", program));
        ASSERT_NE(activeEditor(), nullptr);
    }
    bool run(int id) { return app().MainFrame()->Commands().execute(id); }

    testsupport::PdfPrinters printers{appFolder.path()};
    testsupport::ScriptedDialogs dialogs;
};

TEST_F(PrintCommandsTest, PrintPrintsTheActiveProgram)
{
    ASSERT_TRUE(run(cmd::FilePrint));
    // Printing runs as a job; joining it makes the PDF complete before it is read.
    activeEditor()->Printing().Job().Join();
    const auto pages = testsupport::pdfPages(printers.files.back());
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages[0].find("G01 XA YB"), std::string::npos) << pages[0];
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(PrintCommandsTest, PreviewAndSetUpRunTheirDialogs)
{
    ASSERT_TRUE(run(cmd::FilePrintPreview));
    EXPECT_EQ(dialogs.previews, 1);
    ASSERT_TRUE(run(cmd::FilePrintSetup));
    EXPECT_EQ(dialogs.setupAsks, 1);
    // Page setup is kept in the editor settings file under PAGESETUP=.
    EXPECT_NE(appFolder.read("Config/Editor.ini").find("PAGESETUP="), std::string::npos);
}

TEST_F(PrintCommandsTest, WithoutAPrinterEachCommandSaysSo)
{
    printers.present = false;
    // Each of the three commands still runs, and each shows its own no-printer message.
    for (int id : {cmd::FilePrint, cmd::FilePrintPreview, cmd::FilePrintSetup}) {
        ASSERT_TRUE(run(id));
    }
    EXPECT_EQ(messages, QStringList(3, QStringLiteral("没有打印机")));
}

// Closing the document while its job prints returns once the job has ended; nothing is
// printed after that.
TEST_F(PrintCommandsTest, ClosingTheDocumentEndsItsJobFirst)
{
    std::atomic<bool> release{false};
    // The hook stalls the job before any page from index 2 on until release is set, so the job is
    // still running when the document closes.
    activeEditor()->Printing().Job().SetBeforePageHook([&release](int page) {
        while (page >= 2 && !release.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    ASSERT_TRUE(run(cmd::FilePrint));
    ASSERT_TRUE(activeEditor()->Printing().IsPrinting());
    // A second thread lets the job go after 100 ms, while the main thread is inside
    // OnCloseDocument.
    std::thread releaser([&release] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release.store(true);
    });
    EXPECT_TRUE(activeDocument()->OnCloseDocument());
    // The file size is taken right after close returns; it must not grow afterwards.
    const auto size = std::filesystem::file_size(printers.files.back());
    releaser.join();
    // A short wait gives any late write time to show up before the size is compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(std::filesystem::file_size(printers.files.back()), size);
    // Only one page made it into the PDF.
    EXPECT_EQ(testsupport::pdfPages(printers.files.back()).size(), 1u);
}

}  // namespace
}  // namespace doctest
