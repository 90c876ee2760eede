// Workloads of the NC engine's data side: parsing a controller definition, normalising
// program lines, recording the words of each line, growing the move records and boxing
// arcs under a transform.
#include "nc/controller_parser.h"
#include "nc/coordinate_transform.h"
#include "nc/factory_controller.h"
#include "nc/interval_table.h"
#include "nc/normalize_word.h"
#include "nc/path_results.h"

#include "support/bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

void BM_ParseFactoryDefinition(benchmark::State& state)
{
    const std::string bytes = nc::FactoryControllerFile();
    for (auto _ : state) {
        nc::ControllerModel model;
        // A fresh model for each parse, so every iteration starts from an empty one and nothing
        // carries over.
        benchmark::DoNotOptimize(nc::ParseControllerText(bytes, model));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_ParseFactoryDefinition);

// A dialect with many codes, all sharing a few twins and a cycle-call list: the derived
// data must stay linear in the rows.
void BM_ParseLargeDefinition(benchmark::State& state)
{
    const std::size_t rows = benchsupport::size(20000, 200);
    std::vector<nc::InstructionTableRow> instructions;
    const auto factory = nc::FactoryInstructionTable();
    for (std::size_t i = 0; i < rows; ++i) {
        // Rows cycle through the factory instruction rows and keep their fields, with only the
        // code replaced.
        nc::InstructionTableRow row = factory[i % factory.size()];
        // Codes wrap at rows / 2 + 1, so most codes occur twice: with 20,000 rows there are 10,001
        // codes, and rows 0 and 10,001 both become G0.
        row.code = std::to_string(i % (rows / 2 + 1));
        row.code.insert(row.code.begin(), 'G');
        instructions.push_back(row);
    }
    // Only the instruction section is swapped and the other sections stay the factory ones. All
    // sections are then joined into the single text that is parsed.
    nc::ControllerSections sections = nc::FactoryControllerSections();
    sections[nc::kSectionInstructions] = nc::FormatInstructionSection(instructions);
    const std::string bytes = nc::JoinSections(sections);
    for (auto _ : state) {
        nc::ControllerModel model;
        benchmark::DoNotOptimize(nc::ParseControllerText(bytes, model));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(rows));
}
BENCHMARK(BM_ParseLargeDefinition)->Unit(benchmark::kMillisecond);

// Lines have numbers in steps of 10, lower-case words, leading zeros and a CR LF end. For i = 3
// the line is "n30 g01 x-03.125 y03.5 z-001.0 f0300\r\n".
std::vector<std::string> programLines(std::size_t count)
{
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::string line = "n";
        line += std::to_string(i * 10);
        line += " g01 x-0";
        line += std::to_string(i % 97);
        line += ".125 y0";
        line += std::to_string(i % 13);
        line += ".5 z-001.0 f0300\r\n";
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_NormalizeProgramLines(benchmark::State& state)
{
    const std::vector<std::string> lines = programLines(benchsupport::size(100000, 1000));
    std::string buffer;
    buffer.reserve(256);
    std::int64_t bytes = 0;
    for (auto _ : state) {
        for (const std::string& line : lines) {
            // The call gets a writable pointer and may change the text in place. Each line is
            // therefore copied in afresh, so every pass sees the same input.
            buffer.assign(line);
            benchmark::DoNotOptimize(nc::NormalizeWordInPlace(buffer.data(), buffer.size()));
            bytes += static_cast<std::int64_t>(line.size());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
    // bytes sums over every iteration, so it already holds the total that SetBytesProcessed takes.
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_NormalizeProgramLines)->Unit(benchmark::kMillisecond);

// The word table sized for a program's longest line (here a long comment line of
// 100,000 bytes), then cleared after each of many short lines.
void BM_WordSpansPerLine(benchmark::State& state)
{
    const std::size_t lines = benchsupport::size(1000000, 10000);
    nc::CIntervalTable table;
    // The table is allocated once, outside timing, so only the inserts and the clear of each line
    // are measured against a table sized for the longest line.
    table.Allocate(100000);
    for (auto _ : state) {
        for (std::size_t i = 0; i < lines; ++i) {
            table.Insert(0, 0, 1, 0);
            table.Insert(0, 1, 2, 1);  // a two-letter code replaces its letter
            table.Insert(2, 6, 3, 0);
            table.Insert(7, 12, 4, 0);
            table.Clear();
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines));
}
BENCHMARK(BM_WordSpansPerLine)->Unit(benchmark::kMillisecond);

void BM_RecordFeedMoves(benchmark::State& state)
{
    const int moves = static_cast<int>(benchsupport::size(2000000, 20000));
    for (auto _ : state) {
        nc::PathRecorder recorder;
        recorder.Start(100);
        for (int i = 0; i < moves; ++i) {
            // Room is made before each pair of appends. If either buffer cannot grow, the
            // benchmark is marked failed and the function returns at once.
            if (recorder.items.MakeRoom(nc::PathRecorder::kMoveReserve) != nc::GrowResult::Ok
                || recorder.lines.MakeRoom(nc::PathRecorder::kMoveReserve) != nc::GrowResult::Ok) {
                state.SkipWithError("growth failed");
                return;
            }
            const float x = static_cast<float>(i);
            // Append returns the new line record's index, and the feed item stores that index.
            const int line = recorder.lines.Append({x, 0, 0, x + 1, 0, 0, 100, 0, 0});
            recorder.items.Append({nc::kItemFeed, line, i, 0});
        }
        // A new recorder per iteration means that every pass grows its buffers from the start, and
        // Take hands the records over at the end.
        nc::PathResults results = recorder.Take();
        benchmark::DoNotOptimize(results.items.data());
    }
    state.SetItemsProcessed(state.iterations() * moves);
    // Peak resident size, in units of 1024 * 1024 bytes.
    state.counters["peak_rss_mb"] = static_cast<double>(benchsupport::peakRssBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RecordFeedMoves)->Unit(benchmark::kMillisecond);

void BM_ArcExtentsUnderRotation(benchmark::State& state)
{
    const simulate::UnitCircleTable circle = simulate::BuildUnitCircleTable();
    nc::CoordinateTransform transform;
    transform.SpatialRotation({5, 5, 0}, {10, 20, 30});
    // The rotation is set and committed once, before timing, so each MergeArc works with the
    // finished transform.
    transform.CommitChange(nullptr, circle);
    const int arcs = static_cast<int>(benchsupport::size(1000000, 10000));
    nc::PathArc arc;
    // A quarter arc of radius 10 from (10, 0) to (0, 10), ending at pi / 2. Only its centre height
    // changes per merge, cycling through 0 to 99.
    arc.startX = 10, arc.endY = 10, arc.radius = 10;
    arc.endAngle = static_cast<float>(std::acos(-1.0) / 2);
    for (auto _ : state) {
        nc::PathExtents extents;
        for (int i = 0; i < arcs; ++i) {
            arc.centreZ = static_cast<float>(i % 100);
            // The last argument alternates with i, so both settings are exercised.
            transform.MergeArc(extents, arc, (i & 1) != 0);
        }
        benchmark::DoNotOptimize(extents);
    }
    state.SetItemsProcessed(state.iterations() * arcs);
}
BENCHMARK(BM_ArcExtentsUnderRotation)->Unit(benchmark::kMillisecond);

void BM_TransformChange(benchmark::State& state)
{
    const simulate::UnitCircleTable circle = simulate::BuildUnitCircleTable();
    nc::CoordinateTransform transform;
    float angle = 0;
    for (auto _ : state) {
        // The angle grows by one each iteration, so every commit sees a rotation that differs from
        // the previous one.
        transform.PlaneRotation({1, 2, 0}, angle += 1.0f);
        nc::Point3f start{10, 0, 0};
        benchmark::DoNotOptimize(transform.CommitChange(&start, circle));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TransformChange);

}  // namespace

BENCHMARK_MAIN();
