#pragma once

// One part import or export of a document: the Modelgate call on its one worker thread,
// its progress carried to the status bar through a StatusBarProgress, the input filter
// with its Esc question, and the clean-up on the UI thread when it ends.
//
// The library reports and cancels through its own getters and calls; the run adapts them
// to the progress interface: a timer on the UI thread reads the getters every 20 ms into
// the progress, and a cancel of the progress cancels the operation at once.
//
// The run is a child of its document with a Modelgate object of its own, so that it can
// be stopped and joined even while the document is going away. The worker shares only
// atomics with the UI thread; its result (the new part container, or a failure) is
// taken over on the UI thread after the worker has been joined, and every message box
// and view refresh happens there too. An export reads the document's part: while it
// runs, the input it holds back keeps the document from being closed.

#include "app/doc/part_io_status.h"
#include "app/doc/quorel_doc.h"
#include "app/status_progress.h"

#include "modelgate/export_error.h"
#include "modelgate/import_notes.h"
#include "modelgate/triangles_handle.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <thread>

namespace quorel {

class PartInputFilter;

class PartIoRun final : public QObject {
    Q_OBJECT
public:
    // The document's run, made on first use.
    static PartIoRun& of(CQuorelDoc& doc);

    explicit PartIoRun(CQuorelDoc& doc);
    // A run still going is cancelled and joined; the document is not touched.
    ~PartIoRun() override;

    // Starts the document's import (m_strPartPath, m_strPartTolerance) or export
    // (m_strExportPath, m_bBinaryStl). False while a run of the document is going.
    bool Start(PartIoKind kind, PartIoStatus status);
    bool Running() const { return m_thread != nullptr; }
    // The worker has left the library call (the clean-up on the UI thread may still come).
    bool WorkDone() const { return !m_working.load(std::memory_order_acquire); }
    // The importer and exporter the runs use (pause, resume, cancel, progress).
    QLModelgate* Exchange() const { return m_exchange.get(); }
    // The progress of the run going (null when none): cancel() stops it as Yes to the Esc
    // question would.
    StatusBarProgress* Progress() const { return m_progress.get(); }

signals:
    // On the UI thread, after the clean-up, messages and view refresh.
    void finished();

private:
    enum class Outcome { Failed, NoContainer, Imported, NothingImported, Exported };

    void Work();
    void Finish();
    void AskToCancel();
    // On the UI thread: the library's getters into the progress.
    void PollProgress();
    // From the progress's cancel, on any thread: the library's calls are thread-safe.
    void CancelOperation();
    // The user's answer for a model that came in with parts missing; true keeps it.
    bool KeepPartlyRead();

    CQuorelDoc& m_doc;
    const modelgate::ModelgateHandle m_exchange;
    PartIoStatus m_status;
    std::unique_ptr<PartInputFilter> m_filter;

    // Fixed before the threads start.
    PartIoKind m_kind = PartIoKind::Import;
    std::string m_path;
    float m_deflection = 0.05f;
    bool m_binary = true;
    QLTriangles* m_exportPart = nullptr;

    // Written by the worker before it clears m_working; read after it was joined.
    Outcome m_outcome = Outcome::Failed;
    modelgate::TrianglesHandle m_imported;
    modelgate::ImportNotes m_notes;
    std::error_code m_exportError;

    std::atomic<bool> m_working{false};
    std::atomic<bool> m_cancelRequested{false};
    std::unique_ptr<StatusBarProgress> m_progress;
    QTimer m_poll;
    int m_shownTotal = 0;
    std::unique_ptr<std::jthread> m_thread;  // the worker; the last member, so joined first
};

}  // namespace quorel
