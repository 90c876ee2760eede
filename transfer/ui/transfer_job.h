#pragma once

// One transfer as a transfer command starts it: the job owns its copy of the command's
// order, the program text, the worker thread, the message prompt of the worker's boxes and,
// while the worker runs it, the CSerialComm. The job is what the machine's slot holds
// (quorel::ITransfer); the slot's calls reach the CSerialComm while it exists and are kept
// for it before (a stop, a termination, the echo switch, moved rows).
//
// Threads: start, stopAndJoin and the ITransfer calls on the UI thread; everything else on
// the worker. The worker's end goes to the UI thread through the owner (TransferJobs).

#include "docview/comm_monitor.h"
#include "platform/ui/message_box.h"
#include "transfer/transfer_monitor.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>  // std::jthread

class CSerialComm;

namespace transfer::ui {

enum class TransferKind { SendFile, SendText, Receive };

// What a command hands its job; the job keeps its own copy.
struct TransferOrder {
    TransferKind kind = TransferKind::SendFile;
    int row = -1;
    std::string machine;  // the machine's section in CommConfig.ini (GBK)
    // SendFile: the program file; Receive: the file the program is saved to.
    std::filesystem::path file;
    std::string programName;  // shown in the monitor (UTF-8)
    // SendText: makes the program text, on the worker.
    std::function<std::string()> makeText;
    std::filesystem::path configFile;  // CommConfig.ini
    bool keepProgram = false;
    bool keepProgress = false;
    bool keepStartTime = false;
    bool showData = false;
};

// How the job ended, for the UI thread.
struct TransferOutcome {
    bool ran = false;  // the settings were accepted and the transfer routine ran
    // A send that went through its whole program: not stopped, not cut short by a
    // hang-up, a time-out or a write error.
    bool sentWhole = false;
    std::string received;  // a reception's kept bytes
};

class TransferJob final : public quorel::ITransfer {
public:
    TransferJob(TransferOrder order, std::unique_ptr<transfer::ITransferMonitor> monitor);
    ~TransferJob() override;
    TransferJob(const TransferJob&) = delete;
    TransferJob& operator=(const TransferJob&) = delete;

    const TransferOrder& Order() const { return m_order; }

    // Starts the worker; ended runs on the worker as its last step.
    void Start(std::function<void(TransferOutcome)> ended);
    // Ends the transfer at once (a box the worker shows is answered and closed) and
    // waits for the worker.
    void StopAndJoin();
    // Waits for a worker that has ended (its end was reported).
    void Join();
    // TerminateComm was called: the program is exiting during the transfer.
    bool IsTerminated() const;

    // quorel::ITransfer
    void TerminateComm() override;
    void StopSendOrReceive() override;
    void DisplayTransmittingData(bool on) override;
    void UpdatePosOnMonitorPanel(int delta) override;

private:
    TransferOutcome run();
    // The program to send into m_text; false after its message.
    bool loadProgram();
    // Runs comm's transfer unless a stop came first.
    TransferOutcome transfer(CSerialComm& comm);

    const TransferOrder m_order;
    std::unique_ptr<transfer::ITransferMonitor> m_monitor;
    platform::ui::MessageBoxPrompt m_prompt;
    std::string m_text;

    mutable std::mutex m_mutex;  // guards the members below
    CSerialComm* m_comm = nullptr;
    bool m_stopAsked = false;
    bool m_terminated = false;
    bool m_showData = false;
    int m_row = -1;

    std::jthread m_worker;
};

}  // namespace transfer::ui
