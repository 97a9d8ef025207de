#pragma once
#include "platform/Component.h"

namespace plk {
class Canvas;
}

// The consent popup's working copy of the player's choices, committed to the save record by
// GDPRManager. The two choices start switched on; consentOn starts false (a first-time ask).
class PersistentData : public plk::Component {
 public:
  plk::Canvas* canvas = nullptr;
  bool hasAccepted = false;
  bool personalisedAds = true;
  bool analyticsOn = true;
  bool consentOn = false;
  void SaveHasAccepted() { hasAccepted = true; }
  void SavePersonal() { personalisedAds = true; }
  void SaveNonPersonal() { personalisedAds = false; }
  void SaveAnalyticsOn() { analyticsOn = true; }
  void SaveAnalyticsOff() { analyticsOn = false; }
};
