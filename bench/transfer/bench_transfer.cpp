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

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace {

using transfertest::MachinePeer;
using transfertest::PeerStep;

double threadCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A program of about size bytes in typical lines; no '%' inside, so '%' can end it.
std::string program(std::size_t size, std::size_t& lines)
{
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

void report(benchmark::State& state, std::size_t bytes, std::size_t lines, double cpu, double engineCpu, double wall)
{
    state.counters["engine_cpu_percent"] = 100.0 * engineCpu / wall;
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["cpu_ns_per_line"] = cpu * 1e9 / static_cast<double>(lines);
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    state.counters["wire_bytes_per_s"] = static_cast<double>(bytes) / wall;
}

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
        peer.play({baud == 0 ? PeerStep::send(text) : PeerStep::sendPaced(text, baud)});
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = processCpuSeconds();
        const double engineStart = threadCpuSeconds();
        comm.ReadData();
        cpu += processCpuSeconds() - cpuStart;
        engineCpu += threadCpuSeconds() - engineStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (comm.GetData().size() != text.size()) {
            state.SkipWithError("the reception lost bytes");
        }
    }
    report(state, text.size(), lines, cpu / static_cast<double>(state.iterations()),
           engineCpu / static_cast<double>(state.iterations()),
           wall / static_cast<double>(state.iterations()));
}

void BM_SendToFastMachine(benchmark::State& state) { sendTo(state, 0, benchsupport::size(10 << 20, 64 << 10)); }
void BM_ReceiveFromFastMachine(benchmark::State& state)
{
    receiveFrom(state, 0, benchsupport::size(10 << 20, 64 << 10));
}
// 115200 baud 8N1: ten seconds of line time at full size.
void BM_SendTo115200Machine(benchmark::State& state) { sendTo(state, 115200, benchsupport::size(115200, 2304)); }
void BM_ReceiveFrom115200Machine(benchmark::State& state)
{
    receiveFrom(state, 115200, benchsupport::size(115200, 2304));
}

BENCHMARK(BM_SendToFastMachine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ReceiveFromFastMachine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SendTo115200Machine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReceiveFrom115200Machine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
