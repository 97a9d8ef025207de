#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/ui/BackStack.h"

namespace plk {
class Image;
class Scene;
class Text;
}  // namespace plk

// What the ad and store services put on screen, drawn over everything: the banner strip, the
// full-screen interstitial and rewarded ads with their close button and countdown, the "close
// early?" question and the purchase confirm sheet. Each frame it mirrors the services' state;
// its buttons answer the services directly. Escape presses the shown part's way out: the ad's
// close button, "Keep watching" on the question, "Cancel" on the sheet.
class AdScreens : public plk::Component {
 public:
  static constexpr int kSortingOrder = 1000;  // above every game canvas

  plk::GameObject* banner = nullptr;
  plk::GameObject* fullscreen = nullptr;
  plk::GameObject* closeButton = nullptr;
  plk::GameObject* countdown = nullptr;
  plk::GameObject* askClose = nullptr;
  plk::GameObject* sheet = nullptr;

  void Update() override { Mirror(); }
  // Shows and hides the parts to match the services now.
  void Mirror();

  // Its own canvas in `scene`, every part hidden.
  static AdScreens* Build(plk::Scene& scene);

 private:
  // Keeps `entry` on the back stack while `want`, pressing `decline` on Escape.
  static void TakeEscape(plk::BackStack::Entry& entry, bool want, plk::GameObject* part,
                         plk::GameObject* decline);

  plk::GameObject* keepWatching_ = nullptr;
  plk::GameObject* sheetCancel_ = nullptr;
  plk::BackStack::Entry adEntry_ = 0, askEntry_ = 0, sheetEntry_ = 0;
  std::string bannerUnit_;
  plk::Image* bannerAccent_ = nullptr;
  plk::Text* bannerAdvertiser_ = nullptr;
  plk::Text* bannerHeadline_ = nullptr;
  plk::Text* bannerCta_ = nullptr;
  plk::Image* adAccent_ = nullptr;
  plk::Image* adGlow_ = nullptr;
  plk::Text* adAdvertiser_ = nullptr;
  plk::Text* adHeadline_ = nullptr;
  plk::Text* adCta_ = nullptr;
  plk::Text* adInitial_ = nullptr;
  plk::Text* adTag_ = nullptr;
  plk::Text* countdownText_ = nullptr;
  plk::Image* progress_ = nullptr;
  plk::Text* closeWait_ = nullptr;
  plk::Text* sheetTitle_ = nullptr;
  plk::Text* sheetPrice_ = nullptr;
  plk::GameObject* sheetButtons_ = nullptr;
  plk::Text* sheetProcessing_ = nullptr;
};
