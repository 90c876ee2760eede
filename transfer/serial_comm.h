#pragma once

// One transfer of one NC program between the workbench and one machine tool over one
// serial port: either one send (WriteData) or one receive (ReadData). Order of use:
// construct, Initial; when it succeeds SetNameOfProcedure, then WriteData or ReadData,
// which return when the transfer is over; after a receive GetData.
//
// While it runs the transfer shows its status, progress and start time in its row of the
// monitor, refreshed by a progress thread, and, while the echo is on, the transferred text
// in the monitor's edit, fed by an echo thread. Both side threads belong to the object:
// the transfer joins them when it ends, and the destructor joins whatever is left.

#include "platform/serial/line_settings.h"
#include "platform/serial/line_signals.h"
#include "platform/serial/serial_port.h"
#include "platform/serial/stop_event.h"
#include "platform/user_prompt.h"
#include "transfer/comm_settings.h"
#include "transfer/communicate_export.h"
#include "transfer/transfer_monitor.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class COMMUNICATE_EXPORT CSerialComm {
public:
    // A send passes the program text, which must outlive the transfer; a receive passes an
    // empty text. monitor may be null (nothing is shown). showData starts the echo at once
    // when the monitor's edit is free.
    CSerialComm(std::string_view data, transfer::ITransferMonitor* monitor, platform::IUserPrompt& prompt,
                bool showData, int row);
    virtual ~CSerialComm();
    CSerialComm(const CSerialComm&) = delete;
    CSerialComm& operator=(const CSerialComm&) = delete;

    // Loads the machine's section of Config/CommConfig.ini beside the executable, checks
    // it and opens the port. False after a message when anything is wrong.
    bool Initial(std::string_view machine, bool keepProgram, bool keepProgress, bool keepStartTime);
    // The same from a given settings file.
    bool Initial(const std::filesystem::path& configFile, std::string_view machine, bool keepProgram,
                 bool keepProgress, bool keepStartTime);
    // The same from settings already read.
    bool Initial(const transfer::CommSettings& settings, bool keepProgram, bool keepProgress, bool keepStartTime);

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
    void SetLineSignals(std::unique_ptr<platform::serial::ILineSignals> signals);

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
    static int GetRunningTransferCount();

    // Echo and progress (any thread).
    void DisplayData();
    void DisplaySendProgress();
    void DisplayReceiveProgress();
    void DisplayTransmittingData(bool on);
    // Asks the transfer to end; a pending wait on the port ends at once.
    void StopSendOrReceive();
    // Stops the progress and echo threads for good: neither touches the monitor again.
    void TerminateComm();

    // Lines sent or received so far.
    unsigned linesDone() const { return m_linesDone.load(); }

private:
    bool applySettings(const transfer::CommSettings& settings);
    void refuseSettings();
    // The LF bytes among the first length bytes of the text.
    unsigned CalTotalNumOfDataLine(std::size_t length) const;

    // Side threads.
    void startProgressThread(void (CSerialComm::*proc)());
    void SendProgressThreadProc();
    void ReceiveProgressThreadProc();
    void MonitorThreadProc();
    void displayDataLocked();
    void displaySendProgressLocked();
    void displayReceiveProgressLocked();
    void stopSideThreads();

    // Both transfer routines.
    void beginRow(const char* status);
    void endTransfer(bool sending);
    bool waitMs(int ms);

    // Sending.
    bool waitForXon();
    // The send filters: true when byte c is dropped (state advances either way).
    bool skipsAsComment(char c);
    bool skipsAsLineNumber(char c);
    bool sendFirstCharacter();
    bool sendLines();
    bool writeLine(std::string_view line);
    bool inIgnoreSet(char c) const;
    bool waitForDataSetReady();

    // Receiving: runs the receive filter over count received bytes and keeps what passes.
    void DataReadProcess(const char* block, std::size_t count);
    void ensureReceiveRoom(std::size_t more);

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
    bool m_keepProgram = false;
    bool m_keepProgress = false;
    bool m_keepStartTime = false;
    std::size_t m_echoTrimLimit = 0x100000;

    // Port.
    platform::serial::SerialPort m_port;
    platform::serial::StopEvent m_stop;
    std::unique_ptr<platform::serial::ILineSignals> m_lineSignals;

    transfer::NullTransferMonitor m_noMonitor;  // stands in when no monitor is given
    transfer::ITransferMonitor* m_monitor;
    platform::IUserPrompt& m_prompt;
    std::string m_programName;

    // The text: a send's program (not owned) or the received bytes (m_received). m_data
    // changes only under m_mutex, and only on the worker thread.
    const char* m_data = nullptr;
    std::size_t m_length = 0;
    std::unique_ptr<char[]> m_received;
    std::size_t m_receivedCapacity = 0;
    std::atomic<std::size_t> m_donePosition{0};
    std::atomic<unsigned> m_linesDone{0};
    unsigned m_totalLines = 0;
    std::atomic<int> m_row;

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
    std::string m_line;

    // Receiving.
    std::size_t m_pendingLength = 0;
    bool m_receiveBeginSeen = true;
    bool m_lineHasContent = true;
    std::string m_readBlock;

    // Shared with the side threads and the UI thread; the fields below m_mutex are guarded by it.
    std::atomic<bool> m_running{true};
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_sideStop = false;
    bool m_echoOn = false;
    bool m_echoThreadAlive = false;
    std::size_t m_echoedPosition = 0;
    std::size_t m_echoTextLength = 0;
    std::string m_echoBuffer;
    std::thread m_progressThread;
    std::thread m_echoThread;

    static std::atomic<int> s_runningTransfers;
};
