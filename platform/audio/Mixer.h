#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/Music.h"
#include "platform/audio/SoundBank.h"

namespace plk::audio {

// Mixes the synthesised effects into an output stream. Thread-safe: the game plays sounds on its
// thread while the device pulls samples on its own. Keeps a crowded stage pleasant: a global
// voice limit, a per-sound voice limit and minimum gap, and a soft limiter on the sum. Plays one
// music loop under the effects, crossfading when the loop changes.
class Mixer {
 public:
  static constexpr int kMaxVoices = 24;
  static constexpr float kCeiling = 0.88f;       // the limiter's full scale: -1.1 dBFS
  static constexpr float kMusicGain = 0.8f;      // the music bus under the effects
  static constexpr float kMusicFadeSeconds = 1.2f;

  explicit Mixer(int sampleRate = 48000);

  // False when the sound was dropped by a limit (the caller need not care).
  // `pan` places the sound from -1 (left) to 1 (right), keeping its loudness.
  bool Play(SoundId id, float volume = 1, float pitch = 1, float pan = 0);
  // Fills `frames` interleaved stereo samples; silence while paused or muted.
  void MixStereo(float* out, int frames);
  // The same folded to mono.
  void Mix(float* out, int frames);
  // Moves on by `frames` as MixStereo does, writing nothing: the voices end, and so the limits
  // of Play decide, exactly as with the samples mixed. Music that is rendered is mixed and dropped.
  void Advance(int frames);

  // Crossfades to another loop (None fades out); asking for the loop already playing does nothing.
  void SetMusic(MusicId id);
  MusicId Music() const;
  // Off: the loops are followed but not synthesised (the silent output of headless runs).
  void SetMusicRendered(bool on);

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
  void MixMusic(float* out, int frames);  // under the lock; `out` may be null when not rendered
  void AdvanceVoices(int frames);          // under the lock
  struct Voice {
    SoundId id;
    double position;  // in source samples
    float step;       // source samples per output sample (pitch)
    float gainL, gainR;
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
  std::unique_ptr<MusicTrack> music_, fadingOut_;
  MusicId musicId_ = MusicId::None;
  float musicIn_ = 0, musicOut_ = 0;  // the two loops' fade gains, 0..1
  bool renderMusic_ = true;
  std::vector<float> advanceScratch_;  // Advance's output while music is rendered
  std::vector<float> mono_;
};

}  // namespace plk::audio
