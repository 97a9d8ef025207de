#include "platform/audio/Music.h"

#include <algorithm>
#include <cmath>

namespace plk::audio {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinor[7] = {0, 2, 3, 5, 7, 8, 10};

float Midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A note of `length` seconds heard `t` seconds in: a 3 ms attack, a decay, a 6 ms release, so no
// step between notes clicks.
float Envelope(float t, float length, float decay) {
  if (t < 0 || t >= length) return 0;
  return std::min(t / 0.003f, 1.0f) * std::exp(-t / decay) * std::min((length - t) / 0.006f, 1.0f);
}

}  // namespace

const char* MusicName(MusicId id) {
  switch (id) {
    case MusicId::None: return "none";
    case MusicId::Menu: return "menu";
    case MusicId::Play: return "play";
    case MusicId::Boss: return "boss";
    case MusicId::kCount: break;
  }
  return "?";
}

MusicTrack::Style MusicTrack::StyleFor(MusicId id) {
  switch (id) {
    case MusicId::Menu: return {92, 60, false, {0, 5, 3, 4}, false, false, 2};   // C: I vi IV V, easy
    case MusicId::Play: return {116, 62, false, {0, 4, 5, 3}, true, false, 4};   // D: I V vi IV, bouncy
    case MusicId::Boss: return {132, 57, true, {0, 5, 2, 6}, true, true, 4};     // A minor: i VI III VII
    default: return {100, 60, false, {0, 0, 0, 0}, false, false, 2};
  }
}

MusicTrack::MusicTrack(MusicId id, int sampleRate) : id_(id), style_(StyleFor(id)), rate_(sampleRate) {}

float MusicTrack::Pitch(int degree, int octave) const {
  const int* scale = style_.minor ? kMinor : kMajor;
  const int d = ((degree % 7) + 7) % 7;
  const int up = (degree - d) / 7 + octave;
  return Midi(float(style_.root + scale[d] + 12 * up));
}

void MusicTrack::Sample(double beat, float& left, float& right) {
  const float spb = 60.0f / style_.bpm;  // seconds a beat
  const int bar = int(beat / 4) % 4;
  const int chord = style_.chords[size_t(bar)];
  const float dt = 1.0f / float(rate_);

  // Pad: the chord's three notes, each a pair detuned apart and set one left, one right.
  float padL = 0, padR = 0;
  const double inBar = std::fmod(beat, 4.0) / 4.0;
  const float swell = 0.75f + 0.25f * std::sin(kTau * float(inBar) - 1.2f);
  for (int n = 0; n < 3; ++n) {
    const float f = Pitch(chord + 2 * n, -1);
    float& pl = padPhase_[size_t(2 * n)];
    float& pr = padPhase_[size_t(2 * n + 1)];
    pl = std::fmod(pl + kTau * f * 0.997f * dt, kTau);
    pr = std::fmod(pr + kTau * f * 1.003f * dt, kTau);
    padL += std::sin(pl) + 0.18f * std::sin(2 * pl);
    padR += std::sin(pr) + 0.18f * std::sin(2 * pr);
  }
  const float padGain = 0.045f * swell;
  left += padL * padGain;
  right += padR * padGain;

  // Bass: the chord's root two octaves down, on the beat or in eighths.
  const double bassStep = style_.drivingBass ? 0.5 : 1.0;
  const float bassT = float(std::fmod(beat, bassStep)) * spb;
  const float bassLen = float(bassStep) * spb;
  const float fb = Pitch(chord, -2);
  const float bassPhase = kTau * fb * bassT;
  const float bass = Envelope(bassT, bassLen, 0.25f) * (std::sin(bassPhase) + 0.3f * std::sin(2 * bassPhase));
  left += 0.13f * bass;
  right += 0.13f * bass;

  // Arpeggio: the chord's notes climbing an octave, alternating sides.
  const double step = beat * style_.arpPerBeat;
  const int idx = int(step);
  const float arpT = float(step - idx) * spb / float(style_.arpPerBeat);
  const float arpLen = spb / float(style_.arpPerBeat);
  static constexpr int kClimb[8] = {0, 2, 4, 7, 9, 7, 4, 2};
  const float fa = Pitch(chord + kClimb[idx % 8], 1);
  const float a = Envelope(arpT, arpLen, 0.09f) * (std::sin(kTau * fa * arpT) + 0.2f * std::sin(kTau * 2 * fa * arpT));
  const float side = (idx % 2) ? 0.3f : 0.7f;  // share on the right
  left += 0.05f * a * std::sqrt(1 - side);
  right += 0.05f * a * std::sqrt(side);

  if (!style_.drums) return;
  // Kick on every beat (every other on the play loop), falling from 120 to 45 Hz.
  const double kickStep = style_.drivingBass ? 1.0 : 2.0;
  const float kt = float(std::fmod(beat, kickStep)) * spb;
  const float kickPhase = kTau * (45.0f * kt + 75.0f * 0.035f * (1 - std::exp(-kt / 0.035f)));
  const float kick = 0.2f * Envelope(kt, float(kickStep) * spb, 0.13f) * std::sin(kickPhase);
  left += kick;
  right += kick;
  // Hat on the off-beats, a little right of centre: high-passed noise.
  noise_ = noise_ * 1664525u + 1013904223u;
  const float white = float(int32_t(noise_)) / 2147483648.0f;
  hatLow_ += 0.3f * (white - hatLow_);
  const float ht = float(std::fmod(beat + 0.5, 1.0)) * spb;
  const float hat = 0.035f * Envelope(ht, spb, 0.025f) * (white - hatLow_);
  left += 0.8f * hat;
  right += 1.2f * hat;
}

void MusicTrack::Render(float* stereo, int frames, float gainFrom, float gainTo) {
  const double beatsPerFrame = double(style_.bpm) / 60.0 / double(rate_);
  for (int i = 0; i < frames; ++i) {
    float l = 0, r = 0;
    Sample(double(frame_) * beatsPerFrame, l, r);
    ++frame_;
    const float g = gainFrom + (gainTo - gainFrom) * (float(i) / float(std::max(frames, 1)));
    stereo[2 * i] += l * g;
    stereo[2 * i + 1] += r * g;
  }
}

}  // namespace plk::audio
