#pragma once
#include "game/Core.h"
#include "game/gv.h"
#include "monetisation/Ads.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

// The skip-level offer button during play.
class SkipLevelBtn : public plk::Component {
 public:
  // Only offered while a rewarded ad is loaded.
  void Show() {
    if (gameObject().activeSelf() || !gv::core || !gv::core->adsRef || !gv::core->adsRef->GetRewardAvailable()) return;
    gameObject().SetActive(true);
  }
  void Hide() {
    gameObject().SetActive(false);
    CancelInvoke("Show");
  }
};
