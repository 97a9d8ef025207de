#include <benchmark/benchmark.h>

// One entry point for every benchmark file under bench/.
BENCHMARK_MAIN();
