/*
 * Turns each monitor call of a transfer into a closure queued to the UI thread through the shared
 * post box, carrying the transfer's tag instead of its row. Text is copied into the closure
 * because the caller's string_view may not live until it runs.
 */
#include "transfer/ui/posted_transfer_monitor.h"

#include "platform/ui/queued_call.h"

namespace transfer::ui {

template <typename F>
void TransferPostBox::post(F&& call)
{
    std::lock_guard lock(m_mutex);
    // A closed box drops the call; checking under the mutex means close cannot slip between the
    // check and the queueing.
    if (m_sink == nullptr) {
        return;
    }
    platform::ui::queueCall(m_context, [sink = m_sink, call = std::forward<F>(call)]() mutable { call(*sink); });
}

void TransferPostBox::close()
{
    std::lock_guard lock(m_mutex);
    m_sink = nullptr;
    m_context = nullptr;
}

PostedTransferMonitor::PostedTransferMonitor(std::shared_ptr<TransferPostBox> box, int tag)
    : m_box(std::move(box)), m_tag(tag)
{
}

PostedTransferMonitor::~PostedTransferMonitor()
{
    // The last call posted for this tag, telling the UI side to forget the transfer.
    m_box->post([tag = m_tag](ITransferRowSink& sink) { sink.forgetTransfer(tag); });
}

void PostedTransferMonitor::setCellText(int, int column, std::string_view text)
{
    m_box->post([tag = m_tag, column, text = std::string(text)](ITransferRowSink& sink) {
        sink.setTransferCell(tag, column, text);
    });
}

void PostedTransferMonitor::repaintList()
{
    m_box->post([tag = m_tag](ITransferRowSink& sink) { sink.repaintTransferRow(tag); });
}

void PostedTransferMonitor::clearEcho()
{
    m_box->post([](ITransferRowSink& sink) { sink.clearEcho(); });
}

void PostedTransferMonitor::appendEcho(std::string_view programBytes)
{
    m_box->post([bytes = std::string(programBytes)](ITransferRowSink& sink) { sink.appendEcho(bytes); });
}

void PostedTransferMonitor::keepLastOfEcho(std::size_t characters)
{
    m_box->post([characters](ITransferRowSink& sink) { sink.keepLastOfEcho(characters); });
}

// The echo flag is a shared atomic read and written directly, not posted.
bool PostedTransferMonitor::echoInUse() const { return m_box->echoInUse().load(); }

void PostedTransferMonitor::setEchoInUse(bool inUse) { m_box->echoInUse().store(inUse); }

}  // namespace transfer::ui
