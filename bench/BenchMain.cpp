#include <benchmark/benchmark.h>

// The one main() of plinkra_bench; every other bench/*.cpp only registers benchmarks.
BENCHMARK_MAIN();
