/*
 * Runs one part import or export off the UI thread and ties it to the status bar. Start copies the
 * document's settings into members, installs the input filter and progress, and launches Work on a
 * jthread. A 20 ms timer polls progress while the worker runs. When Work ends it queues Finish to
 * the UI thread, which joins the worker, removes the filter, shows any message, takes over the
 * imported mesh and clears m_bBusy. Esc goes through AskToCancel, which pauses the library while
 * the question is on screen.
 */
#include "app/doc/part_io_run.h"

#include "app/doc/part_commands.h"
#include "app/doc/part_copy.h"
#include "app/doc/part_input_filter.h"
#include "app/doc/part_io_messages.h"
#include "app/doc/save_failure_text.h"

#include "platform/ui/message_box.h"
#include "platform/ui/queued_call.h"

#include <QFile>

#include <algorithm>
#include <chrono>
#include <system_error>

namespace quorel {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(20);

float deflectionOf(const std::string& tolerance)
{
    const double value = partToleranceValue(tolerance);
    // A tolerance that does not parse above 0 falls back to a deflection of 0.05.
    return value > 0.0 ? static_cast<float>(value) : 0.05f;
}

}  // namespace

PartIoRun& PartIoRun::of(CQuorelDoc& doc)
{
    // Only a direct child counts, so at most one run is reused per document.
    if (auto* run = doc.findChild<PartIoRun*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *run;
    }
    return *new PartIoRun(doc);  // owned by the document as its child
}

// The model library handle may come back null; Start then refuses to run.
PartIoRun::PartIoRun(CQuorelDoc& doc) : QObject(&doc), m_doc(doc), m_exchange(modelgate::makeModelgate())
{
    m_poll.setInterval(kPollInterval);
    connect(&m_poll, &QTimer::timeout, this, &PartIoRun::PollProgress);
}

PartIoRun::~PartIoRun()
{
    // Without a worker there is nothing to stop.
    if (m_thread == nullptr) {
        return;
    }
    m_cancelRequested = true;
    m_exchange->Cancel();
    // Resume follows Cancel so that a worker paused by the Esc question can see the cancel and
    // return.
    m_exchange->Resume();
    m_thread.reset();  // joins
}

bool PartIoRun::Start(PartIoKind kind, PartIoStatus status)
{
    // Start refuses a second start, a busy document, or a missing library handle, and the caller
    // is told by the false result.
    if (m_thread != nullptr || m_doc.m_bBusy.load() || m_exchange == nullptr) {
        return false;
    }
    // Everything the worker reads is copied here before the thread starts, so the worker never
    // reads the document's own fields.
    m_status = std::move(status);
    m_kind = kind;
    m_doc.m_nPartIoKind = kind;
    m_exportPart = m_doc.GetPartTriangles();
    const QString& path = kind == PartIoKind::Import ? m_doc.m_strPartPath : m_doc.m_strExportPath;
    m_path = QFile::encodeName(path).toStdString();
    m_deflection = deflectionOf(m_doc.m_strPartTolerance);
    m_binary = m_doc.m_bBinaryStl;
    // Results are reset to a failure so that an earlier run's result never leaks into this one.
    m_outcome = Outcome::Failed;
    m_imported.reset();
    m_notes = modelgate::ImportNotes{};
    m_exportError.clear();
    m_cancelRequested = false;

    m_progress = std::make_unique<StatusBarProgress>(m_status.progress.data());
    // A cancel from the progress control goes straight to the library.
    m_progress->setCancelHook([this] { CancelOperation(); });
    m_shownTotal = 0;
    if (m_status.setHintText) {
        m_status.setHintText(QString::fromUtf8(partmsg::kEscToCancel));
    }
    if (kind == PartIoKind::Export && m_status.showStatusBar) {
        m_status.showStatusBar();
    }
    m_filter = std::make_unique<PartInputFilter>();
    // The connection is queued so that the question is asked from the event loop and not inside
    // event filtering.
    connect(m_filter.get(), &PartInputFilter::escapePressed, this, &PartIoRun::AskToCancel, Qt::QueuedConnection);

    // m_bBusy and m_working are both set before the thread starts, so the worker cannot finish
    // before they are true.
    m_doc.m_bBusy = true;
    m_working = true;
    m_thread = std::make_unique<std::jthread>([this] { Work(); });
    m_poll.start();
    return true;
}

void PartIoRun::Work()
{
    Outcome outcome = Outcome::Failed;
    if (m_kind == PartIoKind::Export) {
        if (m_exchange->Export(m_path, m_exportPart, m_binary)) {
            outcome = Outcome::Exported;
        }
        m_exportError = modelgate::LastExportError(*m_exchange);
    } else if (modelgate::TrianglesHandle fresh = modelgate::makeTriangles(); fresh == nullptr) {
        outcome = Outcome::NoContainer;
    } else {
        const bool read = m_exchange->Import(m_path, m_deflection, fresh.get());
        m_notes = modelgate::LastImportNotes(*m_exchange);
        // A mesh is kept only if the reader succeeded, produced at least one triangle and was not
        // cancelled.
        if (read && fresh->GetTriangleCount() > 0 && !m_cancelRequested.load()) {
            m_imported = std::move(fresh);
            outcome = Outcome::Imported;
        } else {
            // A successful read with no triangles, or a cancel, ends silently as NothingImported;
            // a reader failure stays Failed and gets a message.
            if (read || m_cancelRequested.load()) {
                outcome = Outcome::NothingImported;
            }
            // Freed on the UI thread after the join: a cancelled run ends as soon as the
            // reader stops, however much it had read.
            m_imported = std::move(fresh);
        }
    }
    m_outcome = outcome;
    // This release store pairs with the acquire load in WorkDone, so the results written above are
    // visible to anyone who sees the flag cleared.
    m_working.store(false, std::memory_order_release);
    // Finish runs on the UI thread, where the message boxes and the document changes belong.
    platform::ui::queueCall(this, [this] { Finish(); });
}

void PartIoRun::PollProgress()
{
    if (m_thread == nullptr || m_progress == nullptr) {
        return;
    }
    // The total is read every turn: until the worker's operation has begun it may still
    // be the previous operation's. The whole 32-bit total: parts with more than 65535
    // steps still fill the bar.
    const int total = m_exchange->GetTotal();
    // A total of zero or less means the library has not reported a size yet, so the bar is left
    // alone.
    if (total <= 0) {
        return;
    }
    // The range is reset only when the total changes, so a steady run does not set it on every
    // tick.
    if (total != m_shownTotal) {
        m_shownTotal = total;
        m_progress->setRange(total);
    }
    // The position is clamped so that the bar never goes past its range.
    m_progress->setPosition(std::min(m_exchange->GetProgress(), total));
}

void PartIoRun::CancelOperation()
{
    // The flag is set before Cancel so that Work sees a cancelled import as NothingImported even
    // if the reader reports success.
    m_cancelRequested = true;
    m_exchange->Cancel();
    m_exchange->Resume();
}

void PartIoRun::Finish()
{
    // A second Finish call, or one that comes after the run was torn down, does nothing.
    if (m_thread == nullptr) {
        return;
    }
    m_poll.stop();
    // Joining here makes the results the worker wrote safe to read below.
    m_thread.reset();
    // The filter goes before any message box, so the user can answer them.
    m_filter.reset();
    if (m_doc.m_bCuttingMode) {
        m_progress->keepShownWhenDone();
    }
    m_progress.reset();
    if (m_status.setHintText) {
        m_status.setHintText(QString());
    }
    switch (m_outcome) {
    case Outcome::Exported:
    case Outcome::NoContainer:
        break;
    case Outcome::Failed: {
        QString text = QString::fromUtf8(m_kind == PartIoKind::Export ? partmsg::kExportFailed : partmsg::kImportFailed);
        if (m_kind == PartIoKind::Export && m_exportError) {
            text = saveFailureText(partmsg::kExportFailed, QFile::decodeName(m_path.c_str()), m_exportError);
        }
        if (m_kind == PartIoKind::Import && !m_notes.kernelNotStarted.empty()) {
            text = QString::fromUtf8(partmsg::kKernelNotStarted)
                       .arg(QFile::decodeName(m_notes.kernelNotStarted.c_str()),
                            QString::fromLocal8Bit(std::system_category().message(m_notes.kernelStartError)));
        }
        if (m_kind == PartIoKind::Import && m_notes.badNumberLine > 0) {
            text += QLatin1Char('\n') + QString::fromUtf8(partmsg::kBadNumberLine).arg(m_notes.badNumberLine);
        }
        platform::ui::showMessage(text, QMessageBox::Critical);
        break;
    }
    case Outcome::NothingImported:
        // The failed or cancelled import puts back the path from before the dialog.
        m_doc.m_strPartPath = m_doc.m_strPrevPartPath;
        break;
    case Outcome::Imported:
        // A partly read model is kept only if the user answers Yes; otherwise the old path comes
        // back and the mesh is dropped.
        if (modelgate::isPartial(m_notes) && !KeepPartlyRead()) {
            m_doc.m_strPartPath = m_doc.m_strPrevPartPath;
            break;
        }
        if (QLTriangles* part = m_doc.GetPartTriangles(); part != nullptr && m_imported) {
            // The document keeps its own container; the new mesh is copied into it, and the
            // worker's container is freed just below.
            copyPartTriangles(*part, *m_imported);
        }
        break;
    }
    m_imported.reset();
    // m_bBusy is cleared only after the messages, so no new run can start while one of them is
    // open.
    m_doc.m_bBusy = false;
    if (m_kind == PartIoKind::Import) {
        // Views are refreshed after every import outcome, so colour and visibility changes made in
        // the dialog show even when the load failed.
        m_doc.RefreshPartViews();
    }
    emit finished();
}

bool PartIoRun::KeepPartlyRead()
{
    // A file that was cut short reports how many triangles were read; otherwise the message counts
    // unread plus unmeshed faces.
    const QString text =
        m_notes.cutShort
            ? QString::fromUtf8(partmsg::kCutShort).arg(m_imported ? m_imported->GetTriangleCount() : 0u)
            : QString::fromUtf8(partmsg::kPartlyRead).arg(m_notes.unreadFaces + m_notes.unmeshedFaces);
    // Yes is the default button, so Enter keeps the partial part.
    return platform::ui::showMessage(text, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes, m_status.mainWindow.data())
           == QMessageBox::Yes;
}

void PartIoRun::AskToCancel()
{
    // Nothing is asked once the worker has left the library call or the filter is gone.
    if (!m_working.load() || m_filter == nullptr) {
        return;
    }
    m_filter->setEnabled(false);
    // Pausing holds the worker while the question is open, so the run does not end behind it.
    m_exchange->Pause();
    QWidget* owner = m_status.mainWindow.data();
    if (owner != nullptr) {
        owner->raise();
        owner->activateWindow();
    }
    const auto answer = platform::ui::showMessage(QString::fromUtf8(partmsg::kConfirmInterrupt),
                                                  QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                                                  QMessageBox::NoButton, owner);
    // The message box runs a nested event loop, and a queued Finish may already have torn the run
    // down inside it.
    if (m_thread == nullptr) {
        return;  // the run ended while the question was on screen
    }
    if (m_filter != nullptr && m_working.load()) {
        m_filter->setEnabled(true);
    }
    if (answer == QMessageBox::Yes) {
        // Cancelling the progress calls the cancel hook, so Yes ends up in CancelOperation.
        m_progress->cancel();
    }
    // The worker is resumed whatever the answer was: after No it carries on, after Yes it returns
    // on the cancel.
    m_exchange->Resume();
}

}  // namespace quorel
