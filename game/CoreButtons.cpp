// The controller's button command dispatch.
#include "game/ButtonCore.h"
#include "game/Core.h"
#include "game/Util.h"
#include "monetisation/ConsentToggle.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/PersistentData.h"
#include "monetisation/StoreCore.h"
#include "platform/Log.h"

void Core::ButtonClick(const std::string& command, ButtonCore* source) {
  (void)source;
  plk::Log::Message("Button Clicked: " + command);
  if (command == "toggleAnalytics") {
    if (gdprManager && gdprManager->analyticsToggle && gdprManager->persistantData)
      gdprManager->analyticsToggle->Toggle(!gdprManager->persistantData->analyticsOn);
  } else if (command == "togglePersonalized") {
    if (gdprManager && gdprManager->personalToggle && gdprManager->persistantData)
      gdprManager->personalToggle->Toggle(!gdprManager->persistantData->personalisedAds);
  } else if (command == "gdprPopup") {
    Util::Vibrate(plk::HapticPattern::Selection);
    if (gdprManager) gdprManager->BeginOptions();
  } else if (command == "restore") {
    Util::Vibrate(plk::HapticPattern::Selection);
    StoreCore::RestorePurchases();
  } else if (command == "removeAds") {
    Util::Vibrate(plk::HapticPattern::Selection);
    StoreCore::BuyItem(StoreCore::RemoveAdsIAP);
  } else if (command == "removeAdsDiscount") {
    Util::Vibrate(plk::HapticPattern::Selection);
    StoreCore::BuyItem(StoreCore::RemoveAdsDealIAP);
  }
}
