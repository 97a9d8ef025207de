#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/audio/Music.h"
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
  // `pan` from -1 (left) to 1 (right); PanAt gives it for a place in the world.
  static bool Play(std::string_view name, float volume = 1, float pitch = 1, float pan = 0);
  static bool Play(audio::SoundId id, float volume = 1, float pitch = 1, float pan = 0);
  // Where the main camera shows `world`, left to right, as a pan; 0 without a camera.
  static float PanAt(const Vec3& world);
  static constexpr float kPanWidth = 0.7f;  // the screen's edges pan this far, never hard to one side
  // Crossfades the music to a loop (None: silence); the loop asked for last.
  static void SetMusic(audio::MusicId id);
  static audio::MusicId music();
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
