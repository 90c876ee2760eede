// Transfers through a pseudo-terminal to a machine that reads or sends as fast as it can,
// and to one paced at 115200 baud 8N1 (11 520 bytes per second). Reported: bytes per
// second, the process's CPU time per line and as a share of the wall time: the whole
// process, so that no thread a transfer might start is left out (the peer's counts too),
// and the calling thread's alone (engine_cpu_percent), which is all the transfer's work.

#include "support/bench_support.h"
#include "support/silent_prompt.h"
#include "machine_peer.h"
#include "platform/user_prompt.h"
#include "transfer/serial_comm.h"
#include "transfer/transfer_status.h"

#include "transfer/ui/comm_monitor_dlg.h"
#include "transfer/ui/machine_list_ctrl.h"
#include "transfer/ui/serial_transfer.h"
#include "transfer/ui/transfer_jobs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidgetItem>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using transfertest::MachinePeer;
using transfertest::PeerStep;

// CPU time of the calling thread only, in seconds. In the transfer benchmarks this is the thread
// that runs the engine's WriteData or ReadData.
double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU time of all threads in the process, in seconds. This includes any threads the transfer
// starts and the in-process peer.
double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A program of about size bytes in typical lines; no '%' inside, so '%' can end it.
std::string program(std::size_t size, std::size_t& lines)
{
    // Lines are appended until the text reaches size, so it can exceed size by part of one line;
    // the extra 64 reserved bytes cover that. The first line, "N0 G01X0.125Y-0.5Z1.F1200\r\n", is
    // 27 bytes, and lines counts every line appended.
    std::string text;
    text.reserve(size + 64);
    lines = 0;
    for (int i = 0; text.size() < size; ++i) {
        text += "N";
        text += std::to_string(i);
        text += " G01X";
        text += std::to_string(i % 1000);
        text += ".125Y-";
        text += std::to_string(i % 377);
        text += ".5Z1.F1200\r\n";
        ++lines;
    }
    return text;
}

// The baud, parity and data-bit fields are indices into the transfer's own setting tables and are
// used as they stand. Flow control and XON handling are off, so nothing waits on the peer. The 5 s
// receive timeout bounds a reception that stalls.
transfer::CommSettings plainLine(const MachinePeer& peer)
{
    transfer::CommSettings s;
    s.portName = peer.portPath();
    s.baudIndex = 11;
    s.parityIndex = 0;
    s.dataBitIndex = 4;
    s.flowControl = 0;
    s.waitXon = false;
    s.sendXon = false;
    s.receiveTimeoutMs = 5000;
    return s;
}

// All three times arrive as per-iteration averages. For example, 10 MiB sent in 2 s of wall time
// gives wire_bytes_per_s of about 5.24e6. cpu_percent counts every thread, so it can exceed 100.
void report(benchmark::State& state, std::size_t bytes, std::size_t lines, double cpu, double engineCpu, double wall)
{
    state.counters["engine_cpu_percent"] = 100.0 * engineCpu / wall;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["cpu_ns_per_line"] = cpu * 1e9 / static_cast<double>(lines);
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wire_bytes_per_s"] = static_cast<double>(bytes) / wall;
}

// Each iteration makes a new peer and a new engine, so no state carries over. The clock starts
// after Initial, which leaves opening the port out of the time. CPU is measured across WriteData
// only, while wall time runs until the peer has every byte, giving up after 10 minutes.
void sendTo(benchmark::State& state, unsigned baud, std::size_t size)
{
    std::size_t lines = 0;
    const std::string text = program(size, lines);
    benchsupport::SilentPrompt prompt;
    double cpu = 0;
    double engineCpu = 0;
    double wall = 0;
    for (auto _ : state) {
        MachinePeer peer(baud);
        CSerialComm comm(text, nullptr, prompt, false, 0);
        comm.Initial(plainLine(peer), false, false, false);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        const double engineStart = threadCpuSeconds();
        comm.WriteData();
        cpu += processCpuSeconds() - cpuStart;
        engineCpu += threadCpuSeconds() - engineStart;
        peer.waitForBytes(text.size(), std::chrono::minutes(10));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    report(state, text.size(), lines, cpu / static_cast<double>(state.iterations()),
           engineCpu / static_cast<double>(state.iterations()),
           wall / static_cast<double>(state.iterations()));
}

// The program ends in '%', which is set as the receive end character, so ReadData stops at the end
// of the program. A baud of 0 makes the peer send as fast as it can; any other value paces it.
void receiveFrom(benchmark::State& state, unsigned baud, std::size_t size)
{
    std::size_t lines = 0;
    const std::string text = program(size, lines) + "%";
    benchsupport::SilentPrompt prompt;
    double cpu = 0;
    double engineCpu = 0;
    double wall = 0;
    for (auto _ : state) {
        MachinePeer peer;
        CSerialComm comm({}, nullptr, prompt, false, 0);
        auto settings = plainLine(peer);
        settings.receiveEndChar = '%';
        comm.Initial(settings, false, false, false);
        // The peer starts sending before the clock starts, so the first bytes can already be
        // waiting in the pseudo-terminal when ReadData begins.
        peer.play({baud == 0 ? PeerStep::send(text) : PeerStep::sendPaced(text, baud)});
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        const double engineStart = threadCpuSeconds();
        comm.ReadData();
        cpu += processCpuSeconds() - cpuStart;
        engineCpu += threadCpuSeconds() - engineStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The received text must match the sent text's length including the final '%'. A shorter
        // result marks the run failed.
        if (comm.GetData().size() != text.size()) {
            state.SkipWithError("the reception lost bytes");
        }
    }
    report(state, text.size(), lines, cpu / static_cast<double>(state.iterations()),
           engineCpu / static_cast<double>(state.iterations()),
           wall / static_cast<double>(state.iterations()));
}

// 10 << 20 is 10 MiB for a full run, and 64 << 10 is 64 KiB for the small one.
void BM_SendToFastMachine(benchmark::State& state) { sendTo(state, 0, benchsupport::size(10 << 20, 64 << 10)); }
void BM_ReceiveFromFastMachine(benchmark::State& state)
{
    receiveFrom(state, 0, benchsupport::size(10 << 20, 64 << 10));
}
// 115200 baud 8N1: ten seconds of line time at full size.
void BM_SendTo115200Machine(benchmark::State& state) { sendTo(state, 115200, benchsupport::size(115200, 2304)); }
// 115200 bytes at 11 520 bytes per second take ten seconds on the line, the same as the send.
void BM_ReceiveFrom115200Machine(benchmark::State& state)
{
    receiveFrom(state, 115200, benchsupport::size(115200, 2304));
}

// The same send shown by the communication monitor with "显示详细" on (row texts and the
// echo posted to the UI thread), offscreen. longest_ui_stall_ms: the longest the UI
// thread left a 10 ms timer waiting beyond its interval.
std::unique_ptr<QApplication>& application()
{
    // The application is made on first use, because only the monitor benchmarks need it. The
    // platform is set to offscreen before construction. argc and argv are static because
    // QApplication keeps references to them for its whole life.
    static std::unique_ptr<QApplication> app;
    if (!app) {
        static int argc = 1;
        static char name[] = "bench_transfer";
        static char* argv[] = {name, nullptr};
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
    return app;
}

// Row 0 alone has a transfer, set once the engine exists. IsTransferRunning reads the engine's
// process-wide count of running transfers.
class BenchHost final : public quorel::ICommMonitorHost {
public:
    std::shared_ptr<quorel::ITransfer> TransferAt(int row) const override { return row == 0 ? transfer : nullptr; }
    bool IsTransferRunning() const override { return CSerialComm::GetRunningTransferCount() > 0; }
    void UpdateMachineSlots(int, bool) override {}
    bool AlwaysShowDetails() const override { return false; }
    std::shared_ptr<quorel::ITransfer> transfer;
};

void BM_SendToFastMachineShownByTheMonitor(benchmark::State& state)
{
    application();
    std::size_t lines = 0;
    const std::string text = program(benchsupport::size(10 << 20, 64 << 10), lines);
    benchsupport::SilentPrompt prompt;
    const auto folder = std::filesystem::temp_directory_path() / ("quorel-bench-monitor-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // A configuration with one machine at index 0, so the monitor lists one row for the transfer.
    std::ofstream(folder / "CommConfig.ini", std::ios::binary) << "[Mill]\r\nindex=0\r\n";
    constexpr int kTickMs = 10;
    double wall = 0;
    qint64 longestStall = 0;
    for (auto _ : state) {
        BenchHost host;
        transfer::ui::CCommMonitorDlg monitor(nullptr, host, folder, folder);
        monitor.show();
        MachinePeer peer;
        // The row monitor is declared before comm, so it is destroyed after the engine that holds
        // its raw pointer.
        auto rowMonitor = monitor.MakeTransferMonitor(0);
        CSerialComm comm(text, rowMonitor.get(), prompt, false, 0);
        comm.Initial(plainLine(peer), false, false, false);
        comm.SetNameOfProcedure("O1234.nc");
        host.transfer = std::make_shared<transfer::ui::SerialTransfer>(comm);
        // Highlighting row 0, reporting it as the current row and clicking the details button turn
        // on the detailed display for this transfer, as a user would.
        monitor.MachineList()->SetHighlighted(0);
        monitor.MachineList()->currentRowReported(0);
        monitor.DetailsButton()->click();

        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer ticks;
        // Each tick measures the time since the previous one beyond the 10 ms interval. A tick
        // that arrives after 35 ms counts as a 25 ms stall, and only the largest stall is kept.
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            stall = std::max(stall, sinceTick.restart() - kTickMs);
        });
        std::atomic<bool> done{false};
        const auto start = std::chrono::steady_clock::now();
        sinceTick.start();
        ticks.start(kTickMs);
        // The send runs on a worker thread so that the UI thread stays free to process the rows
        // and echo posted to it.
        std::thread worker([&] {
            comm.WriteData();
            done = true;
        });
        // Events are processed, waiting at most one tick interval each pass, until the worker sets
        // done.
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kTickMs);
        }
        worker.join();
        // The last posted rows and echo reach the window while the peer takes the last
        // bytes; the ticks time the UI thread, never a wait of the benchmark's own.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        while (peer.receivedCount() < text.size() && std::chrono::steady_clock::now() < giveUp) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kTickMs);
        }
        // One last pass delivers whatever was posted while the peer read the final bytes.
        QCoreApplication::processEvents();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks.stop();
        longestStall = std::max(longestStall, stall);
        // The transfer is released before comm and the monitor are destroyed at the end of the
        // iteration.
        host.transfer.reset();
        // Once the transfer has ended, column 2 of the machine's row is expected to be empty.
        if (monitor.MachineList()->topLevelItem(0)->text(2) != QString()) {
            state.SkipWithError("the end of the transfer did not reach the row");
        }
    }
    std::filesystem::remove_all(folder);
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
    // Bytes and wall time are both totals over all iterations, so the rate is an overall average.
    state.counters["wire_bytes_per_s"] = static_cast<double>(text.size()) * state.iterations() / wall;
    state.counters["longest_ui_stall_ms"] = static_cast<double>(longestStall);
}

// Sixteen sends of 1 MB at once to fast machines, each started as the transfer commands
// start it (a job with its own worker and its own monitor row) and ended on the UI thread.
// longest_ui_stall_ms as above.
class SlotsHost final : public quorel::ICommMonitorHost {
public:
    // Rows outside the sixteen slots, and slots whose job has ended, report no transfer.
    std::shared_ptr<quorel::ITransfer> TransferAt(int row) const override
    {
        return row >= 0 && row < static_cast<int>(running.size()) ? running[static_cast<std::size_t>(row)] : nullptr;
    }
    bool IsTransferRunning() const override { return CSerialComm::GetRunningTransferCount() > 0; }
    void UpdateMachineSlots(int, bool) override {}
    bool AlwaysShowDetails() const override { return false; }
    std::vector<std::shared_ptr<quorel::ITransfer>> running;
};

void BM_SixteenConcurrentSendsThroughTheJobs(benchmark::State& state)
{
    application();
    constexpr int kMachines = 16;
    std::size_t lines = 0;
    // The same 1 MiB program (16 KiB in the small run) is written once as O1.nc, and every job
    // sends that file.
    const std::string text = program(benchsupport::size(1 << 20, 16 << 10), lines);
    const auto folder = std::filesystem::temp_directory_path() / ("quorel-bench-jobs-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "O1.nc", std::ios::binary) << text;
    constexpr int kTickMs = 10;
    double wall = 0;
    qint64 longestStall = 0;
    qint64 longestStartMs = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<MachinePeer>> peers;
        platform::IniFile config;
        // Each machine M0 to M15 gets its own peer and its own line settings, at the index
        // matching its monitor row.
        for (int i = 0; i < kMachines; ++i) {
            peers.push_back(std::make_unique<MachinePeer>());
            const std::string machine = "M" + std::to_string(i);
            transfer::writeCommSettings(config, machine, plainLine(*peers.back()));
            transfer::writeMachineIndex(config, machine, i);
        }
        (void)config.save(folder / "CommConfig.ini");
        SlotsHost host;
        host.running.resize(kMachines);
        transfer::ui::CCommMonitorDlg monitor(nullptr, host, folder, folder);
        monitor.show();
        transfer::ui::TransferJobs jobs;
        int ended = 0;

        QElapsedTimer sinceTick;
        qint64 stall = 0;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] { stall = std::max(stall, sinceTick.restart() - kTickMs); });
        qint64 longestStart = 0;
        // This follows the path of a transfer command: the order names the row, machine, file and
        // configuration, the job gets that row's monitor, and Start runs it. longestStart measures
        // how long Add and Start hold the UI thread for one machine.
        const auto startSend = [&](int i) {
            QElapsedTimer starting;
            starting.start();
            transfer::ui::TransferOrder order;
            order.row = i;
            order.machine = "M" + std::to_string(i);
            order.file = folder / "O1.nc";
            order.programName = "O1.nc";
            order.configFile = folder / "CommConfig.ini";
            auto job = jobs.Add(std::move(order), monitor.MakeTransferMonitor(i));
            host.running[static_cast<std::size_t>(i)] = job;
            // The end callback runs on the UI thread. It clears the job's slot so that TransferAt
            // stops returning it, and it counts the job in ended, which the wait loop below
            // checks.
            jobs.Start(job, [&](const std::shared_ptr<transfer::ui::TransferJob>& done, transfer::ui::TransferOutcome) {
                for (auto& slot : host.running) {
                    if (slot == done) {
                        slot.reset();
                    }
                }
                ++ended;
            });
            longestStart = std::max(longestStart, starting.elapsed());
        };
        const auto start = std::chrono::steady_clock::now();
        sinceTick.start();
        ticks.start(kTickMs);
        // Sixteen commands, one after another: the event loop runs between two starts
        // (a zero timer fires once per pass of the loop, after the other events).
        QTimer starter;
        int started = 0;
        // Each timeout starts the next machine, and the timer stops after the sixteenth, so the
        // sends start one event-loop pass apart rather than all in one call.
        QObject::connect(&starter, &QTimer::timeout, [&] {
            startSend(started++);
            if (started == kMachines) {
                starter.stop();
            }
        });
        starter.start(0);
        const auto allReceived = [&] {
            return std::all_of(peers.begin(), peers.end(),
                               [&](const auto& peer) { return peer->receivedCount() >= text.size(); });
        };
        // The UI thread keeps running its events until every machine has the program, so
        // that the ticks time the UI thread and never a wait of the benchmark's own.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(10);
        // The loop waits for both conditions, every job ended and every peer holding the whole
        // program, because either can happen first. It gives up after 10 minutes.
        while ((ended < kMachines || !allReceived()) && std::chrono::steady_clock::now() < giveUp) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, kTickMs);
        }
        longestStartMs = std::max(longestStartMs, longestStart);
        QCoreApplication::processEvents();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks.stop();
        longestStall = std::max(longestStall, stall);
        for (const auto& peer : peers) {
            if (peer->receivedCount() != text.size()) {
                state.SkipWithError("a machine did not get the whole program");
            }
        }
    }
    std::filesystem::remove_all(folder);
    // Bytes count sixteen copies of the program for each iteration. total_MB_per_s uses decimal
    // megabytes, dividing by 1e6.
    const double bytes = static_cast<double>(text.size()) * kMachines * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["total_MB_per_s"] = bytes / wall / 1e6;
    state.counters["longest_ui_stall_ms"] = static_cast<double>(longestStall);
    state.counters["longest_start_ms"] = static_cast<double>(longestStartMs);
}

BENCHMARK(BM_SendToFastMachine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SixteenConcurrentSendsThroughTheJobs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SendToFastMachineShownByTheMonitor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReceiveFromFastMachine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SendTo115200Machine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReceiveFrom115200Machine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The transfer's progress, cancelled from another thread.
class CancellingTransferProgress final : public transfer::ITransferProgress {
public:
    // Progress reports are ignored. cancelled is polled by the transfer, and cancel may be called
    // from another thread, which is why the flag is atomic.
    void setRange(std::int64_t) override {}
    void setPosition(std::int64_t) override {}
    bool cancelled() const override { return m_cancel.load(); }
    void transferStatus(const transfer::TransferStatus&) override {}
    void cancel() { m_cancel.store(true); }

private:
    std::atomic<bool> m_cancel{false};
};

// How soon a transfer with a 115200-baud machine ends once cancelled (the promise: within
// 100 ms), sampled a few lines into it. Arguments: receive (0 send, 1 receive), how (0 the
// monitor's stop, StopSendOrReceive; 1 a cancel through the transfer's progress).
void BM_TransferCancel(benchmark::State& state)
{
    // range(0) chooses sending or receiving, and range(1) chooses the monitor's stop or a cancel
    // through progress. ArgsProduct below runs all four combinations.
    const bool receiving = state.range(0) != 0;
    const bool viaProgress = state.range(1) != 0;
    constexpr unsigned kBaud = 115200;
    constexpr unsigned kLinesIn = 3;
    std::size_t lines = 0;
    // 115200 bytes plus the '%' end character, ten seconds of line time, so the transfer is still
    // running when the cancel comes after three lines.
    const std::string text = program(kBaud, lines) + "%";  // ten seconds of line time
    benchsupport::SilentPrompt prompt;
    benchsupport::CancelLatencies latencies;
    for (auto _ : state) {
        // When sending, the peer reads at 115200 baud. When receiving, the peer is unpaced, but
        // the play step below paces what it sends.
        MachinePeer peer(receiving ? 0 : kBaud);
        // The engine gets the program only when sending; a receiving engine starts empty.
        CSerialComm comm(receiving ? std::string_view() : std::string_view(text), nullptr, prompt, false, 0);
        CancellingTransferProgress progress;
        comm.SetProgress(&progress);
        auto settings = plainLine(peer);
        settings.receiveEndChar = '%';
        comm.Initial(settings, false, false, false);
        if (receiving) {
            peer.play({PeerStep::sendPaced(text, kBaud)});
        }
        // benchsupport::timeCancel gets three actions: the transfer itself, the condition for
        // cancelling (at least three lines done), and the cancel by either way. Its result is the
        // sample passed to latencies.
        const auto took = benchsupport::timeCancel([&] { receiving ? comm.ReadData() : comm.WriteData(); },
                                                   [&] { return comm.linesDone() >= kLinesIn; },
                                                   [&] { viaProgress ? progress.cancel() : comm.StopSendOrReceive(); });
        // A false result from add ends the sampling early, and the samples already taken are still
        // reported.
        if (!latencies.add(state, took)) {
            break;
        }
    }
    latencies.report(state);
    state.SetLabel(std::string(receiving ? "receive" : "send") + (viaProgress ? ", progress" : ", stop"));
}
BENCHMARK(BM_TransferCancel)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(benchsupport::cancelSamples());

}  // namespace

// No QApplication is made here. The monitor benchmarks create it through application() when they
// run.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Before Qt's own globals go.
    application().reset();
    return 0;
}
