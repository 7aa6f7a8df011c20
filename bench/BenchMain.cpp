// The one entry point of the benchmarks; each area's file registers its own.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
