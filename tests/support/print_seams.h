#pragma once

// Printing to PDF files instead of a printer: a printer source that makes PDF printers in
// a folder, print dialogs answered by the test, and pdfinfo and pdftotext to read what
// was printed.

#include "editor/print/print_services.h"

#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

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

// One field of pdfinfo ("Title", "Pages"); empty when the file cannot be read.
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

// The text of a PDF, one string per page.
inline std::vector<std::string> pdfPages(const std::filesystem::path& file)
{
    const int pages = QString::fromStdString(pdfInfo(file, QStringLiteral("Pages"))).toInt();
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

}  // namespace testsupport
