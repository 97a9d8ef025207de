/*
 * Turns play requests into voices and sums them into blocks of mono samples. Play applies the
 * limits and appends a voice; Mix advances each voice, drops the finished ones and moves the
 * sample clock that Play measures its gaps against. One mutex guards voices, clock and settings
 * between the two threads, while the sample buffers are filled in the constructor and only read
 * afterwards.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace plk::audio {

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {
  for (int i = 0; i < kSoundCount; ++i) sounds_[size_t(i)] = Synthesise(SoundId(i), sampleRate);
  voices_.reserve(kMaxVoices);
}

Mixer::Limit Mixer::LimitFor(SoundId id) {
  switch (id) {
    case SoundId::BallClick: return {6, 0.03f, false, 0.08f};
    case SoundId::GateSplit: return {4, 0.045f, false, 0.05f};
    case SoundId::Score: return {5, 0.04f, false, 0.04f};
    case SoundId::Coin: return {4, 0.05f, false, 0.03f};
    case SoundId::RouletteTick: return {2, 0.02f, true, 0.02f};
    case SoundId::Button: return {2, 0.05f, true, 0};
    case SoundId::Whoosh: return {1, 0.15f, true, 0};
    case SoundId::Sparkle: return {2, 0.12f, false, 0.06f};
    case SoundId::Chest:
    case SoundId::Key:
    case SoundId::Win:
    case SoundId::Fail: return {2, 0.1f, true, 0};
    case SoundId::kCount: break;
  }
  return {1, 1, false, 0};
}

bool Mixer::Play(SoundId id, float volume, float pitch) {
  if (id == SoundId::kCount || volume <= 0) return false;
  const size_t k = size_t(id);
  const Limit lim = LimitFor(id);
  std::lock_guard<std::mutex> lock(mutex_);
  // The gap is counted in mixed samples: 0.03 s at 48000 is 1440. The clock stands still between
  // Mix calls, so a second play of a sound within one block is dropped.
  if (everPlayed_[k] && double(clock_ - lastPlay_[k]) < double(lim.minGapSeconds) * rate_) return false;
  int same = 0;
  for (const Voice& v : voices_) same += v.id == id;
  // A sound's own limit comes first, so even one that steals cannot exceed it.
  if (same >= lim.maxVoices) return false;
  if (int(voices_.size()) >= kMaxVoices) {
    if (!lim.steals) return false;
    auto oldest = std::min_element(voices_.begin(), voices_.end(),
                                   [](const Voice& a, const Voice& b) { return a.startedAt < b.startedAt; });
    voices_.erase(oldest);
  }
  // Many copies of one sound at once get quieter each, so a crowd sums to a texture, not a roar.
  float crowd = 1.0f / (1.0f + 0.35f * float(same));
  jitterSeed_ = jitterSeed_ * 1664525u + 1013904223u;
  // The top 24 bits of the seed map to -1..1, so a jitter of 0.08 gives a factor between 0.92 and
  // 1.08.
  float detune = 1.0f + lim.pitchJitter * (float(jitterSeed_ >> 8) / float(1u << 24) * 2.0f - 1.0f);
  voices_.push_back({id, 0.0, std::clamp(pitch * detune, 0.25f, 4.0f), std::clamp(volume, 0.0f, 1.0f) * crowd, clock_});
  lastPlay_[k] = clock_;
  everPlayed_[k] = true;
  return true;
}

void Mixer::Mix(float* out, int frames) {
  std::fill(out, out + frames, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  // Returns before the clock moves, so minimum gaps do not run out during a pause.
  if (paused_) return;
  clock_ += uint64_t(frames);
  for (Voice& v : voices_) {
    const std::vector<float>& s = sounds_[size_t(v.id)];
    for (int i = 0; i < frames; ++i) {
      size_t p = size_t(v.position);
      // Interpolation needs the sample after p. Parking the position at the end lets the sweep
      // below remove the voice.
      if (p + 1 >= s.size()) { v.position = double(s.size()); break; }
      float frac = float(v.position - double(p));
      out[i] += (s[p] + (s[p + 1] - s[p]) * frac) * v.gain;
      v.position += v.step;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.position + 1 >= double(sounds_[size_t(v.id)].size()); }),
                voices_.end());
  // Muting acts only on the sum, so voices keep advancing and end on time.
  const float master = muted_ ? 0.0f : volume_;
  // Soft limiter: transparent for quiet sums, never past full scale.
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i] * master);
}

void Mixer::SetPaused(bool p) {
  std::lock_guard<std::mutex> lock(mutex_);
  paused_ = p;
}
void Mixer::SetMuted(bool m) {
  std::lock_guard<std::mutex> lock(mutex_);
  muted_ = m;
}
void Mixer::SetVolume(float v) {
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = std::clamp(v, 0.0f, 1.0f);
}
bool Mixer::Paused() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return paused_;
}
int Mixer::ActiveVoices() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return int(voices_.size());
}

}  // namespace plk::audio
