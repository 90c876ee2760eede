/*
 * Supplies the PrintTest fixture, which wires a PDF printer factory, scripted dialogs, a
 * page-setup store on a temporary folder and a settable clock into an editor host. The fixture
 * opens shown views on given lines and sets margins sized to a given number of lines per page.
 * Messages records every message box shown while it lives and answers questions with its answer
 * field.
 */
#pragma once

// Printing from a shown editor view to PDF files in a temporary folder, with message
// boxes recorded (and questions answered) by the interceptor.

#include "editor/print/page_setup_mapping.h"
#include "editor/print/print_layout.h"
#include "editor/print/print_services.h"
#include "editor/view/quorel_view.h"

#include "tests/editor_ui/test_editor_host.h"
#include "tests/support/print_seams.h"

#include "platform/ui/message_box.h"
#include "support/temp_dir.h"

#include <QPrinter>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace printtest {

using testsupport::kPdfDpi;
using testsupport::PdfPrinters;
using testsupport::pdfInfo;
using testsupport::pdfPages;
using testsupport::ScriptedDialogs;

// Hands the view the fixture's services instead of the host's own.
class PrintHost final : public TestEditorHost {
public:
    editor::print::PrintServices PrintServices() const override { return services; }
    editor::print::PrintServices services;
};

class PrintTest : public ::testing::Test {
protected:
    PrintTest()
    {
        // The clock lambda reads today on each call, so a test can move the date between opening
        // and printing. Header and footer start off, so page text holds only the program.
        host.services = {&printers, &dialogs, &store, [this] { return today; }};
        host.settings.printHeader = false;
        host.settings.printFooter = false;
    }
    ~PrintTest() override
    {
        // The view goes first, before the host, store and printers it was built on.
        view.reset();
    }

    // A shown view on lines (each without its line end), untitled or from a file.
    void open(const std::vector<std::string>& lines, bool titled = true)
    {
        // Each call replaces any earlier view, which is shown off screen at 600 by 400 and
        // initialised before any text arrives.
        view = std::make_unique<editor::CQuorelView>(host);
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(600, 400);
        view->show();
        view->OnInitialUpdate();
        std::string bytes;
        for (const std::string& line : lines) {
            bytes += line + "\r\n";
        }
        if (titled) {
            // A titled view loads p.nc from the folder through the host's pending path. An
            // untitled one gets the lines inserted directly, so it keeps no path.
            host.pendingPath = QString::fromStdString(folder.write("p.nc", bytes).string());
            ASSERT_TRUE(view->LoadFile());
        } else {
            std::vector<std::string_view> texts(lines.begin(), lines.end());
            ASSERT_EQ(view->GetLines().InsertLines(0, texts), editor::TextError::None);
        }
    }

    // Bottom margin (hundredths of a millimetre) that leaves room for exactly count lines
    // below a 10 mm top margin on the PDF printer.
    settings::PageRect marginsForLines(int count)
    {
        auto printer = printers.MakePrinter();
        // Drops the file this measuring printer added, so files.back() keeps naming a job's
        // output.
        printers.files.pop_back();
        printer->setFullPage(true);
        printer->setPageLayout(editor::print::pageLayoutFrom({}, store.PaperSize(), store.Orientation()));
        const auto layout = editor::print::computePrintLayout(*printer, {1000, 1000, 1000, 1000},
                                                              view->Printing().Options().textFont, 1);
        // Half a line of slack: for 50 lines at a line height of 40 device units the room is 2020
        // units, enough for 50 lines but short of the 2040 that 51 need.
        const double room = (count + 0.5) * layout->lineHeight;
        const int bottomDevice = layout->height - layout->topMargin - static_cast<int>(room);
        // Device units become hundredths of a millimetre at 2540 per inch, so kPdfDpi device units
        // give 2540.
        return {1000, 1000, 1000, static_cast<std::int32_t>(bottomDevice * 2540.0 / kPdfDpi)};
    }
    void setMargins(const settings::PageRect& margins)
    {
        settings::PageSetup record;
        record.structSize = 84;
        record.margins = margins;
        // Keeps the stored paper and orientation and replaces only the margins.
        store.Set(record, store.PaperSize(), store.Orientation());
    }

    testsupport::TempDir folder;
    PdfPrinters printers{folder.path()};
    ScriptedDialogs dialogs;
    settings::EditorSettings programSettings = [] {
        settings::EditorSettings s;
        s.paperSize = editor::print::kPaperA4;
        s.paperOrientation = editor::print::kPortrait;
        return s;
    }();
    editor::print::CPageSetupStore store{folder.path(), programSettings};
    QDate today{2026, 12, 12};
    PrintHost host;
    std::unique_ptr<editor::CQuorelView> view;
};

// Records every message box; questions get the answer set last.
class Messages {
public:
    Messages()
        : m_interceptor([this](const platform::ui::MessageRequest& request) {
              texts.push_back(request.text.toStdString());
              choices.push_back(request.choices);
              // Every box is recorded. The answer only matters for questions, and 1 is returned
              // until a test sets another.
              return answer;
          })
    {
    }
    std::vector<std::string> texts;
    std::vector<QStringList> choices;
    int answer = 1;

private:
    // Declared after the fields its lambda writes, so they exist before the interceptor does and
    // outlive it.
    platform::ui::ScopedMessageInterceptor m_interceptor;
};

}  // namespace printtest
