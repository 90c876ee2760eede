#pragma once

// A print job: paints the chosen pages and copies on a printer on a thread of its own,
// from a copy of the program text taken when it starts (edits made meanwhile never reach
// it). It can be cancelled between pages; the owner joins it before it goes.

#include "editor/model/program_text.h"
#include "editor/print/print_layout.h"
#include "editor/print/print_options.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QPrinter;

namespace editor::print {

struct PrintJobOrder {
    std::unique_ptr<QPrinter> printer;
    CProgramText text;
    PrintOptions options;
    PrintLayout layout;
    QString path;  // the file-name item
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
    bool collate = false;
};

class CPrintJob {
public:
    CPrintJob() = default;
    // Cancels a running job and waits for it.
    ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    bool IsPrinting() const { return m_printing.load(); }
    // Starts the thread on order; the previous job must have ended.
    void Start(PrintJobOrder order);
    // Asks a running job to stop before its next page.
    void Abort();
    // Waits for the thread to end.
    void Join();

    // Test hook: runs on the job's thread before every page; set it while no job runs.
    void SetBeforePageHook(std::function<void(int page)> hook) { m_beforePage = std::move(hook); }

private:
    void PrintPages(PrintJobOrder& order);

    std::atomic<bool> m_printing{false};
    std::atomic<bool> m_cancel{false};
    std::function<void(int)> m_beforePage;
    std::jthread m_thread;
};

}  // namespace editor::print
