#pragma once

// Printing from a shown editor view to PDF files in a temporary folder: a printer source
// that makes PDF printers, dialogs answered from the test, message boxes recorded (and
// questions answered) by the interceptor, and pdfinfo and pdftotext to read the result.

#include "editor/print/page_setup_mapping.h"
#include "editor/print/print_layout.h"
#include "editor/print/print_services.h"
#include "editor/view/quorel_view.h"

#include "tests/editor_ui/test_editor_host.h"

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

// Lower than a printer's, so that the PDF files stay small.
inline constexpr int kPdfDpi = 300;

class PdfPrinters final : public editor::print::IPrinterSource {
public:
    explicit PdfPrinters(std::filesystem::path folder) : m_folder(std::move(folder)) {}
    bool PrinterPresent() const override { return present; }
    bool HasDefaults() const override { return defaults; }
    std::unique_ptr<QPrinter> MakePrinter() override
    {
        if (!defaults) {
            return nullptr;
        }
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(kPdfDpi);
        const auto file = m_folder / ("job" + std::to_string(++m_made) + ".pdf");
        printer->setOutputFileName(QString::fromStdString(file.string()));
        files.push_back(file);
        return printer;
    }

    bool present = true;
    bool defaults = true;
    std::vector<std::filesystem::path> files;  // every printer's output file, in order

private:
    std::filesystem::path m_folder;
    int m_made = 0;
};

class ScriptedDialogs final : public editor::print::IPrintDialogs {
public:
    bool ChoosePrint(QPrinter&, int minPage, int maxPage, editor::print::PrintChoice& out, QWidget*) override
    {
        ++printAsks;
        offered = {minPage, maxPage};
        if (!acceptPrint) {
            return false;
        }
        out = choice;
        return true;
    }
    bool ChoosePageSetup(QPrinter& printer, QWidget*) override
    {
        ++setupAsks;
        shownLayout = printer.pageLayout();
        if (setup) {
            setup(printer);
        }
        return acceptSetup;
    }
    void Preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget*) override
    {
        ++previews;
        paint(printer);
    }

    bool acceptPrint = true;
    editor::print::PrintChoice choice;
    std::pair<int, int> offered{0, 0};
    int printAsks = 0;
    bool acceptSetup = true;
    std::function<void(QPrinter&)> setup;
    QPageLayout shownLayout;
    int setupAsks = 0;
    int previews = 0;
};

class PrintHost final : public TestEditorHost {
public:
    editor::print::PrintServices PrintServices() const override { return services; }
    editor::print::PrintServices services;
};

// The text of a PDF, one string per page.
inline std::vector<std::string> pdfPages(const std::filesystem::path& file)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(file.string())});
    info.waitForFinished();
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    int pages = 0;
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            pages = line.mid(6).trimmed().toInt();
        }
    }
    std::vector<std::string> texts;
    for (int p = 1; p <= pages; ++p) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                 QString::number(p), QString::fromStdString(file.string()),
                                                 QStringLiteral("-")});
        text.waitForFinished();
        texts.push_back(QString::fromUtf8(text.readAllStandardOutput()).toStdString());
    }
    return texts;
}

// One field of pdfinfo ("Title", "Pages").
inline std::string pdfInfo(const std::filesystem::path& file, const QString& field)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {QString::fromStdString(file.string())});
    info.waitForFinished();
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.startsWith(field + QLatin1Char(':'))) {
            return line.mid(field.size() + 1).trimmed().toStdString();
        }
    }
    return {};
}

class PrintTest : public ::testing::Test {
protected:
    PrintTest()
    {
        host.services = {&printers, &dialogs, &store, [this] { return today; }};
        host.settings.printHeader = false;
        host.settings.printFooter = false;
    }
    ~PrintTest() override
    {
        view.reset();
    }

    // A shown view on lines (each without its line end), untitled or from a file.
    void open(const std::vector<std::string>& lines, bool titled = true)
    {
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
        printers.files.pop_back();
        printer->setFullPage(true);
        printer->setPageLayout(editor::print::pageLayoutFrom({}, store.PaperSize(), store.Orientation()));
        const auto layout = editor::print::computePrintLayout(*printer, {1000, 1000, 1000, 1000}, view->Printing().Options().textFont, 1);
        const double room = (count + 0.5) * layout->lineHeight;
        const int bottomDevice = layout->height - layout->topMargin - static_cast<int>(room);
        return {1000, 1000, 1000, static_cast<std::int32_t>(bottomDevice * 2540.0 / kPdfDpi)};
    }
    void setMargins(const settings::PageRect& margins)
    {
        settings::PageSetup record;
        record.structSize = 84;
        record.margins = margins;
        store.Set(record, store.PaperSize(), store.Orientation());
    }

    testsupport::TempDir folder;
    PdfPrinters printers{folder.path()};
    ScriptedDialogs dialogs;
    editor::print::CPageSetupStore store{folder.path(), {}, editor::print::kPaperA4, editor::print::kPortrait};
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
              return answer;
          })
    {
    }
    std::vector<std::string> texts;
    std::vector<QStringList> choices;
    int answer = 1;

private:
    platform::ui::ScopedMessageInterceptor m_interceptor;
};

}  // namespace printtest
