#pragma once

// One transfer of one NC program between the workbench and one machine tool over one
// serial port: either one send (WriteData) or one receive (ReadData). Order of use:
// construct, Initial; when it succeeds SetNameOfProcedure, then WriteData or ReadData,
// which return when the transfer is over; after a receive GetData.
//
// The transfer runs on the thread that calls WriteData or ReadData and on no other: that
// thread reports a TransferStatus, a few times a second, through the transfer's progress
// (by default the monitor's row and echo edit, MonitorRowProgress) and polls it for a
// cancel. libcommunicate.so's clients see the class as QUOREL_COMMUNICATE shapes it
// (transfer/communicate_export.h).

#include "platform/serial/line_settings.h"
#include "platform/serial/line_signals.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/stop_event.h"
#include "platform/user_prompt.h"
#include "transfer/comm_settings.h"
#include "transfer/communicate_export.h"
#include "transfer/monitor_row_progress.h"
#include "transfer/receive_filter.h"
#include "transfer/transfer_monitor.h"
#include "transfer/transfer_status.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

class COMMUNICATE_EXPORT CSerialComm {
public:
    // A send passes the program text, which must outlive the transfer; a receive passes an
    // empty text. monitor may be null (nothing is shown). showData starts the echo at once
    // when the monitor's edit is free.
    CSerialComm(std::string_view data, transfer::ITransferMonitor* monitor, platform::IUserPrompt& prompt,
                bool showData, int row);
#ifdef QUOREL_COMMUNICATE
    // No program and no monitor: such an object is configured by the setters and opens a
    // port. The library has no UI, so its messages go to standard error.
    CSerialComm();
#endif
    virtual ~CSerialComm();
    CSerialComm(const CSerialComm&) = delete;
    CSerialComm& operator=(const CSerialComm&) = delete;

#ifdef QUOREL_COMMUNICATE
    // Loads the machine's section of Config/CommConfig.ini beside the executable, checks
    // it and opens the port. False after a message when anything is wrong.
    bool Initial(std::string_view machine);
#else
    // Loads the machine's section of Config/CommConfig.ini beside the executable, checks
    // it and opens the port. False after a message when anything is wrong. The keep flags
    // name the monitor's columns a finished transfer leaves in its row.
    bool Initial(std::string_view machine, bool keepProgram, bool keepProgress, bool keepStartTime);
    // The same from a given settings file.
    bool Initial(const std::filesystem::path& configFile, std::string_view machine, bool keepProgram,
                 bool keepProgress, bool keepStartTime);
    // The same from settings already read.
    bool Initial(const transfer::CommSettings& settings, bool keepProgram, bool keepProgress, bool keepStartTime);
#endif

    // The program name shown in the monitor (UTF-8).
    void SetNameOfProcedure(std::string name);

    // Settings indices (see the tables in comm_settings.h); an index outside its table is
    // refused with a message and false.
    bool SetBaudRate(int index);
    bool SetParity(int index);
    bool SetStopBits(int index);
    bool SetByteSize(int index);
    void SetTypeOfFlowContol(int mode);
    void SetXonChar(char c);
    void SetXoffChare(char c);
    void SkipNull(bool on);
    void SetWaitXon(bool on);
    void SetSendXon(bool on);

    // DTR/DSR flow control asks these lines; by default the port's own modem lines.
    void SetLineSignals(std::unique_ptr<platform::serial::ILineSignals> lineSignals);

    // Opens and sets up the port: "COM1".."COM9" or an absolute /dev path. False after
    // "串口不存在或正在使用!" when it is absent or held by another transfer or program.
    bool OpenPort(std::string_view name);

    void WriteData();
    void ReadData();

    // The text up to the done position: after a receive the received text, handed over
    // (the object keeps nothing); after a send the part of the program that was done.
    std::string GetData();

    int GetPosOnMonitorPanel() const;
    void UpdatePosOnMonitorPanel(int delta);
#ifdef QUOREL_COMMUNICATE
    // Stops a running ReadData from reading, or lets it go on: while paused, the port is
    // not read from the next poll slice on, so what the machine sends waits in the port.
    void PauseRead();
#else
    static int GetRunningTransferCount();
#endif

    // Echo and progress now, from any thread (the worker reports them by itself).
    void DisplayData();
    void DisplaySendProgress();
    void DisplayReceiveProgress();
    // Switches the monitor's echo of this transfer on or off.
    void DisplayTransmittingData(bool on);
    // Asks the transfer to end; a pending wait on the port ends at once.
    void StopSendOrReceive();
    // The monitor gets no report from now on but the transfer's last one.
    void TerminateComm();

    // Where the transfer reports and learns of a cancel, instead of the monitor's row
    // (null restores it). Set before WriteData or ReadData; it must outlive them. A
    // cancel ends the transfer as StopSendOrReceive does, within a poll interval.
    void SetProgress(transfer::ITransferProgress* progress);

    // Lines sent or received so far. A send counts its program's lines as the total does,
    // by their LF, the one being written included; at its end, all of them when it went
    // through the whole program, else those that left whole or were dropped.
    unsigned linesDone() const { return m_linesDone.load(); }
    // After WriteData: it went through the whole program, not stopped nor cut short.
    bool sentWhole() const { return m_sentWhole; }

private:
    bool initialFrom(const std::filesystem::path& configFile, std::string_view machine);
    bool initialWith(const transfer::CommSettings& settings);
    bool applySettings(const transfer::CommSettings& settings);
    void refuseSettings();
    // The LF bytes among the first length bytes of the text.
    unsigned CalTotalNumOfDataLine(std::size_t length) const;

    // Reports (serial_comm_report.cpp).
    transfer::TransferStatus statusNow(transfer::TransferPhase phase) const;
    void report(transfer::TransferPhase phase);
    // Reports when the report interval has passed; true while the transfer goes on
    // (false once it was stopped or cancelled).
    bool reportAndCheck();
    bool keepGoing();

    // Port waits cut into slices so that a cancel through the progress is seen; the
    // time-out counts over the whole wait and never ends it early.
    platform::serial::IoStatus writeAllPolled(std::string_view bytes, int timeoutMs);
    platform::serial::IoStatus readSomePolled(std::span<char> out, int timeoutMs, std::size_t& got);

    // Both transfer routines.
    void beginTransfer(transfer::TransferDirection direction);
    // Tells the operator that a send ended before the whole program went out.
    void reportSendCutShort();
    static void appendNumber(std::string& out, unsigned long value);
    void endTransfer();
    bool waitMs(int ms);

    // Sending.
    bool waitForXon();
    // The send filters: true when byte c is dropped (state advances either way).
    bool skipsAsComment(char c);
    bool skipsAsLineNumber(char c);
    bool sendFirstCharacter();
    bool sendLines();
    // The LF of a line was sent or dropped.
    void passLine();
    bool writeLine(std::string_view line);
    bool inIgnoreSet(char c) const;
    bool waitForDataSetReady();

    // Receiving: runs the receive filter over count received bytes and keeps what passes.
    void DataReadProcess(const char* block, std::size_t count);
    void ensureReceiveRoom(std::size_t more);

    // The default constructor's own prompt (first, so that m_prompt can refer to it).
    std::unique_ptr<platform::IUserPrompt> m_ownPrompt;

    // Settings.
    std::uint32_t m_baudRate = 9600;
    platform::serial::Parity m_parity = platform::serial::Parity::Even;
    int m_stopBits = 1;
    int m_dataBits = 7;
    char m_xonChar = 17;
    char m_xoffChar = 19;
    bool m_discardNull = false;
    int m_flowMode = 1;
    bool m_waitXon = true;
    bool m_sendXon = true;
    int m_sendTimeoutMs = -1;
    int m_receiveTimeoutMs = 5000;
    int m_lineDelayMs = 0;
    std::string m_ignoreSet;
    std::string m_deleteSet;
    bool m_ignoreBlankLines = false;
    bool m_deleteBlankLines = false;
    bool m_ignoreLineNumbers = false;
    char m_beginChar = 0;
    char m_endChar = 0;
    char m_receiveBeginChar = 0;
    char m_receiveEndChar = 0;

    // Port.
    platform::serial::SerialPort m_port;
    platform::serial::StopEvent m_stop;
    std::unique_ptr<platform::serial::ILineSignals> m_lineSignals;

    transfer::NullTransferMonitor m_noMonitor;  // stands in when no monitor is given
    transfer::ITransferMonitor* m_monitor;
    transfer::MonitorRowProgress m_rows;
    transfer::ITransferProgress* m_progress;
    transfer::TransferDirection m_direction = transfer::TransferDirection::Sending;
    std::time_t m_startTime = 0;
    std::chrono::steady_clock::time_point m_lastReport;
    bool m_reportedOnce = false;  // the first line is shown at once
    platform::IUserPrompt& m_prompt;
    std::string m_programName;
    std::string m_machineName;  // the settings section, else the port

    // The text: a send's program (not owned) or the received bytes (m_received). m_data
    // changes only under m_mutex, and only on the worker thread.
    const char* m_data = nullptr;
    std::size_t m_length = 0;
    std::unique_ptr<char[]> m_received;
    std::size_t m_receivedCapacity = 0;
    std::atomic<std::size_t> m_donePosition{0};
    std::atomic<unsigned> m_linesDone{0};
    unsigned m_totalLines = 0;

    // Sending.
    struct SendState {
        bool beginSeen = true;
        bool endSeen = true;
        bool inComment = false;
        bool inLineNumber = false;
        bool lineHasContent = false;  // a character other than CR, LF and space was appended
        char previous = 0;
    };
    SendState m_send;
    std::size_t m_sendPosition = 0;
    unsigned m_linesPassed = 0;  // lines that left whole or were dropped, counted by their LF
    bool m_sentWhole = false;
    std::string m_line;

    // Receiving.
    std::size_t m_pendingLength = 0;
    transfer::ReceiveFilter m_receiveFilter;
    std::string m_readBlock;

    // Shared with the UI thread.
    std::atomic<bool> m_running{true};
    std::atomic<bool> m_stopAsked{false};  // StopSendOrReceive was called, or a cancel seen
    std::atomic<bool> m_readPaused{false};  // PauseRead's switch (the library's)
    // Guards m_data against a receive buffer that grows while another thread shows it.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;

#ifndef QUOREL_COMMUNICATE
    static std::atomic<int> s_runningTransfers;
#endif
};
