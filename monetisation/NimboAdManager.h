#pragma once
#include "platform/Component.h"

class NimboAdEventManager;

// The ad wrapper's command half: forwards the game's ad commands to the ad-mediation SDK once it
// is ready. Consent calls work before that.
class NimboAdManager : public plk::Component {
 public:
  NimboAdEventManager* adEvent = nullptr;
  void Start() override;
  bool adsReady() const;
  void CreateBanner();
  void ShowBanner(bool state);
  void DestroyBanner();
  void CheckConsent();
  void GiveConsent();
  void RevokeConsent();
};
