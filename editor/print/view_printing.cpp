/*
 * Runs the view's print, preview and page set-up commands. Print and preview first check the
 * services and the printer. They then build a printer on the defaults that carries the stored page
 * set-up, and measure the layout with the options TakeOptions last copied. Print passes the
 * printer, a shared copy of the text, the options and the chosen page range to the view's single
 * CPrintJob, which prints while the user keeps editing. Preview paints every page at once through
 * CPrintPagePainter. Page set-up edits the set-up held in CPageSetupStore and saves it.
 */
#include "editor/print/view_printing.h"

#include "editor/print/page_setup_mapping.h"
#include "editor/print/print_messages.h"
#include "editor/print/print_page_painter.h"

#include "platform/ui/message_box.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace editor::print {

namespace {

// Every message shown here is a critical message box built from a UTF-8 message constant.
void showError(const char* text) { platform::ui::showMessage(QString::fromUtf8(text), QMessageBox::Critical); }

}  // namespace

CViewPrinting::CViewPrinting(IPrintedView& view, PrintServices services) : m_view(view), m_services(std::move(services))
{
}

// The job is aborted and joined before the members it was given are destroyed.
CViewPrinting::~CViewPrinting() { StopPrinting(); }

void CViewPrinting::TakeOptions(const settings::EditorSettings& s, const QFont& textFont, const QFont& lineNumberFont)
{
    // A today service lets tests fix the date that the date item shows; without one, the system
    // date is used.
    const QDate today = m_services.today ? m_services.today() : QDate::currentDate();
    m_options = printOptionsFrom(s, textFont, lineNumberFont, today);
}

bool CViewPrinting::CheckPrinterPresent() const
{
    // The services are checked before the printer flag, so a view built without them behaves like
    // a machine with no printer. The commands below then use these pointers without checking them
    // again.
    const bool present = m_services.printers != nullptr && m_services.dialogs != nullptr
                         && m_services.pageSetup != nullptr && m_services.printers->PrinterPresent();
    if (!present) {
        showError(msg::kNoPrinter);
    }
    return present;
}

std::unique_ptr<QPrinter> CViewPrinting::MakeSetUpPrinter() const
{
    // The printer source is asked for a printer only when it has defaults, and either failure
    // shows the same not-found message.
    std::unique_ptr<QPrinter> printer =
        m_services.printers->HasDefaults() ? m_services.printers->MakePrinter() : nullptr;
    if (!printer) {
        showError(msg::kPrinterNotFound);
        return nullptr;
    }
    ApplyPageSetup(*printer);
    return printer;
}

// Unlike StopPrinting, this does not wait for the job to end.
void CViewPrinting::AbortPrinting() { m_job.Abort(); }

void CViewPrinting::StopPrinting()
{
    m_job.Abort();
    m_job.Join();
}

void CViewPrinting::ApplyPageSetup(QPrinter& printer) const
{
    const CPageSetupStore& store = *m_services.pageSetup;
    // With full page, coordinates start at the paper's corner, so the stored margins, not the
    // printer's own, place the text.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayoutFrom(store.Record(), store.PaperSize(), store.Orientation()));
}

std::optional<PrintLayout> CViewPrinting::CheckPageLayout(const QPrinter& printer) const
{
    // The layout is measured with the printed text font and the current line count of the text.
    std::optional<PrintLayout> layout = computePrintLayout(printer, printMargins(m_services.pageSetup->Record()),
                                                           m_options.textFont, m_view.PrintedText().GetLineCount());
    if (!layout) {
        showError(msg::kBadPageSetup);
    }
    return layout;
}

void CViewPrinting::OnFilePrint()
{
    m_view.EndTypingRun();
    if (!CheckPrinterPresent()) {
        return;
    }
    if (m_view.PrintedText().IsEmpty()) {
        showError(msg::kEmptyDocument);
        return;
    }
    // Each view has only one job. Button 0 stops the running job and waits for it to end; any
    // other answer drops this print request.
    if (m_job.IsPrinting()) {
        const QStringList buttons{QString::fromUtf8(msg::kEndPreviousJob), QString::fromUtf8(msg::kCancelThisJob)};
        if (platform::ui::showChoice(QString::fromUtf8(msg::kJobRunning), QMessageBox::Question, buttons, 1) != 0) {
            return;
        }
        StopPrinting();
    }
    std::unique_ptr<QPrinter> printer = MakeSetUpPrinter();
    if (!printer) {
        return;
    }
    // This first layout gives the page count the dialog offers. A layout of zero pages ends the
    // command without a message.
    const std::optional<PrintLayout> checked = CheckPageLayout(*printer);
    if (!checked || checked->pages == 0) {
        return;
    }
    PrintChoice choice;
    choice.toPage = checked->pages;
    if (!m_services.dialogs->ChoosePrint(*printer, 1, checked->pages, choice, m_view.DialogParent())) {
        return;
    }
    // The dialog may have changed the printer or its paper.
    const std::optional<PrintLayout> layout = CheckPageLayout(*printer);
    if (!layout || layout->pages == 0) {
        return;
    }
    // For example, with 10 pages and a chosen range of 3..15, the job prints pages 3 to 10. A
    // range of 12..15 gives from 12 and to 10, so nothing is printed and no message is shown.
    int from = 1;
    int to = layout->pages;
    if (choice.pageRange) {
        from = std::max(choice.fromPage, 1);
        to = std::min(choice.toPage, layout->pages);
    }
    if (from > to || from < 1 || to > layout->pages) {
        return;
    }
    const QString path = m_view.PrintedPath();
    // An untitled program gets its job name from the message table.
    printer->setDocName(path.isEmpty() ? QString::fromUtf8(msg::kUntitledJobName) : path);
    // The printer prints each page once, because copies and collation travel in the order and the
    // job makes the copies.
    printer->setCopyCount(1);
    PrintJobOrder order;
    order.printer = std::move(printer);
    // A copy shares the text's storage; the job reads it while the user edits on.
    order.text = m_view.PrintedText();
    order.options = m_options;
    order.layout = *layout;
    order.path = path;
    order.fromPage = from;
    order.toPage = to;
    // A copy count below 1 still prints one copy.
    order.copies = std::max(choice.copies, 1);
    order.collate = choice.collate;
    m_job.Start(std::move(order));
}

void CViewPrinting::OnFilePrintPreview()
{
    m_view.EndTypingRun();
    if (!CheckPrinterPresent()) {
        return;
    }
    std::unique_ptr<QPrinter> printer = MakeSetUpPrinter();
    if (!printer) {
        return;
    }
    const QString path = m_view.PrintedPath();
    // The layout is worked out again on each printer the dialog passes in, so the preview follows
    // the page that printer has.
    m_services.dialogs->Preview(
        *printer,
        [this, &path](QPrinter& target) {
            const std::optional<PrintLayout> layout =
                computePrintLayout(target, printMargins(m_services.pageSetup->Record()), m_options.textFont,
                                   m_view.PrintedText().GetLineCount());
            QPainter painter;
            // If there is no layout or the painter cannot begin, the preview stays blank and,
            // unlike print, shows no message.
            if (!layout || !painter.begin(&target)) {
                return;
            }
            const CPrintPagePainter pages(m_view.PrintedText(), m_options, *layout, path, target);
            for (int page = 1; page <= layout->pages; ++page) {
                // newPage is called only between pages, so no empty page follows the last one.
                if (page > 1) {
                    target.newPage();
                }
                // No cancel flag is passed, so the preview always paints every page.
                pages.PaintPage(painter, page);
            }
            painter.end();
        },
        m_view.DialogParent());
}

void CViewPrinting::OnFilePrintSetup()
{
    m_view.EndTypingRun();
    if (!CheckPrinterPresent()) {
        return;
    }
    CPageSetupStore& store = *m_services.pageSetup;
    // Until the set-up has run once, it starts from the stored paper with the default margins.
    settings::PageSetup record = store.Used() ? store.Record() : settings::PageSetup{};
    // When there is no default printer, a plain high-resolution printer still lets the set-up
    // dialog run.
    std::unique_ptr<QPrinter> printer = m_services.printers->MakePrinter();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    printer->setFullPage(true);
    printer->setPageLayout(pageLayoutFrom(record, store.PaperSize(), store.Orientation()));
    if (!m_services.dialogs->ChoosePageSetup(*printer, m_view.DialogParent())) {
        return;
    }
    // The store is marked used as soon as the user accepts, even when nothing is stored after
    // that. The next set-up then starts from the stored record.
    store.MarkUsed();
    // The accepted set-up is kept only when there is a default printer to print on.
    if (!m_services.printers->HasDefaults()) {
        showError(msg::kSetupPrinterNotFound);
        return;
    }
    int paper = store.PaperSize();
    int orientation = store.Orientation();
    // The record, paper and orientation are filled in from the dialog's layout, starting from the
    // stored paper codes.
    storePageLayout(printer->pageLayout(), record, paper, orientation);
    store.Set(record, paper, orientation);
    // The new set-up is tried on a fresh default printer, and only the bad-set-up message can come
    // of it. The set-up is stored either way.
    if (std::unique_ptr<QPrinter> check = m_services.printers->MakePrinter()) {
        ApplyPageSetup(*check);
        CheckPageLayout(*check);
    }
    store.Save();
}

}  // namespace editor::print
