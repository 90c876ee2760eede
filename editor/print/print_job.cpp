/*
 * Runs a print order on a jthread, sharing two atomics with the owner. m_printing is set before
 * the thread starts and cleared as its last step. m_cancel is set by Abort and checked before
 * every page and inside the page painter. The order is moved into a shared pointer that the thread
 * owns, so the caller no longer holds it once Start returns.
 */
#include "editor/print/print_job.h"

#include "editor/print/print_page_painter.h"

#include <QPainter>
#include <QPrinter>

namespace editor::print {

CPrintJob::~CPrintJob()
{
    Abort();
    Join();
}

void CPrintJob::Abort()
{
    if (m_printing.load()) {
        m_cancel.store(true);
    }
}

void CPrintJob::Join()
{
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void CPrintJob::Start(PrintJobOrder order)
{
    Join();
    m_printing.store(true);
    m_cancel.store(false);
    m_thread = std::jthread([this, job = std::make_shared<PrintJobOrder>(std::move(order))] {
        PrintPages(*job);
        // The printer and the text copy go with the job, before the flag says it ended.
        job->printer.reset();
        job->text.Clear();
        m_cancel.store(false);
        m_printing.store(false);
    });
}

void CPrintJob::PrintPages(PrintJobOrder& order)
{
    QPainter painter;
    if (!painter.begin(order.printer.get())) {
        return;
    }
    const CPrintPagePainter pages(order.text, order.options, order.layout, order.path, *order.printer);
    bool first = true;
    // Collated: each copy runs through the pages; else each page comes copies times.
    const int outer = order.collate ? order.copies : order.toPage - order.fromPage + 1;
    const int inner = order.collate ? order.toPage - order.fromPage + 1 : order.copies;
    for (int o = 0; o < outer; ++o) {
        for (int i = 0; i < inner; ++i) {
            const int page = order.fromPage + (order.collate ? i : o);
            if (m_beforePage) {
                m_beforePage(page);
            }
            if (m_cancel.load()) {
                painter.end();
                return;
            }
            // Every page but the first starts a new sheet; a failed newPage ends the job.
            if (!first && !order.printer->newPage()) {
                painter.end();
                return;
            }
            first = false;
            pages.PaintPage(painter, page, &m_cancel);
        }
    }
    painter.end();
}

}  // namespace editor::print
