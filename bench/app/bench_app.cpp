// Number texts as the NC functions write them: one coordinate per call, millions per
// program transform.

#include "support/bench_support.h"

#include "numtext/format_nc_number.h"
#include "numtext/normalize_number_text.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Seed 7 makes every run format the same coordinates, so results can be compared across runs;
// values are spread evenly over -500 to 500.
std::vector<float> coordinates(std::size_t count) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> value(-500.0f, 500.0f);
  std::vector<float> values(count);
  for (float& v : values) v = value(random);
  return values;
}

// Coordinates written with three decimals, the general setting's default shape.
void BM_FormatNcNumber(benchmark::State& state) {
  const std::vector<float> values = coordinates(benchsupport::size(4096, 64));
  std::string out;
  // One argument sets all three boolean options at once: Arg(0) passes false for each, Arg(1)
  // passes true for each.
  const bool leadZero = state.range(0) != 0;
  for (auto _ : state) {
    for (float v : values) {
      app::FormatNcNumber(out, v, 3, 3, leadZero, leadZero, leadZero);
      benchmark::DoNotOptimize(out.data());
    }
  }
  // One item is one formatted number, so 10 iterations over 4096 values report 40960 items.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
}
BENCHMARK(BM_FormatNcNumber)->Arg(0)->Arg(1)->ArgName("leadTrailSign");

// Typed coordinates rewritten in place.
void BM_FormatNcNumberText(benchmark::State& state) {
  std::vector<std::string> texts;
  // std::to_string writes six decimals, so each typed text has digits beyond the three being asked
  // for.
  for (float v : coordinates(benchsupport::size(4096, 64))) texts.push_back(std::to_string(v));
  std::string text;
  text.reserve(64);
  for (auto _ : state) {
    for (const std::string& typed : texts) {
      // The call rewrites text in place, so each pass starts from a fresh copy; the 64-byte
      // reserve keeps assign from reallocating.
      text.assign(typed);
      app::FormatNcNumberText(text, 3, 3, false, false, false);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_FormatNcNumberText);

void BM_NormalizeNumberText(benchmark::State& state) {
  std::vector<std::string> texts;
  for (float v : coordinates(benchsupport::size(4096, 64))) texts.push_back(std::to_string(v));
  std::string text;
  text.reserve(64);
  for (auto _ : state) {
    for (const std::string& typed : texts) {
      // This is a fresh copy for the same reason, since normalizing also works in place.
      text.assign(typed);
      app::NormalizeNumberText(text);
      benchmark::DoNotOptimize(text.data());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * texts.size()));
}
BENCHMARK(BM_NormalizeNumberText);

}  // namespace

BENCHMARK_MAIN();
