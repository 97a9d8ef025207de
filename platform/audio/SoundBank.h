#pragma once
#include <vector>

namespace plk::audio {

// The game's sound effects, all synthesised at start-up (no sample files).
enum class SoundId {
  BallClick,
  GateSplit,
  Score,
  Coin,
  Chest,
  Key,
  Win,
  Fail,
  Button,
  RouletteTick,
  Whoosh,
  Sparkle,
  kCount
};

constexpr int kSoundCount = int(SoundId::kCount);
const char* SoundName(SoundId id);

// Mono samples in [-1, 1] at the given rate.
std::vector<float> Synthesise(SoundId id, int sampleRate);

}  // namespace plk::audio
