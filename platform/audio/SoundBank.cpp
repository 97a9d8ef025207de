#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plk::audio {
namespace {

constexpr float kTau = 6.28318530718f;

// Builds one effect: partials and noise added onto a buffer, then normalised.
class Voice {
 public:
  Voice(int rate, float seconds) : rate_(rate), buf_(size_t(float(rate) * seconds), 0.0f) {}

  // A sine partial from `start` seconds, sliding from f0 to f1 Hz over `length` seconds (or the
  // whole buffer), decaying with time constant `tau`.
  void Tone(float start, float f0, float f1, float amp, float tau, float attack = 0.002f, float length = 10) {
    float phase = 0;
    size_t s0 = size_t(start * float(rate_));
    float slideT = std::min(length, float(buf_.size()) / float(rate_));
    for (size_t i = s0; i < buf_.size(); ++i) {
      float t = float(i - s0) / float(rate_);
      if (t > length) break;
      float f = f0 + (f1 - f0) * std::min(t / slideT, 1.0f);
      phase += kTau * f / float(rate_);
      float env = std::min(t / attack, 1.0f) * std::exp(-t / tau);
      buf_[i] += amp * env * std::sin(phase);
    }
  }
  // A soft triangle-like tone (odd harmonics falling fast) for melodic stingers.
  void Note(float start, float freq, float amp, float tau, float length) {
    Tone(start, freq, freq, amp, tau, 0.004f, length);
    Tone(start, freq * 3, freq * 3, amp / 9, tau * 0.6f, 0.004f, length);
    Tone(start, freq * 2, freq * 2, amp / 6, tau * 0.5f, 0.004f, length);
  }
  // Low-passed noise decaying with `tau`, faded in over `attack` seconds (0: at once).
  void Noise(float start, float amp, float tau, float lowpass, float attack = 0) {
    uint32_t s = 22222;
    float y = 0;
    size_t s0 = size_t(start * float(rate_));
    float a = 1 - std::exp(-kTau * lowpass / float(rate_));
    for (size_t i = s0; i < buf_.size(); ++i) {
      float t = float(i - s0) / float(rate_);
      s = s * 1664525u + 1013904223u;
      float n = float(int32_t(s)) / 2147483648.0f;
      y += a * (n - y);
      const float in = attack > 0 ? std::min(t / attack, 1.0f) : 1.0f;
      buf_[i] += amp * in * std::exp(-t / tau) * y;
    }
  }
  std::vector<float> Finish(float peak) {
    float m = 0;
    for (float v : buf_) m = std::max(m, std::fabs(v));
    // A short fade at the end so nothing clicks when the voice stops.
    size_t fade = std::min(buf_.size(), size_t(rate_ / 200));
    for (size_t i = 0; i < fade; ++i) buf_[buf_.size() - 1 - i] *= float(i) / float(fade);
    if (m > 0)
      for (float& v : buf_) v *= peak / m;
    return std::move(buf_);
  }

 private:
  int rate_;
  std::vector<float> buf_;
};

}  // namespace

const char* SoundName(SoundId id) {
  static const char* const names[] = {"ballClick", "gateSplit",    "score",  "coin",
                                      "chest",     "key",          "win",    "fail",
                                      "button",    "rouletteTick", "whoosh", "sparkle"};
  int i = int(id);
  return i >= 0 && i < kSoundCount ? names[i] : "?";
}

std::vector<float> Synthesise(SoundId id, int rate) {
  switch (id) {
    case SoundId::BallClick: {  // a small glassy tick
      Voice v(rate, 0.05f);
      v.Tone(0, 2600, 2400, 1, 0.008f);
      v.Tone(0, 4100, 4000, 0.45f, 0.005f);
      v.Noise(0, 0.25f, 0.002f, 6000);
      return v.Finish(0.55f);
    }
    case SoundId::GateSplit: {  // a bright upward blip
      Voice v(rate, 0.16f);
      v.Tone(0, 700, 1500, 1, 0.05f, 0.003f, 0.09f);
      v.Tone(0, 1400, 3000, 0.3f, 0.04f, 0.003f, 0.09f);
      return v.Finish(0.6f);
    }
    case SoundId::Score: {  // a bell-like pling
      Voice v(rate, 0.3f);
      v.Tone(0, 1318.5f, 1318.5f, 1, 0.08f);
      v.Tone(0, 1975.5f, 1975.5f, 0.5f, 0.06f);
      v.Tone(0, 3951, 3951, 0.15f, 0.03f);
      return v.Finish(0.6f);
    }
    case SoundId::Coin: {  // two quick rising notes
      Voice v(rate, 0.38f);
      v.Note(0, 987.8f, 1, 0.05f, 0.07f);
      v.Note(0.07f, 1318.5f, 1, 0.12f, 0.3f);
      return v.Finish(0.65f);
    }
    case SoundId::Chest: {  // a thump as the lid opens, then a sparkle
      Voice v(rate, 0.9f);
      v.Tone(0, 160, 60, 1, 0.09f, 0.002f, 0.12f);
      v.Noise(0, 0.5f, 0.04f, 900);
      const float notes[] = {1046.5f, 1318.5f, 1568, 2093};
      for (int i = 0; i < 4; ++i) v.Note(0.12f + 0.07f * float(i), notes[i], 0.55f, 0.2f, 0.5f);
      return v.Finish(0.75f);
    }
    case SoundId::Key: {  // a metallic jingle, two hits
      Voice v(rate, 0.5f);
      for (float t : {0.0f, 0.07f}) {
        v.Tone(t, 2480, 2480, 0.8f, 0.12f);
        v.Tone(t, 3710, 3710, 0.5f, 0.09f);
        v.Tone(t, 5150, 5150, 0.35f, 0.06f);
        v.Noise(t, 0.15f, 0.01f, 8000);
      }
      return v.Finish(0.6f);
    }
    case SoundId::Win: {  // a major arpeggio resolving on a chord
      Voice v(rate, 1.3f);
      const float notes[] = {523.3f, 659.3f, 784, 1046.5f};
      for (int i = 0; i < 4; ++i) v.Note(0.1f * float(i), notes[i], 0.8f, 0.18f, 0.4f);
      for (float f : notes) v.Note(0.42f, f, 0.45f, 0.45f, 0.85f);
      return v.Finish(0.8f);
    }
    case SoundId::Fail: {  // a falling "wah-wah"
      Voice v(rate, 0.95f);
      v.Tone(0, 392, 370, 0.9f, 0.25f, 0.01f, 0.25f);
      v.Tone(0.26f, 349, 330, 0.9f, 0.25f, 0.01f, 0.25f);
      v.Tone(0.52f, 311, 233, 1, 0.3f, 0.01f, 0.4f);
      return v.Finish(0.7f);
    }
    case SoundId::Button: {  // a soft pop
      Voice v(rate, 0.08f);
      v.Tone(0, 950, 520, 1, 0.022f, 0.001f, 0.05f);
      v.Noise(0, 0.15f, 0.003f, 3000);
      return v.Finish(0.6f);
    }
    case SoundId::RouletteTick: {  // a woody tick
      Voice v(rate, 0.04f);
      v.Tone(0, 1750, 1650, 1, 0.006f, 0.0005f);
      v.Noise(0, 0.4f, 0.003f, 4000);
      return v.Finish(0.55f);
    }
    case SoundId::Whoosh: {  // a soft airy swell as a card slides in, ending on a light pop
      Voice v(rate, 0.3f);
      v.Noise(0, 0.6f, 0.08f, 1400, 0.1f);
      v.Tone(0, 300, 900, 0.35f, 0.08f, 0.04f, 0.16f);
      v.Tone(0.15f, 1200, 700, 0.4f, 0.025f, 0.001f, 0.06f);
      return v.Finish(0.5f);
    }
    case SoundId::Sparkle: {  // high glassy twinkles falling over each other
      Voice v(rate, 0.6f);
      const float notes[] = {2637, 3136, 3520, 4186, 3136};
      for (int i = 0; i < 5; ++i) v.Tone(0.045f * float(i), notes[i], notes[i], 0.6f, 0.08f, 0.001f);
      v.Noise(0, 0.08f, 0.05f, 9000);
      return v.Finish(0.5f);
    }
    case SoundId::kCount: break;
  }
  return {};
}

}  // namespace plk::audio
