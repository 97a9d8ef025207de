/*
 * Renders sounds and mixes into plain sample buffers and checks their level, length and number of
 * voices, so no sound hardware is needed. A mixer's time moves only when samples are pulled from
 * it: plays made without a mix in between fall in the same instant, and MixFor is how the tests
 * let time pass. Peak then measures what came out.
 */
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
