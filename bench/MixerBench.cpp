// The sound mixer under a crowd: per 1/60 s frame, every ball in play asks for a score and a
// split sound, then one frame of 48 kHz output is mixed. Timed per frame; the counters show that
// what is heard (plays let through, loudness) does not grow with the number of balls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/Mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kFrameSamples = kRate / 60;

void BM_MixCrowd(benchmark::State& state) {
  const int balls = static_cast<int>(state.range(0));
  plk::audio::Mixer m(kRate);
  std::vector<float> out(kFrameSamples);
  int64_t frames = 0, accepted = 0;
  double sumSq = 0, peak = 0;
  for (auto _ : state) {
    for (int i = 0; i < balls; ++i) {
      accepted += m.Play(plk::audio::SoundId::Score);
      accepted += m.Play(plk::audio::SoundId::GateSplit, 0.6f);
    }
    m.Mix(out.data(), kFrameSamples);
    for (float v : out) {
      sumSq += double(v) * v;
      peak = std::max(peak, double(std::fabs(v)));
    }
    ++frames;
    benchmark::DoNotOptimize(out.data());
  }
  const double seconds = double(frames) / 60;
  state.counters["plays_per_s"] = double(accepted) / seconds;
  state.counters["rms_dbfs"] = 20 * std::log10(std::sqrt(sumSq / double(frames * kFrameSamples)) + 1e-12);
  state.counters["peak"] = peak;
}
BENCHMARK(BM_MixCrowd)->Arg(1)->Arg(10)->Arg(100)->Arg(2000);

}  // namespace
