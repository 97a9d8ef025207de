/*
 * Holds the clock, pauses the sound and tells AppFocus while a full-screen ad shows, acting only
 * when the state given to Follow changes; Reset drops the cover without needing a scene.
 */
#include "platform/sdk/AdCover.h"

#include "platform/App.h"
#include "platform/AppFocus.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace plk {

void AdCover::Follow(bool adShowing, Scene& scene) {
  if (adShowing == covering_) return;
  if (adShowing) {
    Log::Message("Full-screen ad covers the game: clock held, sound paused");
    Time::SetHeld(true);
    // Remembers whether the pause is ours, so sound that was already paused stays paused after the
    // ad.
    pausedAudio_ = !App::audioPaused();
    if (pausedAudio_) App::SetAudioPaused(true);
    AppFocus::Cover(scene, true);  // the game counts its play time up to here
    covering_ = true;
    return;
  }
  covering_ = false;
  Log::Message("Full-screen ad closed: the game runs again");
  Time::SetHeld(false);
  if (pausedAudio_ && App::audioPaused()) App::SetAudioPaused(false);
  pausedAudio_ = false;
  AppFocus::Cover(scene, false);
}

void AdCover::Reset() {
  if (covering_) Time::SetHeld(false);
  if (pausedAudio_) App::SetAudioPaused(false);
  covering_ = pausedAudio_ = false;
  AppFocus::Reset();
}

}  // namespace plk
