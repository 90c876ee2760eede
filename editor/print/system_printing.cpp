/*
 * Puts the system's default printer and Qt's print, page set-up and preview dialogs behind the
 * printer-source and dialog interfaces. MakePrinter builds a high-resolution printer from the
 * default printer's info. ChoosePrint seeds the printer with the page range and one copy, runs the
 * dialog, and reads the user's choices back from the printer into PrintChoice. Preview passes each
 * paint request of the preview dialog on to the caller's paint function.
 */
#include "editor/print/system_printing.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace editor::print {

bool CSystemPrinterSource::HasDefaults() const { return !QPrinterInfo::defaultPrinter().isNull(); }

std::unique_ptr<QPrinter> CSystemPrinterSource::MakePrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // With no default printer the result is null, which the view reports as a printer not found.
    if (info.isNull()) {
        return nullptr;
    }
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool CQtPrintDialogs::ChoosePrint(QPrinter& printer, int minPage, int maxPage, PrintChoice& choice, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent);
    // No selection and no print-to-file: the program text prints whole or by pages.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies
                      | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(minPage, maxPage);
    // The printer starts on the whole range, so a dialog the user leaves untouched offers every
    // page from minPage to maxPage.
    printer.setFromTo(minPage, maxPage);
    printer.setCopyCount(1);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    // These are read after exec because the dialog writes the user's choices into the printer
    // itself.
    choice.pageRange = printer.printRange() == QPrinter::PageRange;
    choice.fromPage = printer.fromPage();
    choice.toPage = printer.toPage();
    choice.copies = printer.copyCount();
    choice.collate = printer.collateCopies();
    // The job prints the copies itself.
    printer.setCopyCount(1);
    return true;
}

bool CQtPrintDialogs::ChoosePageSetup(QPrinter& printer, QWidget* parent)
{
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void CQtPrintDialogs::Preview(QPrinter& printer, const std::function<void(QPrinter&)>& paint, QWidget* parent)
{
    QPrintPreviewDialog dialog(&printer, parent);
    // Each paint request repaints the whole document on the printer the dialog hands over.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter* target) { paint(*target); });
    // The dialog is modal, and the connection ends with the dialog, so paint is only called while
    // this call runs.
    dialog.exec();
}

}  // namespace editor::print
