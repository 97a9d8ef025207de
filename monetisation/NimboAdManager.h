#pragma once
#include "platform/Component.h"

class NimboAdEventManager;

// The ad wrapper's command half: forwards the game's ad commands to the ad-mediation SDK once it
// is ready and drops them before. Consent calls work before that.
class NimboAdManager : public plk::Component {
 public:
  NimboAdEventManager* adEvent = nullptr;
  void Start() override;
  bool adsReady() const;
  void CreateBanner();
  void ShowBanner(bool state);
  void DestroyBanner();
  void LoadInterstitial();
  void ShowInterstitial();
  // An interstitial or rewarded ad covers the game.
  static bool FullScreenAdShowing();
  void LoadRewardedVideo();
  void ShowRewardedVideo();
  void LoadRewardedVideo2();
  void ShowRewardedVideo2();
  void CheckConsent();
  void GiveConsent();
  void RevokeConsent();

  // The one rewarded request of the game, for any unit: no restrictions, keywords, location or
  // customer; the wrapper's re-requests use it too.
  static void RequestRewarded(const std::string& adUnitId);

 private:
  NimboAdEventManager* Events() const;
};
