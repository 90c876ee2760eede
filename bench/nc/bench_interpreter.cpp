// Interpreting whole programs: a generated CAM-style program of a million lines (feed
// moves in X, Y and Z with arcs, drilling blocks and one rotated block) through the
// factory definition. Reports lines per second and the memory the run takes beyond the
// loaded text against the bytes of the records it made. Run one workload per process
// (--benchmark_filter) for a meaningful peak. The label carries a hash of everything the
// run hands out (records, extents, path kind, every message and question), so a faster
// build is compared with an older one by the label alone.
#include "nc/factory_controller.h"
#include "nc/nc_interpreter.h"

#include "platform/user_prompt.h"

#include "support/bench_support.h"
#include "support/cancelling_progress.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

std::size_t currentRssBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void appendNumber(std::string& text, char letter, int thousandths)
{
    char buffer[24];
    text += letter;
    if (thousandths < 0) {
        text += '-';
        thousandths = -thousandths;
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, thousandths / 1000);
    text.append(buffer, end);
    text += '.';
    const int fraction = thousandths % 1000;
    buffer[0] = static_cast<char>('0' + fraction / 100);
    buffer[1] = static_cast<char>('0' + fraction / 10 % 10);
    buffer[2] = static_cast<char>('0' + fraction % 10);
    text.append(buffer, 3);
}

// The program as one buffer and its lines as views into it, as a loaded file is held.
struct GeneratedProgram {
    std::string text;
    std::vector<std::string_view> lines;
};

GeneratedProgram generateProgram(std::size_t lineCount)
{
    GeneratedProgram p;
    p.text.reserve(lineCount * 40);
    std::vector<std::size_t> ends;
    ends.reserve(lineCount);
    auto endLine = [&] {
        p.text += "\r\n";
        ends.push_back(p.text.size());
    };
    p.text += "%";
    endLine();
    p.text += "G90 G17 G40 G49 G80 T1 M6";
    endLine();
    p.text += "G0 X0. Y0. Z50. S12000 M3";
    endLine();
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % 100000);
    };
    int x = 0, y = 0;
    std::size_t n = 3;
    while (n + 8 < lineCount) {
        const std::size_t kind = n % 1000;
        if (kind == 500 && n > lineCount / 2 && n < lineCount / 2 + 1000) {
            p.text += "G68 X0. Y0. R30.";
            endLine();
            p.text += "G1 X10. Y10. F800.";
            endLine();
            p.text += "G69";
            endLine();
            n += 3;
        } else if (kind == 900) {
            p.text += "G0 Z50.";
            endLine();
            p.text += "G99 G81 X10. Y10. Z-5. R2. F120.";
            endLine();
            p.text += "X20.";
            endLine();
            p.text += "X30.";
            endLine();
            p.text += "G80";
            endLine();
            n += 5;
        } else if (n % 17 == 0) {
            const int nx = x + 5000;
            p.text += n % 2 ? "G2 " : "G3 ";
            appendNumber(p.text, 'X', nx);
            p.text += ' ';
            appendNumber(p.text, 'Y', y);
            p.text += " R5.";
            endLine();
            x = nx;
            ++n;
        } else {
            x = next() - 50000;
            y = next() - 50000;
            p.text += "G1 ";
            appendNumber(p.text, 'X', x);
            p.text += ' ';
            appendNumber(p.text, 'Y', y);
            p.text += ' ';
            appendNumber(p.text, 'Z', -(next() % 5000));
            if (n % 10 == 0) {
                p.text += " F1500.";
            }
            endLine();
            ++n;
        }
    }
    p.text += "M30";
    endLine();
    p.text += "%";
    endLine();
    p.lines.reserve(ends.size());
    std::size_t start = 0;
    for (std::size_t e : ends) {
        p.lines.emplace_back(p.text.data() + start, e - start);
        start = e;
    }
    return p;
}

// FNV-1a over bytes: enough to tell two record streams apart.
class StreamHash {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_value = (m_value ^ bytes[i]) * 0x100000001b3ull;
        }
    }
    template <class Block>
    void addBlock(const Block& block)
    {
        const std::uint64_t count = block.size();
        add(&count, sizeof count);
        add(block.data(), block.bytesInUse());
    }
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xcbf29ce484222325ull;
};

// Goes on at every question as the run without a prompt does, and hashes what was said.
class HashingPrompt final : public platform::IUserPrompt {
public:
    void message(std::string_view text, platform::MessageIcon icon) override
    {
        hash.add(text.data(), text.size());
        hash.add(&icon, sizeof icon);
    }
    int choose(std::string_view text, platform::MessageIcon icon, std::span<const std::string>, int) override
    {
        message(text, icon);
        return 0;
    }
    StreamHash hash;
};

std::filesystem::path factoryDefinitionFile()
{
    const auto path = std::filesystem::temp_directory_path() / ("quorel_bench_" + std::to_string(::getpid()) + ".ctl");
    std::ofstream(path, std::ios::binary) << nc::FactoryControllerFile();
    return path;
}

void runInterpreter(benchmark::State& state, bool withDefinition)
{
    const auto definition = factoryDefinitionFile();
    nc::CNcInterpreter interpreter(withDefinition ? definition : definition.parent_path() / "none.ctl");
    std::filesystem::remove(definition);
    GeneratedProgram program = generateProgram(benchsupport::size(1000000, 2000));
    const std::size_t rssWithText = currentRssBytes();
    const nc::ViewProgramLines lines(program.lines);
    std::size_t recordBytes = 0;
    bool ok = true;
    HashingPrompt prompt;
    nc::PathResults last;
    for (auto _ : state) {
        prompt.hash = {};
        ok = interpreter.Run(lines, {}, nullptr, &prompt) && ok;
        nc::PathResults results = interpreter.TakeResults();
        recordBytes = results.items.bytesInUse() + results.lines.bytesInUse() + results.arcs.bytesInUse()
                      + results.matrices.bytesInUse();
        benchmark::DoNotOptimize(results.items.data());
        last = std::move(results);
    }
    if (!ok) {
        state.SkipWithError("the run failed");
    }
    StreamHash hash = prompt.hash;
    hash.addBlock(last.items);
    hash.addBlock(last.lines);
    hash.addBlock(last.arcs);
    hash.addBlock(last.matrices);
    const nc::PathExtents extents = interpreter.GetExtents();
    hash.add(&extents, sizeof extents);
    const int pathKind = interpreter.GetPathKind();
    hash.add(&pathKind, sizeof pathKind);
    char label[40];
    std::snprintf(label, sizeof label, "records %016llx", static_cast<unsigned long long>(hash.value()));
    state.SetLabel(label);
    const std::size_t peak = benchsupport::peakRssBytes();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(program.lines.size()));
    state.counters["text_MB"] = static_cast<double>(program.text.size()) / 1e6;
    state.counters["records_MB"] = static_cast<double>(recordBytes) / 1e6;
    state.counters["peak_beyond_text_MB"] = static_cast<double>(peak > rssWithText ? peak - rssWithText : 0) / 1e6;
    state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1e6;
}

void BM_InterpretTableDriven(benchmark::State& state) { runInterpreter(state, true); }
BENCHMARK(BM_InterpretTableDriven)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace {

// The same program without a definition: the built-in reader.
void BM_InterpretBuiltin(benchmark::State& state) { runInterpreter(state, false); }
BENCHMARK(BM_InterpretBuiltin)->Unit(benchmark::kMillisecond)->Iterations(3);

// How soon a cancel ends a run of the generated program (the promise: within 100 ms), sampled
// once the run is under way: through the caller's progress (argument 0) or Stop (1).
void BM_InterpretCancel(benchmark::State& state)
{
    const bool viaStop = state.range(0) != 0;
    const auto definition = factoryDefinitionFile();
    nc::CNcInterpreter interpreter(definition);
    std::filesystem::remove(definition);
    const GeneratedProgram program = generateProgram(benchsupport::size(1000000, 200000));
    const nc::ViewProgramLines lines(program.lines);
    benchsupport::CancelLatencies latencies;
    for (auto _ : state) {
        benchsupport::CancellingProgress progress;
        const auto took = benchsupport::timeCancel([&] { interpreter.Run(lines, {}, &progress); },
                                                   [&] { return progress.position() > 0; },
                                                   [&] { viaStop ? interpreter.Stop() : progress.cancel(); });
        interpreter.TakeResults();
        if (!latencies.add(state, took)) {
            break;
        }
    }
    latencies.report(state);
    state.SetLabel(viaStop ? "Stop" : "progress");
}
BENCHMARK(BM_InterpretCancel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(benchsupport::cancelSamples());

}  // namespace
