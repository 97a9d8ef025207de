#pragma once
#include <array>
#include <cstdint>

namespace plk::audio {

// The game's three music loops, synthesised as they play (no sample files).
enum class MusicId { None, Menu, Play, Boss, kCount };
const char* MusicName(MusicId id);

// One loop, from its first beat: a soft pad spread across the stereo field, a bass, an arpeggio
// bouncing left and right and, in play, light drums. Never silent while it plays (the pad holds).
class MusicTrack {
 public:
  MusicTrack(MusicId id, int sampleRate);
  // Adds `frames` interleaved stereo samples times `gain` (0..1 as the track fades in or out).
  void Render(float* stereo, int frames, float gainFrom, float gainTo);
  MusicId id() const { return id_; }

  struct Style {
    float bpm;
    int root;              // MIDI note of the key's tonic
    bool minor;
    std::array<int, 4> chords;  // scale degrees (0-based) of the four bars' chords
    bool drums;
    bool drivingBass;      // eighths instead of a note a beat
    int arpPerBeat;        // 2 (eighths) or 4 (sixteenths)
  };
  static Style StyleFor(MusicId id);

 private:
  void Sample(double beat, float& left, float& right);
  float Pitch(int degree, int octave) const;  // Hz of a scale degree of the key
  MusicId id_;
  Style style_;
  int rate_;
  uint64_t frame_ = 0;           // samples played since the loop began
  std::array<float, 6> padPhase_{};
  uint32_t noise_ = 0x1234567u;
  float hatLow_ = 0;
};

}  // namespace plk::audio
