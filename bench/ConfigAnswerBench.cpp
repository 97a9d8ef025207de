#include <benchmark/benchmark.h>

#include <string>

#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "remoteconfig/DVR.h"
#include "remoteconfig/JSONUtils.h"

namespace {

// A "res" object of n members: every tenth one a known variable, the rest names no variable has.
std::string Answer(int64_t n) {
  std::string body = "{\"res\": {\"s_id\": \"7\"";
  for (int64_t i = 0; i < n; ++i)
    body += i % 10 == 0 ? ",\"i_new_ball_cost\": " + std::to_string(i) : ",\"x_member_" + std::to_string(i) + "\": 1";
  return body + "}}";
}

void BM_ParseAnswer(benchmark::State& state) {
  const std::string body = Answer(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(plk::Json::Parse(body));
  state.counters["bytes"] = static_cast<double>(body.size());
}
BENCHMARK(BM_ParseAnswer)->Arg(10'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

// Parsing and applying, as the launch does with each answer (warnings for unknown names included).
void BM_ApplyAnswer(benchmark::State& state) {
  const std::string body = Answer(state.range(0));
  plk::Log::SetEcho(false);
  plk::Prefs::Reset();
  DVR::Reset();
  for (auto _ : state) benchmark::DoNotOptimize(NBSDK::JSONUtils::ExtractIDAndUpdateDynamicVariables(body));
  state.counters["bytes"] = static_cast<double>(body.size());
  DVR::Reset();
  plk::Log::Reset();
  plk::Log::SetEcho(true);
}
BENCHMARK(BM_ApplyAnswer)->Arg(10'000)->Arg(80'000)->Unit(benchmark::kMillisecond);

}  // namespace
