#pragma once
#include "platform/Json.h"

// The bot's other half: it answers every screen and popup the way a player moving on through a
// long session would, pressing the shown buttons through the pointer like a finger. It leaves
// the stage in play to AutoPlayer. Each visit to a popup picks its way from a short list of
// preferences that changes from visit to visit (one more ball on every second out-of-balls
// popup, a retry on the others; triple coins on every third level-complete screen; the chest
// room's keys, one "+3 KEYS" ad, then on), so that a run covers every branch.
class AutoScreens {
 public:
  // Half a second of a button shown before it is pressed: popups finish popping in.
  static constexpr int kDwellFrames = 30;
  // A second-choice button waits this long into the visit for the first choice to show.
  static constexpr double kPatienceSeconds = 4.5;

  static void SetEnabled(bool on);
  static bool enabled();
  // A player who never watches an ad: every ad button is passed over for the way on without it.
  static void SetDeclineAds(bool on);
  static bool declineAds();
  // How often each screen and popup has been opened so far, by name ("present": 2, ...).
  static plk::Json Visits();
  // Once per frame before the scene ticks.
  static void Frame();
  // Presses made so far (each is logged as "Bot pressed POPUP:BUTTON"); for the harness dump.
  static int pressCount();
  static void Reset();
};
