#pragma once
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/SoundBank.h"

namespace plk::audio {

// Mixes the synthesised effects into an output stream. Thread-safe: the game plays sounds on its
// thread while the device pulls samples on its own. Keeps a crowded stage pleasant: a global
// voice limit, a per-sound voice limit and minimum gap, and a soft limiter on the sum.
class Mixer {
 public:
  static constexpr int kMaxVoices = 24;

  explicit Mixer(int sampleRate = 48000);

  // False when the sound was dropped by a limit (the caller need not care).
  bool Play(SoundId id, float volume = 1, float pitch = 1);
  // Fills `frames` mono samples; silence while paused or muted.
  void Mix(float* out, int frames);

  void SetPaused(bool paused);  // voices hold their place and continue on resume
  void SetMuted(bool muted);
  bool Muted() const { return muted_; }
  void SetVolume(float volume);  // 0..1
  bool Paused() const;
  int ActiveVoices() const;
  int SampleRate() const { return rate_; }
  const std::vector<float>& Samples(SoundId id) const { return sounds_[size_t(id)]; }

  struct Limit {
    int maxVoices;       // of this sound at once
    float minGapSeconds; // since the last accepted play of this sound
    bool steals;         // may replace the oldest voice when all are busy
    float pitchJitter;   // each play is detuned by up to this fraction, so repeats do not drone
  };
  static Limit LimitFor(SoundId id);

 private:
  struct Voice {
    SoundId id;
    double position;  // in source samples
    float step;       // source samples per output sample (pitch)
    float gain;
    uint64_t startedAt;
  };
  int rate_;
  std::array<std::vector<float>, kSoundCount> sounds_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::array<uint64_t, kSoundCount> lastPlay_{};
  std::array<bool, kSoundCount> everPlayed_{};
  uint64_t clock_ = 0;  // output samples mixed so far
  bool paused_ = false, muted_ = false;
  float volume_ = 1;
  uint32_t jitterSeed_ = 12345;
};

}  // namespace plk::audio
