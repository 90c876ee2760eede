#pragma once

// Opening a large program in a fresh process up to a view's fitted picture: the program
// file (a finishing pass or random long segments of the given lines) and the factory run-time folders copied
// once per benchmark process, a child per sample, and the counters every such benchmark
// reports beside runFreshProcess's: the text's size, the peak beyond it, lines a second.

#include <benchmark/benchmark.h>

#include <string>

namespace benchsupport {

// The programs opened: the finishing pass, or long random segments (random_program.h).
enum class ProgramShape { Finishing, Random };

// Runs the child built beside the benchmark (argument: the app folder and the program of
// state.range(0) lines of the shape) once per iteration.
void runOpenToFitted(benchmark::State& state, const std::string& childName,
                     ProgramShape shape = ProgramShape::Finishing);

// 100 k, 1 M and 5 M lines three times each; one small program once in a tiny run.
void openToFittedSizes(benchmark::internal::Benchmark* b);
// The same sizes as (lines, shape) pairs, shape 0 the finishing pass and 1 the random one;
// the tiny run opens each shape once.
void openToFittedShapes(benchmark::internal::Benchmark* b);

}  // namespace benchsupport
