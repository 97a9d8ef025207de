/*
 * Times the save path in three steps: encoding a record to bytes, decoding those bytes, and a full
 * pd::save() into a temporary folder. The three share LateGameRecord as input, so their figures
 * describe the same data.
 */
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "common/DataManager.h"
#include "common/SaveDataCodec.h"
#include "common/pd.h"

namespace {

// A late-game record: every list present and a long shuffled stage order.
SaveData LateGameRecord() {
  SaveData d;
  d.ballXPList = plk::List<int32_t>{3, 5, 8, 13, 21, 34, 55, 89};
  d.levelSequenceStart = plk::List<std::string>{};
  d.bossSequenceStart = plk::List<std::string>{};
  d.levelSequence = plk::List<std::string>{};
  for (int i = 1; i <= 20; ++i) d.levelSequenceStart->Add("World" + std::to_string(i));
  for (int i = 1; i <= 10; ++i) d.bossSequenceStart->Add("Boss" + std::to_string(i));
  // Three stages per world: i / 3 + 1 runs from 1 to 60 and i % 3 picks the letter, so i = 0 gives
  // World1a and i = 179 gives World60c.
  for (int i = 0; i < 180; ++i) d.levelSequence->Add("World" + std::to_string(i / 3 + 1) + char('a' + i % 3));
  return d;
}

void BM_SaveEncode(benchmark::State& state) {
  SaveData d = LateGameRecord();
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataCodec::Encode(d));
  // Encoded once more after the timed loop, so reading the size adds nothing to the measurement.
  state.counters["bytes"] = static_cast<double>(SaveDataCodec::Encode(d).size());
}
BENCHMARK(BM_SaveEncode);

void BM_SaveDecode(benchmark::State& state) {
  std::vector<uint8_t> bytes = SaveDataCodec::Encode(LateGameRecord());
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(SaveDataCodec::Decode(bytes, error));
}
BENCHMARK(BM_SaveDecode);

// The whole pd::save(): encode, write a temporary, flush it to disk, rename.
void BM_SaveToDisk(benchmark::State& state) {
  // The process id keeps two runs at the same time out of each other's folder.
  auto folder = std::filesystem::temp_directory_path() / ("plk_save_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  DataManager::Reset();
  DataManager::SetDataFolder(folder.string());
  // Must come before the next line, which writes through pd::saveData.
  DataManager::Load();
  *pd::saveData = LateGameRecord();
  for (auto _ : state) pd::save();
  DataManager::Reset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
