/*
 * Runs one transfer on a worker thread that the UI thread steers through the ITransfer calls. run
 * loads the program, builds a CSerialComm on the worker's stack, initialises it and hands it to
 * transfer, which publishes its address in m_comm under the mutex while reading or writing. Each
 * UI call records its request under the same mutex and forwards it only while m_comm is set, so a
 * stop or termination arriving earlier is still honoured.
 */
#include "transfer/ui/transfer_job.h"

#include "transfer/serial_comm.h"
#include "transfer/ui/transfer_command_texts.h"

#include <fstream>
#include <new>

namespace transfer::ui {

TransferJob::TransferJob(TransferOrder order, std::unique_ptr<transfer::ITransferMonitor> monitor)
    : m_order(std::move(order)), m_monitor(std::move(monitor)), m_showData(m_order.showData), m_row(m_order.row)
{
}

TransferJob::~TransferJob() { StopAndJoin(); }

void TransferJob::Start(std::function<void(TransferOutcome)> ended)
{
    // The lambda captures this, so the job must outlive the worker; the destructor's StopAndJoin
    // guarantees it.
    m_worker = std::jthread([this, ended = std::move(ended)] {
        TransferOutcome outcome = run();
        ended(std::move(outcome));
    });
}

void TransferJob::StopAndJoin()
{
    StopSendOrReceive();
    // Without this, a worker waiting in a message box would hold the join below.
    m_prompt.RequestStop();
    Join();
}

void TransferJob::Join()
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool TransferJob::IsTerminated() const
{
    std::lock_guard lock(m_mutex);
    return m_terminated;
}

void TransferJob::TerminateComm()
{
    std::lock_guard lock(m_mutex);
    m_terminated = true;
    if (m_comm != nullptr) {
        m_comm->TerminateComm();
    }
}

void TransferJob::StopSendOrReceive()
{
    std::lock_guard lock(m_mutex);
    m_stopAsked = true;
    if (m_comm != nullptr) {
        m_comm->StopSendOrReceive();
    }
}

void TransferJob::DisplayTransmittingData(bool on)
{
    std::lock_guard lock(m_mutex);
    m_showData = on;
    if (m_comm != nullptr) {
        m_comm->DisplayTransmittingData(on);
    }
}

void TransferJob::UpdatePosOnMonitorPanel(int delta)
{
    std::lock_guard lock(m_mutex);
    // Rows are kept as a running total so a CSerialComm built later starts at the moved row: row 3
    // moved by -1 starts at 2.
    m_row += delta;
    if (m_comm != nullptr) {
        m_comm->UpdatePosOnMonitorPanel(delta);
    }
}

bool TransferJob::loadProgram()
{
    try {
        if (m_order.kind == TransferKind::SendText) {
            m_text = m_order.makeText ? m_order.makeText() : std::string();
            return true;
        }
        std::ifstream in(m_order.file, std::ios::binary);
        if (!in) {
            m_prompt.message(texts::kFileMissing, platform::MessageIcon::Error);
            return false;
        }
        // Reads the whole file as raw bytes; an unreadable file and a zero-length file get
        // different messages.
        m_text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) {
            m_prompt.message(texts::kFileMissing, platform::MessageIcon::Error);
            return false;
        }
        if (m_text.empty()) {
            m_prompt.message(texts::kEmptyFile, platform::MessageIcon::Error);
            return false;
        }
        return true;
    } catch (const std::bad_alloc&) {
        // The command ends; the program goes on.
        m_text = std::string();
        m_prompt.message(texts::kOutOfMemory, platform::MessageIcon::Error);
        return false;
    }
}

TransferOutcome TransferJob::run()
{
    // A reception loads nothing, so m_text stays empty.
    if (m_order.kind != TransferKind::Receive && !loadProgram()) {
        return {};
    }
    bool showData = false;
    int row = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopAsked) {
            return {};
        }
        showData = m_showData;
        row = m_row;
    }
    CSerialComm comm(m_text, m_monitor.get(), m_prompt, showData, row);
    if (!comm.Initial(m_order.configFile, m_order.machine, m_order.keepProgram, m_order.keepProgress,
                      m_order.keepStartTime)) {
        // The echo the constructor may have started ends with the object.
        comm.DisplayTransmittingData(false);
        return {};
    }
    comm.SetNameOfProcedure(m_order.programName);
    return transfer(comm);
}

TransferOutcome TransferJob::transfer(CSerialComm& comm)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopAsked) {
            return {};
        }
        // From here UI calls reach comm directly; a termination recorded earlier was never
        // forwarded, so it is applied now.
        m_comm = &comm;
        if (m_terminated) {
            comm.TerminateComm();
        }
    }
    TransferOutcome outcome;
    outcome.ran = true;
    if (m_order.kind == TransferKind::Receive) {
        comm.ReadData();
        outcome.received = comm.GetData();
    } else {
        comm.WriteData();
        outcome.sentWhole = comm.sentWhole();
    }
    // Cleared under the lock before comm leaves scope in run, so no UI call reaches a destroyed
    // object.
    std::lock_guard lock(m_mutex);
    m_comm = nullptr;
    return outcome;
}

}  // namespace transfer::ui
