#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"

using namespace plk::audio;

namespace {

// Largest absolute sample, or 0 for an empty buffer.
float Peak(const std::vector<float>& s) {
  float m = 0;
  for (float v : s) m = std::max(m, std::fabs(v));
  return m;
}

// Advances the mixer by pulling seconds * rate samples: 0.05 s at 48000 Hz is 2400. Any fraction
// of a sample is dropped.
std::vector<float> MixFor(Mixer& m, float seconds) {
  std::vector<float> out(size_t(seconds * float(m.SampleRate())));
  m.Mix(out.data(), int(out.size()));
  return out;
}

}  // namespace

TEST(SoundBank, EverySoundIsShortAudibleAndEndsQuietly) {
  for (int i = 0; i < kSoundCount; ++i) {
    SoundId id = SoundId(i);
    SCOPED_TRACE(SoundName(id));
    std::vector<float> s = Synthesise(id, 48000);
    ASSERT_FALSE(s.empty());
    EXPECT_LT(s.size(), 48000u * 3 / 2) << "effects stay under 1.5 s";
    EXPECT_GT(Peak(s), 0.3f);
    EXPECT_LE(Peak(s), 0.85f);
    EXPECT_LT(std::fabs(s.back()), 1e-3f) << "no click when the voice ends";
  }
}

TEST(Mixer, RateAndVoiceLimitsKeepACrowdInCheck) {
  Mixer m(48000);
  // A hundred balls clicking in the same instant make one voice.
  int accepted = 0;
  // Play's bool result adds 0 or 1. No samples are pulled inside the loop, so the minimum gap
  // cannot pass.
  for (int i = 0; i < 100; ++i) accepted += m.Play(SoundId::BallClick);
  EXPECT_EQ(accepted, 1);
  // One click per minimum gap gets through, up to the per-sound voice cap.
  for (int i = 0; i < 40; ++i) {
    MixFor(m, 0.004f);
    m.Play(SoundId::BallClick);
    m.Play(SoundId::Score);
    m.Play(SoundId::GateSplit);
    m.Play(SoundId::Coin);
    EXPECT_LE(m.ActiveVoices(), Mixer::kMaxVoices);
  }
  EXPECT_GE(m.ActiveVoices(), 2);
  // The sum of everything never leaves full scale.
  for (int i = 0; i < 200; ++i) {
    m.Play(SoundId(i % kSoundCount));
    EXPECT_LE(Peak(MixFor(m, 0.01f)), 1.0f);
  }
  // Once everything has rung out nothing is left playing.
  MixFor(m, 2.0f);
  // Nothing here was slowed down and each sound lasts under 1.5 s, so two seconds outlast every
  // voice.
  EXPECT_EQ(m.ActiveVoices(), 0);
}

TEST(Mixer, EverySoundKeepsItsMinimumGapAndVoiceCap) {
  for (int i = 0; i < kSoundCount; ++i) {
    const SoundId id = SoundId(i);
    SCOPED_TRACE(SoundName(id));
    const Mixer::Limit lim = Mixer::LimitFor(id);
    // A new mixer for each sound, so voices and gaps of the one before cannot cause a refusal.
    Mixer m(48000);
    ASSERT_TRUE(m.Play(id, 1, 0.25f));  // slowed down, so the voices last
    EXPECT_FALSE(m.Play(id)) << "inside the minimum gap";
    // Three times as many tries as the cap allows, so it is put under pressure unless voices end
    // on the way.
    for (int k = 0; k < 3 * lim.maxVoices; ++k) {
      MixFor(m, lim.minGapSeconds + 0.002f);
      if (!m.Play(id, 1, 0.25f)) {
        EXPECT_EQ(m.ActiveVoices(), lim.maxVoices) << "past the gap only the cap refuses";
      }
      EXPECT_LE(m.ActiveVoices(), lim.maxVoices);
    }
  }
}

TEST(Mixer, PauseHoldsVoicesAndMuteSilences) {
  Mixer m(48000);
  ASSERT_TRUE(m.Play(SoundId::Win));
  MixFor(m, 0.05f);
  m.SetPaused(true);
  // Two seconds is longer than the whole sound, so a voice that kept advancing in silence would be
  // gone by the next check.
  EXPECT_EQ(Peak(MixFor(m, 2.0f)), 0.0f);
  EXPECT_EQ(m.ActiveVoices(), 1) << "a paused voice waits";
  m.SetPaused(false);
  EXPECT_GT(Peak(MixFor(m, 0.1f)), 0.05f);
  m.SetMuted(true);
  EXPECT_EQ(Peak(MixFor(m, 0.1f)), 0.0f);
  m.SetMuted(false);
  m.SetVolume(0.25f);
  float quiet = Peak(MixFor(m, 0.1f));
  EXPECT_GT(quiet, 0.0f);
  EXPECT_LT(quiet, 0.3f);
}

TEST(Mixer, ImportantSoundsTakeAVoiceFromAFullMix) {
  Mixer m(48000);
  // Fill every voice: slowed-down sounds last longer, plays spaced past every minimum gap.
  for (int i = 0; i < 60 && m.ActiveVoices() < Mixer::kMaxVoices; ++i) {
    MixFor(m, 0.06f);
    for (int k = 0; k < kSoundCount; ++k)
      if (SoundId(k) != SoundId::Button) m.Play(SoundId(k), 1, 0.25f);
  }
  ASSERT_EQ(m.ActiveVoices(), Mixer::kMaxVoices);
  EXPECT_TRUE(m.Play(SoundId::Button)) << "a button press is always heard";
  EXPECT_LE(m.ActiveVoices(), Mixer::kMaxVoices);
}

TEST(AudioDevice, OpensEvenWithoutSoundHardware) {
  auto dev = AudioDevice::Open();
  ASSERT_NE(dev, nullptr);
  EXPECT_TRUE(dev->Play(SoundId::Button));
  dev->PauseAll(true);
  EXPECT_TRUE(dev->GetMixer().Paused());
  dev->PauseAll(false);
  EXPECT_FALSE(dev->GetMixer().Paused());
}

namespace {

std::vector<float> StereoFor(Mixer& m, float seconds) {
  std::vector<float> out(2 * size_t(seconds * float(m.SampleRate())));
  m.MixStereo(out.data(), int(out.size() / 2));
  return out;
}

// Root mean square of one channel (0 left, 1 right) over [from, to) seconds.
float Rms(const std::vector<float>& stereo, int channel, int rate, float from = 0, float to = 1e9f) {
  const size_t a = 2 * size_t(from * float(rate)), b = std::min(stereo.size(), 2 * size_t(to * float(rate)));
  double sum = 0;
  size_t n = 0;
  for (size_t i = a + size_t(channel); i < b; i += 2, ++n) sum += double(stereo[i]) * stereo[i];
  return n ? float(std::sqrt(sum / double(n))) : 0;
}

}  // namespace

// Each loop sounds on both sides, never drops to digital silence for a stretch, and is not the same
// on the two channels; a switch crossfades instead of cutting.
TEST(Mixer, MusicLoopsAreStereoNeverSilentAndCrossfade) {
  for (MusicId id : {MusicId::Menu, MusicId::Play, MusicId::Boss}) {
    SCOPED_TRACE(MusicName(id));
    Mixer m(24000);
    m.SetMusic(id);
    const std::vector<float> s = StereoFor(m, 8);
    float longestQuiet = 0, run = 0, side = 0;
    for (size_t i = 0; i < s.size(); i += 2) {
      run = std::fabs(s[i]) < 1.0f / 32768 && std::fabs(s[i + 1]) < 1.0f / 32768 ? run + 1 : 0;
      longestQuiet = std::max(longestQuiet, run);
      side = std::max(side, std::fabs(s[i] - s[i + 1]));
    }
    EXPECT_LT(longestQuiet / 24000, 0.05f) << "music holds a sound all the time";
    EXPECT_GT(Rms(s, 0, 24000, 2), 0.02f);
    EXPECT_GT(side, 0.01f) << "left and right differ";
    EXPECT_LE(Peak(s), Mixer::kCeiling);
  }
  Mixer m(24000);
  m.SetMusic(MusicId::Menu);
  StereoFor(m, 2);
  m.SetMusic(MusicId::Boss);
  EXPECT_EQ(m.Music(), MusicId::Boss);
  const std::vector<float> fade = StereoFor(m, 2);
  EXPECT_GT(Rms(fade, 0, 24000, 0, 0.1f), 0.01f) << "the menu loop fades out, no gap at the switch";
  m.SetMusic(MusicId::None);
  const std::vector<float> out = StereoFor(m, Mixer::kMusicFadeSeconds + 0.5f);
  EXPECT_FLOAT_EQ(Rms(out, 0, 24000, Mixer::kMusicFadeSeconds + 0.1f), 0) << "None fades to silence";
}

// A sound panned to one side is louder there, and a centred one keeps the loudness of an unpanned
// mono sound; mute and pause silence the music with the effects.
TEST(Mixer, PanPlacesASoundAndMuteAndPauseSilenceTheMusic) {
  struct Case { float pan; bool louderLeft; };
  for (const Case c : {Case{-1, true}, Case{1, false}}) {
    SCOPED_TRACE(c.pan);
    Mixer m(24000);
    ASSERT_TRUE(m.Play(SoundId::Coin, 1, 1, c.pan));
    const std::vector<float> s = StereoFor(m, 0.3f);
    const float l = Rms(s, 0, 24000), r = Rms(s, 1, 24000);
    EXPECT_GT(c.louderLeft ? l : r, 2.5f * (c.louderLeft ? r : l));
  }
  Mixer centred(24000);
  centred.Play(SoundId::Coin, 1, 1, 0);
  const std::vector<float> s = StereoFor(centred, 0.3f);
  EXPECT_NEAR(Rms(s, 0, 24000), Rms(s, 1, 24000), 1e-6f);

  Mixer m(24000);
  m.SetMusic(MusicId::Play);
  m.SetMuted(true);
  EXPECT_EQ(Peak(StereoFor(m, 1)), 0);
  m.SetMuted(false);
  m.SetPaused(true);
  EXPECT_EQ(Peak(StereoFor(m, 1)), 0);
  m.SetPaused(false);
  EXPECT_GT(Peak(StereoFor(m, 1)), 0);
}

// The headless game's silent output moves its mixer on without synthesising a sample; its
// voices must end on the same samples, so that it lets through exactly the plays a mixer that
// mixes does, pitches, pauses and the music's fades included.
TEST(Mixer, AdvancingWithoutSamplesLetsThroughWhatMixingDoes) {
  Mixer mixed(24000), advanced(24000);
  for (Mixer* m : {&mixed, &advanced}) {
    m->SetMusicRendered(false);
    m->SetMusic(MusicId::Play);
  }
  std::vector<float> out;
  uint32_t seed = 7;
  auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
  int differ = 0, accepted = 0;
  for (int i = 0; i < 3000; ++i) {
    const int frames = int(next() % 900);  // 0 to 37 ms between requests
    out.resize(size_t(frames));
    mixed.Mix(out.data(), frames);
    advanced.Advance(frames);
    const SoundId id = SoundId(next() % kSoundCount);
    const float pitch = 0.5f + float(next() % 1000) / 500.0f;
    const bool a = mixed.Play(id, 1, pitch), b = advanced.Play(id, 1, pitch);
    differ += a != b;
    accepted += a;
    if (i == 1000 || i == 2000) {
      for (Mixer* m : {&mixed, &advanced}) m->SetPaused(i == 1000);
      for (Mixer* m : {&mixed, &advanced}) m->SetMusic(i == 1000 ? MusicId::Boss : MusicId::None);
    }
    ASSERT_EQ(mixed.ActiveVoices(), advanced.ActiveVoices()) << "request " << i;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(accepted, 300) << "the run exercises the limits, not only refusals";
  EXPECT_EQ(mixed.Music(), advanced.Music());
}
