#include <benchmark/benchmark.h>

#include "platform/Log.h"
#include "playfield/StageLoader.h"
#include "playfield/StageValidator.h"

namespace {

const char* const kStages[] = {"World0a", "World0c", "Boss0"};

// Reading and parsing one stage file from disk; World0c reads its two bases too.
void BM_LoadStage(benchmark::State& state) {
  plk::Log::SetEcho(false);
  const char* path = kStages[state.range(0)];
  StageLoader loader;
  for (auto _ : state) {
    std::string error;
    std::optional<StageDef> stage = loader.Load(path, &error);
    benchmark::DoNotOptimize(stage);
  }
  state.SetLabel(path);
}
BENCHMARK(BM_LoadStage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// The design checks, live-ball bound included, on a stage already loaded.
void BM_CheckStage(benchmark::State& state) {
  const char* path = kStages[state.range(0)];
  std::string error;
  StageDef stage = StageLoader().Load(path, &error).value();
  for (auto _ : state) benchmark::DoNotOptimize(StageValidator::Check(stage));
  state.SetLabel(path);
}
BENCHMARK(BM_CheckStage)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
