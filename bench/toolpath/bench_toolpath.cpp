// The tool-path simulation's benchmarks: the per-move animation (bench_animation.cpp).

#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
