/*
 * Drives printing, preview and page set-up through a shown editor view whose printers write PDF
 * files, then reads the PDFs back to check page counts, header and footer text, copies, collation,
 * clipping and the document title. The message cases check that each refusal shows exactly one
 * message and starts no job. HeldJob pauses a running job at its second page through a before-page
 * hook, so tests can start a second print, type or stop while it runs. Each test waits for the job
 * thread before reading its output.
 */
#include "print_fixture.h"

#include "editor/print/print_messages.h"

#include <QApplication>
#include <QTest>

#include <chrono>
#include <regex>
#include <thread>

namespace {

using printtest::Messages;
using printtest::pdfInfo;
using printtest::pdfPages;
using printtest::PrintTest;

// count lines of letters only, so that the only digits on a page are its header's; each
// line holds one X.
std::vector<std::string> letterLines(int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        // i = 7 gives GXYZB and i = 12 gives GXYZA again, so no line carries a digit.
        lines.push_back("GXYZ" + std::string(1, static_cast<char>('A' + i % 6)));
    }
    return lines;
}

// The digits of a page's text.
std::string digitsOf(const std::string& text)
{
    // Joins every digit in order, so a page whose only number is a header of 2 gives "2", and a
    // page showing 1 and 3 would give "13".
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    return digits;
}

void waitForJob(editor::CQuorelView& view)
{
    // Polls at most 3000 times at 5 ms, about 15 s, while the job runs, then joins the job thread
    // so the PDF is complete before a test reads it.
    for (int i = 0; i < 3000 && view.Printing().IsPrinting(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    view.Printing().Job().Join();
}

TEST_F(PrintTest, OneHundredTwentyLinesAtFiftyAPageMakeThreePages)
{
    host.settings.printFooter = true;
    host.settings.footerItem = 1;
    open(letterLines(120));
    setMargins(marginsForLines(50));
    view->OnFilePrint();
    // The print dialog is offered pages 1 to 3, because 120 lines at 50 a page fill 50, 50 and 20.
    EXPECT_EQ(dialogs.offered, (std::pair<int, int>{1, 3}));
    waitForJob(*view);
    const auto pages = pdfPages(printers.files.back());
    ASSERT_EQ(pages.size(), 3u);
    // Footer item 1 puts the page-of-pages text on every page, so the last and first pages must
    // carry 3 of 3 and 1 of 3.
    EXPECT_NE(pages[2].find("第3页 共3页"), std::string::npos) << pages[2];
    EXPECT_NE(pages[0].find("第1页 共3页"), std::string::npos) << pages[0];
    // 50 lines on the first page, 20 on the last.
    EXPECT_EQ(std::count(pages[0].begin(), pages[0].end(), 'X'), 50);
    EXPECT_EQ(std::count(pages[2].begin(), pages[2].end(), 'X'), 20);
    // The PDF's Title entry is the absolute path of the loaded file.
    EXPECT_EQ(pdfInfo(printers.files.back(), QStringLiteral("Title")),
              QFileInfo(host.pendingPath).absoluteFilePath().toStdString());
}

struct CopiesCase {
    const char* name;
    bool collate;
    std::vector<std::string> pageNumbers;
};

class PrintCopies : public PrintTest, public testing::WithParamInterface<CopiesCase> {};

TEST_P(PrintCopies, PrintsTheRangeTheChosenNumberOfTimes)
{
    host.settings.printHeader = true;
    host.settings.headerItem = 0;
    open(letterLines(120));
    setMargins(marginsForLines(50));
    // Pages 2 to 3 are printed twice. The header shows the page number and the text has no digits,
    // so each page's digits name the page it prints and the order of the copies can be read.
    dialogs.choice = {.pageRange = true, .fromPage = 2, .toPage = 3, .copies = 2, .collate = GetParam().collate};
    view->OnFilePrint();
    waitForJob(*view);
    std::vector<std::string> numbers;
    for (const std::string& page : pdfPages(printers.files.back())) {
        numbers.push_back(digitsOf(page));
    }
    EXPECT_EQ(numbers, GetParam().pageNumbers);
}

INSTANTIATE_TEST_SUITE_P(Collation, PrintCopies,
                         testing::Values(CopiesCase{"Collated", true, {"2", "3", "2", "3"}},
                                         CopiesCase{"Uncollated", false, {"2", "2", "3", "3"}}),
                         [](const testing::TestParamInfo<CopiesCase>& info) { return std::string(info.param.name); });

// Pages 5 to 9 of a three-page program: no job starts and the printer's file is never written.
TEST_F(PrintTest, ARangeBeyondTheLastPagePrintsNothing)
{
    open(letterLines(120));
    setMargins(marginsForLines(50));
    dialogs.choice = {.pageRange = true, .fromPage = 5, .toPage = 9, .copies = 1, .collate = false};
    view->OnFilePrint();
    EXPECT_FALSE(view->Printing().IsPrinting());
    view->Printing().Job().Join();
    EXPECT_FALSE(std::filesystem::exists(printers.files.back()));
}

// Printing an untitled view titles the PDF NewDoc but gives the view no path.
TEST_F(PrintTest, AnUntitledProgramPrintsAsNewDocAndStaysUntitled)
{
    open(letterLines(5), false);
    view->OnFilePrint();
    waitForJob(*view);
    EXPECT_EQ(pdfInfo(printers.files.back(), QStringLiteral("Title")), "NewDoc");
    EXPECT_TRUE(view->PathName().isEmpty());
}

TEST_F(PrintTest, InColourALineWiderThanThePageIsCutAtTheRightEdge)
{
    host.settings.singleColourInProgram = false;
    // The line holds a 600-digit X word. With colour drawing, its start must be on the page, the
    // word after it must not, and nothing may wrap onto a second page.
    open({"N10 G01 X" + std::string(600, '1') + " TAILEND"});
    view->OnFilePrint();
    waitForJob(*view);
    const auto pages = pdfPages(printers.files.back());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("N10"), std::string::npos) << pages[0];
    EXPECT_EQ(pages[0].find("TAILEND"), std::string::npos) << pages[0];
}

// Footer item 3 is the date, which must appear as year-month-day without leading zeros and come
// from the clock when the view opened.
TEST_F(PrintTest, AViewOpenedYesterdayPrintsYesterdaysDate)
{
    today = QDate(2026, 3, 7);
    host.settings.printFooter = true;
    host.settings.footerItem = 3;
    open(letterLines(3));  // the view takes its print settings today ...
    today = QDate(2026, 3, 8);  // ... and prints tomorrow
    view->OnFilePrint();
    waitForJob(*view);
    const auto pages = pdfPages(printers.files.back());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(pages[0].find("2026-3-7"), std::string::npos) << pages[0];
}

// One refusal: which command runs, whether a printer exists, whether a default is found, whether
// the program is empty (an empty one is opened untitled) and whether the margins leave no room,
// together with the one message text expected.
struct MessageCase {
    const char* name;
    enum Command { Print, Preview, Setup } command;
    bool present;
    bool defaults;
    bool empty;
    bool badMargins;
    const char* text;
};

class PrintMessages : public PrintTest, public testing::WithParamInterface<MessageCase> {};

TEST_P(PrintMessages, TellWhyNothingPrints)
{
    const MessageCase& c = GetParam();
    printers.present = c.present;
    printers.defaults = c.defaults;
    open(c.empty ? std::vector<std::string>{} : letterLines(10), !c.empty);
    if (c.badMargins) {
        setMargins({1000, 15000, 1000, 15000});  // 30 cm of margins on A4's 29.7
    }
    Messages messages;
    switch (c.command) {
    case MessageCase::Print:
        view->OnFilePrint();
        break;
    case MessageCase::Preview:
        view->OnFilePrintPreview();
        break;
    case MessageCase::Setup:
        view->OnFilePrintSetup();
        break;
    }
    // Each case must show exactly one message, start no job and never reach the print dialog, so
    // every check comes before the dialog would be asked.
    EXPECT_EQ(messages.texts, std::vector<std::string>{c.text});
    EXPECT_FALSE(view->Printing().IsPrinting());
    EXPECT_EQ(dialogs.printAsks, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintMessages,
    testing::Values(
        MessageCase{"BadMargins", MessageCase::Print, true, true, false, true, "页面设置不正确"},
        MessageCase{"PrintWithoutPrinter", MessageCase::Print, false, true, false, false, "没有打印机"},
        MessageCase{"PreviewWithoutPrinter", MessageCase::Preview, false, true, false, false, "没有打印机"},
        MessageCase{"SetupWithoutPrinter", MessageCase::Setup, false, true, false, false, "没有打印机"},
        MessageCase{"EmptyProgram", MessageCase::Print, true, true, true, false, "空文档"},
        MessageCase{"PrintWithoutDefaults", MessageCase::Print, true, false, false, false, "没有找到打印机"},
        MessageCase{"SetupWithoutDefaults", MessageCase::Setup, true, false, false, false, "没有找到打印机 "}),
    [](const testing::TestParamInfo<MessageCase>& info) { return std::string(info.param.name); });

// A first job held at its second page until the test lets it go.
class HeldJob : public PrintTest {
protected:
    void startHeldJob()
    {
        open(letterLines(120));
        setMargins(marginsForLines(50));
        // The hook runs on the job's thread before each page. From page 2 it spins until release
        // is set, so page 1 is drawn and the job then stays running.
        view->Printing().Job().SetBeforePageHook([this](int page) {
            if (page >= 2) {
                while (!release.load()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        });
        view->OnFilePrint();
        ASSERT_TRUE(view->Printing().IsPrinting());
    }
    ~HeldJob() override
    {
        // The hook is released before stopping, because StopPrinting returns only after the job
        // ends and the job would otherwise spin forever. The view is null when a test never opened
        // one.
        release.store(true);
        if (view) {
            view->StopPrinting();
        }
    }
    // Atomic because the test thread writes it while the job thread reads it.
    std::atomic<bool> release{false};
};

TEST_F(HeldJob, EndingThePreviousJobStopsItBeforeTheSecondStarts)
{
    startHeldJob();
    // Kept before the second print, which adds a new file to printers.files.
    const auto first = printers.files.back();
    Messages messages;
    messages.answer = 0;  // 结束先前打印
    // The job is still held when the question comes. This thread frees it after 50 ms, so the
    // cancelled job can end and the second job can start.
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.store(true);
    });
    view->OnFilePrint();
    releaser.join();
    ASSERT_EQ(messages.texts, std::vector<std::string>{editor::print::msg::kJobRunning});
    const QStringList buttons{QStringLiteral("结束先前打印"), QStringLiteral(" 取消本次打印 ")};
    EXPECT_EQ(messages.choices[0], buttons);
    waitForJob(*view);
    // Only the page drawn before the hold reached the first file. The new job ran freely to three
    // pages because release stays set.
    EXPECT_EQ(pdfPages(first).size(), 1u);  // cancelled before its second page
    EXPECT_EQ(pdfPages(printers.files.back()).size(), 3u);
}

TEST_F(HeldJob, AnyOtherAnswerLeavesTheFirstJobRunning)
{
    startHeldJob();
    const int asked = dialogs.printAsks;
    Messages messages;
    // Answer 1, the second button, keeps the first job: the print dialog is not asked again, and
    // the first job goes on to finish all three pages.
    messages.answer = 1;
    view->OnFilePrint();
    EXPECT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(dialogs.printAsks, asked);
    EXPECT_TRUE(view->Printing().IsPrinting());
    release.store(true);
    waitForJob(*view);
    EXPECT_EQ(pdfPages(printers.files.back()).size(), 3u);
}

TEST_F(HeldJob, TypingDuringTheJobLeavesThePrintoutAsItWas)
{
    startHeldJob();
    view->setFocus();
    // Sixty rounds of delete, QQQ and Enter while page 2 is held, then the whole text is cleared;
    // the job must still print its 120 lines as they were when it started.
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(view.get(), Qt::Key_Delete);
        QTest::keyClicks(view.get(), "QQQ");
        QTest::keyClick(view.get(), Qt::Key_Return);
    }
    view->GetLines().Clear();  // even the whole text gone
    release.store(true);
    waitForJob(*view);
    const auto pages = pdfPages(printers.files.back());
    ASSERT_EQ(pages.size(), 3u);
    for (const auto& page : pages) {
        EXPECT_EQ(page.find('Q'), std::string::npos) << page.substr(0, 300);
    }
    // The held middle page still has all 50 of its lines, so no edit reached the job.
    EXPECT_EQ(std::count(pages[1].begin(), pages[1].end(), 'X'), 50);
}

TEST_F(HeldJob, StoppingDuringTheJobReturnsAfterItEndedAndNothingFollows)
{
    startHeldJob();
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release.store(true);
    });
    // StopPrinting can only return after the releaser frees the hook 50 ms later. By then the job
    // has ended, and waiting a further 50 ms shows that the file no longer grows.
    view->StopPrinting();
    EXPECT_FALSE(view->Printing().IsPrinting());
    const auto size = std::filesystem::file_size(printers.files.back());
    releaser.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(std::filesystem::file_size(printers.files.back()), size);
    EXPECT_EQ(pdfPages(printers.files.back()).size(), 1u);
}

TEST_F(PrintTest, PreviewShowsEveryPage)
{
    host.settings.printFooter = true;
    host.settings.footerItem = 1;
    open(letterLines(120));
    setMargins(marginsForLines(50));
    view->OnFilePrintPreview();
    // Preview runs the preview dialog once, and its pages also go to a PDF, which is checked here
    // for all three pages.
    EXPECT_EQ(dialogs.previews, 1);
    const auto pages = pdfPages(printers.files.back());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(pages[1].find("第2页 共3页"), std::string::npos);
}

TEST_F(PrintTest, SetupWritesThePageSetupKeys)
{
    open(letterLines(3));
    // The scripted set-up dialog picks A3 landscape with margins of 15, 20, 25 and 30 mm.
    dialogs.setup = [](QPrinter& printer) {
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape,
                                          QMarginsF(15, 20, 25, 30), QPageLayout::Millimeter));
    };
    view->OnFilePrintSetup();
    ASSERT_EQ(dialogs.setupAsks, 1);
    // The first set-up starts from the stored paper with the default margins.
    EXPECT_EQ(dialogs.shownLayout.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(dialogs.shownLayout.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    // A3 is stored as paper code 8, as in the mapping tests, and landscape is stored as
    // orientation 2.
    EXPECT_EQ(folder.read("Editor.ini"),
              "[Print_Setting]\r\n"
              // size 84, flags margins | hundredths of a millimetre, paper 420 x 297 mm,
              // margins 15, 20, 25, 30 mm, then the sum byte
              "PAGESETUP=540000000000000000000000000000000A00000010A4000004740000000000000000000000000000"
              "00000000DC050000D0070000C4090000B80B000000000000000000000000000000000000000000000000"
              "0000D2\r\n"
              "PAPERSIZE=8\r\n"
              "PAPERORIENT=2\r\n");
    EXPECT_TRUE(store.Used());
    // Reading the file back must give the same record: 15 mm becomes 1500 hundredths, and so on
    // for each margin.
    const settings::EditorSettings loaded = settings::loadEditorSettings(folder.path());
    EXPECT_EQ(loaded.pageSetup.structSize, 84u);
    EXPECT_EQ(loaded.pageSetup.margins, (settings::PageRect{1500, 2000, 2500, 3000}));
    EXPECT_EQ(loaded.paperSize, 8);
    EXPECT_EQ(loaded.paperOrientation, 2);
}

}  // namespace
