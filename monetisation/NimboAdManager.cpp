#include "monetisation/NimboAdManager.h"

#include "game/Services.h"
#include "game/pd.h"
#include "monetisation/NimboAdEventManager.h"
#include "platform/GameObject.h"

void NimboAdManager::Start() {
  adEvent = gameObject().GetComponent<NimboAdEventManager>();
}

bool NimboAdManager::adsReady() const {
  const NimboAdEventManager* e = adEvent ? adEvent : gameObject().GetComponent<NimboAdEventManager>();
  return e && e->adsReady;
}

void NimboAdManager::CreateBanner() {
  if (adsReady()) Services::sdk().ads.CreateBanner(adEvent->bannerId[0], plk::BannerPosition::BottomCenter);
}

void NimboAdManager::ShowBanner(bool state) {
  if (adsReady()) Services::sdk().ads.ShowBanner(adEvent->bannerId[0], state);
}

void NimboAdManager::DestroyBanner() {
  if (adsReady()) Services::sdk().ads.DestroyBanner(adEvent->bannerId[0]);
}

void NimboAdManager::CheckConsent() {
  if (pd::saveData && pd::saveData->personalisedAds == 1)
    GiveConsent();
  else
    RevokeConsent();
}

void NimboAdManager::GiveConsent() {
  Services::sdk().ads.GrantConsent();
}
void NimboAdManager::RevokeConsent() {
  Services::sdk().ads.RevokeConsent();
}
