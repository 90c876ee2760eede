/*
 * Provides the fixture shared by the communication-monitor tests. MonitorTest writes
 * CommMonitor.ini and CommConfig.ini into a temporary folder and opens a CCommMonitorDlg over
 * them, with a FrameHost standing in as the main frame. A message interceptor records every
 * message box and answers it with the test's chosen button. PtySend runs a real CSerialComm send
 * on its own thread to a MachinePeer, and keeps a SerialTransfer in the host's slot for its row
 * until WriteData returns. until() pumps the UI thread's events so that calls posted from that
 * worker reach the widgets, and mouse() hands synthetic mouse events straight to a widget.
 */
#pragma once

// A communication monitor opened over real CommMonitor.ini and CommConfig.ini files in a
// temporary folder, with a main frame that holds the transfer slots, and transfers that
// run against a machine on a pseudo-terminal.

#include "support/source_folder.h"
#include "transfer/serial_comm.h"

#include "machine_peer.h"
#include "support/recording_prompt.h"
#include "support/temp_dir.h"
#include "transfer_test_support.h"

#include "controls/widgets/resource_icon.h"
#include "platform/ui/message_box.h"
#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/machine_list_ctrl.h"
#include "transfer/ui/serial_transfer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace monitortest {

// Both SetUp, for the icon loader, and open(), for the dialog, use this one folder, so icons and
// dialog resources come from the same place.
inline const std::filesystem::path kResourceFolder = testsupport::sourceFolder() / "Resource";

// Runs the UI thread's events until holds() or the time-out.
inline bool until(const std::function<bool()>& holds, int timeoutMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // holds() is tried before any events are processed, so a condition that is already true
    // returns at once.
    while (!holds()) {
        if (timer.elapsed() > timeoutMs) {
            return false;
        }
        // Each pass processes events for at most 5 ms, so calls posted by transfer threads reach
        // the widgets. The 1 ms sleep keeps the loop from spinning while the worker writes.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// The event carries both the local position and its global position from mapToGlobal. It is sent
// synchronously, so the widget has handled it when this returns. button is the button that changed
// and held is the set still down after it: LeftButton/LeftButton for a press, LeftButton/NoButton
// for a release.
inline void mouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// What the main frame is to the monitor: the slots by row, the running count.
class FrameHost : public quorel::ICommMonitorHost {
public:
    // Takes the mutex because a PtySend worker clears its row's slot from its own thread. A row
    // with no slot gives nullptr.
    std::shared_ptr<quorel::ITransfer> TransferAt(int row) const override
    {
        std::lock_guard lock(mutex);
        const auto it = transfers.find(row);
        return it == transfers.end() ? nullptr : it->second;
    }
    // Counts as running when the test sets running or when CSerialComm reports live transfers, so
    // real PtySend sends are seen without the flag.
    bool IsTransferRunning() const override { return running || CSerialComm::GetRunningTransferCount() > 0; }
    // Appends every call in order so a test can compare the whole sequence, for example a single
    // {5, false} after opening over four machines.
    void UpdateMachineSlots(int row, bool removed) override { slotUpdates.push_back({row, removed}); }
    bool AlwaysShowDetails() const override { return alwaysShowDetails; }

    // Passing an empty pointer erases the row instead of storing null, so TransferAt misses and
    // returns nullptr either way.
    void set(int row, std::shared_ptr<quorel::ITransfer> transfer)
    {
        std::lock_guard lock(mutex);
        if (transfer) {
            transfers[row] = std::move(transfer);
        } else {
            transfers.erase(row);
        }
    }

    // Guards only transfers; slotUpdates and the two flags are used without it.
    mutable std::mutex mutex;
    std::map<int, std::shared_ptr<quorel::ITransfer>> transfers;
    std::vector<std::pair<int, bool>> slotUpdates;
    bool alwaysShowDetails = false;
    bool running = false;
};

// A transfer the monitor can stop and echo: records each echo switch.
class RecordingTransfer : public quorel::ITransfer {
public:
    void TerminateComm() override {}
    // stops counts StopSendOrReceive calls, echoSwitches keeps each DisplayTransmittingData
    // argument in call order, and TerminateComm does nothing.
    void StopSendOrReceive() override { ++stops; }
    void DisplayTransmittingData(bool on) override { echoSwitches.push_back(on); }
    int stops = 0;
    std::vector<bool> echoSwitches;
};

// Builds lines G01X1 up to G01X<lines>, each ending in CR LF; 2 gives "G01X1\r\nG01X2\r\n". The
// line count is the total the monitor's progress shows, as in 1/5000. Zero or fewer gives an empty
// program.
inline std::string numberedProgram(int lines)
{
    std::string text;
    for (int i = 1; i <= lines; ++i) {
        text += "G01X" + std::to_string(i) + "\r\n";
    }
    return text;
}

// One send to a machine on a pseudo-terminal, in the row's slot while it runs, as the
// transfer commands run it. Held: the machine has sent XOFF, so nothing moves until
// release().
class PtySend {
public:
    // lines sizes the program, held starts the send behind the peer's XOFF, showData goes to
    // CSerialComm's constructor, the three keep flags go to Initial, and baud goes to the
    // MachinePeer.
    struct Options {
        int lines = 5000;
        bool held = true;
        bool showData = false;
        bool keepProgram = false;
        bool keepProgress = false;
        bool keepStartTime = false;
        unsigned baud = 0;
    };

    // Members initialise in declaration order, not in list order. m_comm is given m_program,
    // m_monitor.get() and m_prompt, so those three must stay declared above it.
    PtySend(transfer::ui::CCommMonitorDlg& monitor, FrameHost& host, int row, Options options)
        : m_host(host), m_row(row), m_peer(options.baud), m_program(numberedProgram(options.lines)),
          m_monitor(monitor.MakeTransferMonitor(row)),
          m_comm(m_program, m_monitor.get(), m_prompt, options.showData, row)
    {
        auto settings = transfertest::plainLineTo(m_peer);
        settings.flowControl = 1;
        // EXPECT rather than ASSERT, so the constructor still registers the slot and starts the
        // worker when Initial fails.
        EXPECT_TRUE(m_comm.Initial(settings, options.keepProgram, options.keepProgress, options.keepStartTime));
        // This is the name the monitor shows in the program column, which the tests compare
        // against.
        m_comm.SetNameOfProcedure("O1234.nc");
        if (options.held) {
            // XOFF goes out before the worker starts, so the test can see the running row before
            // any line moves. The 50 ms pause gives the line time to take it in.
            EXPECT_TRUE(m_peer.send("\x13"));
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The slot is filled before the worker starts, so the monitor can find the transfer by row
        // as soon as the send reports itself running.
        m_host.set(row, std::make_shared<transfer::ui::SerialTransfer>(m_comm));
        // After WriteData ends, by completion or a stop, the slot is cleared first and m_done is
        // set last. done() being true therefore implies the row's slot is already empty.
        m_worker = std::thread([this] {
            m_comm.WriteData();
            m_host.set(m_row, nullptr);
            m_done = true;
        });
    }
    ~PtySend() { join(); }

    void release() { m_peer.send("\x11"); }
    // XON is sent before joining so a send still held by XOFF can finish; otherwise the join would
    // wait on it indefinitely. Once the thread has been joined it is no longer joinable, so
    // further calls, including the destructor's, do nothing.
    void join()
    {
        if (m_worker.joinable()) {
            release();
            m_worker.join();
        }
    }
    bool done() const { return m_done; }
    CSerialComm& comm() { return m_comm; }
    transfertest::MachinePeer& peer() { return m_peer; }
    std::size_t programSize() const { return m_program.size(); }

private:
    FrameHost& m_host;
    int m_row;
    transfertest::MachinePeer m_peer;
    std::string m_program;
    testsupport::RecordingPrompt m_prompt;
    std::unique_ptr<transfer::ITransferMonitor> m_monitor;
    CSerialComm m_comm;
    std::thread m_worker;
    // Atomic because the worker writes it while the UI thread polls done().
    std::atomic<bool> m_done{false};
};

class MonitorTest : public ::testing::Test {
protected:
    // Four machines, two of them sharing index=2 and B without an index. The layout test pins the
    // resulting rows as B, an empty row, A, C, D.
    static constexpr const char* kFourMachines =
        "[A]\r\nPortName=COM1\r\nindex=2\r\n[B]\r\nPortName=COM2\r\n[C]\r\nPortName=COM3\r\nindex=0\r\n"
        "[D]\r\nPortName=COM4\r\nindex=2\r\n";

    // The icon folder is set before any dialog is opened.
    void SetUp() override { controls::SetResourceIconFolder(kResourceFolder); }

    void writeConfig(std::string_view name, std::string_view bytes) { folder.write(std::string(name), bytes); }

    // Each call replaces monitor and destroys the previous dialog. An empty monitorIni leaves any
    // CommMonitor.ini from an earlier call in place, while CommConfig.ini is rewritten every time.
    transfer::ui::CCommMonitorDlg& open(std::string_view monitorIni = "", std::string_view commConfig = kFourMachines)
    {
        if (!monitorIni.empty()) {
            writeConfig("CommMonitor.ini", monitorIni);
        }
        writeConfig("CommConfig.ini", commConfig);
        monitor = std::make_unique<transfer::ui::CCommMonitorDlg>(nullptr, host, folder.path(), kResourceFolder);
        return *monitor;
    }
    transfer::ui::CMachineListCtrl& list() { return *monitor->MachineList(); }
    QString cell(int row, int column) { return list().topLevelItem(row)->text(column); }
    // Returns viewport coordinates, which is what mouse() expects when it is sent to the list's
    // viewport.
    QPoint rowCentre(int row, int column = 0)
    {
        return list().visualRect(list().model()->index(row, column)).center();
    }
    void clickRow(int row)
    {
        mouse(list().viewport(), QEvent::MouseButtonPress, rowCentre(row), Qt::LeftButton, Qt::LeftButton);
        mouse(list().viewport(), QEvent::MouseButtonRelease, rowCentre(row), Qt::LeftButton, Qt::NoButton);
    }
    QStringList machineNames()
    {
        QStringList names;
        for (int row = 0; row < list().topLevelItemCount(); ++row) {
            names << cell(row, 0);
        }
        return names;
    }

    testsupport::TempDir folder;
    FrameHost host;
    std::unique_ptr<transfer::ui::CCommMonitorDlg> monitor;
    std::vector<platform::ui::MessageRequest> messages;
    // Every intercepted message box gets this answer, Yes unless a test changes it.
    int answer = QMessageBox::Yes;
    // Declared after messages and answer so both exist before any box is intercepted. Members are
    // destroyed in reverse order, so the interceptor goes first.
    platform::ui::ScopedMessageInterceptor interceptor{[this](const platform::ui::MessageRequest& request) {
        messages.push_back(request);
        return answer;
    }};
};

}  // namespace monitortest
