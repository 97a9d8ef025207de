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

bool Mixer::Play(SoundId id, float volume, float pitch, float pan) {
  if (id == SoundId::kCount || volume <= 0) return false;
  const size_t k = size_t(id);
  const Limit lim = LimitFor(id);
  std::lock_guard<std::mutex> lock(mutex_);
  if (everPlayed_[k] && double(clock_ - lastPlay_[k]) < double(lim.minGapSeconds) * rate_) return false;
  int same = 0;
  for (const Voice& v : voices_) same += v.id == id;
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
  float detune = 1.0f + lim.pitchJitter * (float(jitterSeed_ >> 8) / float(1u << 24) * 2.0f - 1.0f);
  const float gain = std::clamp(volume, 0.0f, 1.0f) * crowd;
  // Equal-power pan: a sound in the middle takes 0.71 of its gain on each side.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * 0.25f * 3.14159265f;
  voices_.push_back({id, 0.0, std::clamp(pitch * detune, 0.25f, 4.0f), gain * std::cos(angle) * 1.41421356f,
                     gain * std::sin(angle) * 1.41421356f, clock_});
  lastPlay_[k] = clock_;
  everPlayed_[k] = true;
  return true;
}

void Mixer::MixStereo(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  if (paused_) return;
  clock_ += uint64_t(frames);
  for (Voice& v : voices_) {
    const std::vector<float>& s = sounds_[size_t(v.id)];
    for (int i = 0; i < frames; ++i) {
      size_t p = size_t(v.position);
      if (p + 1 >= s.size()) { v.position = double(s.size()); break; }
      float frac = float(v.position - double(p));
      const float x = s[p] + (s[p + 1] - s[p]) * frac;
      out[2 * i] += x * v.gainL;
      out[2 * i + 1] += x * v.gainR;
      v.position += v.step;
    }
  }
  AdvanceVoices(0);
  MixMusic(out, frames);
  const float master = muted_ ? 0.0f : volume_;
  // Soft limiter: transparent for quiet sums, never past the ceiling.
  for (int i = 0; i < 2 * frames; ++i) out[i] = kCeiling * std::tanh(out[i] * master / kCeiling);
}

// Steps the voices over `frames` output samples as MixStereo does, position by position, so that
// each ends on the same sample; then drops the ended ones.
void Mixer::AdvanceVoices(int frames) {
  for (Voice& v : voices_) {
    const size_t size = sounds_[size_t(v.id)].size();
    // A voice that cannot reach its end in these frames moves on in one sum. It is the same sum to
    // the bit: its place is a whole number of steps from 0, and with a step of at least 1/256 and
    // a sound under 2^20 samples every partial sum is exact in a double.
    if (frames > 0 && v.step >= 1.0f / 256 && size < (size_t(1) << 20) &&
        v.position + double(frames - 1) * double(v.step) + 1 < double(size)) {
      v.position += double(frames) * double(v.step);
      continue;
    }
    for (int i = 0; i < frames; ++i) {
      if (size_t(v.position) + 1 >= size) {
        v.position = double(size);
        break;
      }
      v.position += v.step;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [&](const Voice& v) { return v.position + 1 >= double(sounds_[size_t(v.id)].size()); }),
                voices_.end());
}

void Mixer::Advance(int frames) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!renderMusic_) {
      if (paused_) return;
      clock_ += uint64_t(frames);
      AdvanceVoices(frames);
      MixMusic(nullptr, frames);
      return;
    }
  }
  // A rendered loop keeps its own phase: it has to be synthesised to move on.
  advanceScratch_.resize(size_t(2 * frames));
  MixStereo(advanceScratch_.data(), frames);
}

// In short blocks, so a fade takes its time whatever the size of the caller's buffer.
void Mixer::MixMusic(float* out, int frames) {
  constexpr int kBlock = 256;
  for (int at = 0; at < frames; at += kBlock) {
    const int n = std::min(kBlock, frames - at);
    const float step = float(n) / (kMusicFadeSeconds * float(rate_));
    float* block = out ? out + 2 * at : nullptr;
    if (music_) {
      const float to = std::min(1.0f, musicIn_ + step);
      if (renderMusic_) music_->Render(block, n, musicIn_ * kMusicGain, to * kMusicGain);
      musicIn_ = to;
    }
    if (fadingOut_) {
      const float to = std::max(0.0f, musicOut_ - step);
      if (renderMusic_) fadingOut_->Render(block, n, musicOut_ * kMusicGain, to * kMusicGain);
      musicOut_ = to;
      if (to <= 0) fadingOut_.reset();
    }
  }
}

void Mixer::Mix(float* out, int frames) {
  mono_.resize(size_t(2 * frames));
  MixStereo(mono_.data(), frames);
  for (int i = 0; i < frames; ++i) out[i] = 0.5f * (mono_[size_t(2 * i)] + mono_[size_t(2 * i + 1)]);
}

void Mixer::SetMusic(MusicId id) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (id == musicId_) return;
  musicId_ = id;
  // The loop going out fades from where it is; one already fading out is dropped.
  fadingOut_ = std::move(music_);
  musicOut_ = musicIn_;
  musicIn_ = 0;
  if (id != MusicId::None && id != MusicId::kCount) music_ = std::make_unique<MusicTrack>(id, rate_);
}

MusicId Mixer::Music() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return musicId_;
}

void Mixer::SetMusicRendered(bool on) {
  std::lock_guard<std::mutex> lock(mutex_);
  renderMusic_ = on;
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
