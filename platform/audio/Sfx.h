#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/SoundBank.h"

namespace plk {

// The game's sound effects by name: "ballClick", "gateSplit", "score", "coin", "chest", "key",
// "win", "fail", "button", "rouletteTick", "whoosh", "sparkle". Plays through the SDL device when
// one is open, and otherwise through a silent stand-in that applies the same limits and still
// records what played.
class Sfx {
 public:
  // Opens the output (SDL's dummy driver when the machine has none); headless opens the silent one.
  // Hooks App::AudioPauseHook so App::SetAudioPaused pauses and resumes everything.
  static void Open(bool headless);
  static void Close();

  // False when the name is unknown (one log line) or a voice limit dropped the play.
  static bool Play(std::string_view name, float volume = 1, float pitch = 1);
  static bool Play(audio::SoundId id, float volume = 1, float pitch = 1);
  // A pitch on a five-note scale about the sound's own: steps walk -5, -3, 0, +2, +4 semitones and
  // wrap, so a run of repeats (balls scoring one after another) makes a chime rather than a drone.
  static float ScalePitch(int step);
  static void SetMuted(bool muted);
  static void SetVolume(float volume);  // 0..1
  static bool paused();
  static bool muted();

  struct PlayRecord {
    std::string name;
    double time;     // game seconds (Time::time) when it was asked for
    bool accepted;   // not dropped by a limit
  };
  // The last plays, oldest first (at most kHistory), for tests and the scenario dump.
  static const std::vector<PlayRecord>& History();
  static constexpr size_t kHistory = 32;
  static void ResetHistory();
};

}  // namespace plk
