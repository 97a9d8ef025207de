/*
 * Moves the player between the popup's four windows and commits the answer on the way out. The
 * switches write into PersistentData as they are pressed; UpdateSaveDataSettings later copies
 * those values into pd::saveData, has the ad manager check consent and saves. optionMode, set by
 * BeginOptions, decides how the options and warning windows end: a first ask reports GDPRDone to
 * the core, an options visit does not.
 */
#include "monetisation/GDPRManager.h"

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "monetisation/ConsentToggle.h"
#include "monetisation/NimboAdManager.h"
#include "monetisation/PersistentData.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Text.h"

namespace {
void Show(plk::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
// With no save record loaded this answers false, so ads count as not removed.
bool AdsRemoved() {
  return pd::saveData && pd::saveData->removedAds;
}
}  // namespace

void GDPRManager::Begin() {
  gameObject().SetActive(true);
  if (gv::core) {
    gv::core->ToggleMaxOverlay(false);
    gv::core->ToggleRemoveAdsBar(false);
  }
}

void GDPRManager::BeginOptions() {
  if (gv::core) gv::core->ToggleMaxOverlay(false);
  optionMode = true;
  Show(boardBkgd, false);
  gameObject().SetActive(true);
  // PlayBtn hides only the root object, so window0 is still active after a first ask. The other
  // windows are switched off before the options screen goes on.
  Show(window0, false);
  Show(window1, false);
  Show(window3, false);
  Show(window2, true);
}

void GDPRManager::Hide() {
  plk::BackStack::Pop(backEntry_);
  gameObject().SetActive(false);
}

void GDPRManager::TakeEscape(plk::GameObject* window, const char* back) {
  // The previous entry goes first, so entries don't pile up as the player moves between windows.
  // The button is looked up by name, so `back` must match the name ConsentPopup gave it, such as
  // "consentBack".
  plk::BackStack::Pop(backEntry_);
  if (window) backEntry_ = plk::BackStack::Push(window, window->FindChild(back));
}

void GDPRManager::PlayBtn() {
  UpdateSaveDataSettings();
  Hide();
  if (gv::core) gv::core->GDPRDone();
}

void GDPRManager::MoreInfoBtn() {
  Show(window0, false);
  Show(window1, true);
  TakeEscape(window1, "consentBack");
}

void GDPRManager::HereBtn() {
  didClickPrivacy = true;
  Util::Vibrate(plk::HapticPattern::Selection);
  plk::Log::Message("SHOULD BE FIRING HERE BTN");
  // An empty address short-circuits, so OpenURL is not called for it; that case and a failed open
  // share one warning.
  if (privacyPolicyUrl.empty() || !plk::App::OpenURL(privacyPolicyUrl))
    plk::Log::Warning("The privacy policy page could not be opened");
}

void GDPRManager::BackBtn() {
  Show(window0, true);
  Show(window1, false);
}

void GDPRManager::MoreInfoBtn2() {
  Show(window1, false);
  Show(window2, true);
}

// Analytics off leads to the warning, with nothing saved yet. Analytics on commits only if
// consentOn is set; otherwise the player goes back to the welcome window.
void GDPRManager::PlayBtn2() {
  if (!persistantData) return;
  if (persistantData->analyticsOn) {
    if (persistantData->consentOn) {
      UpdateSaveDataSettings();
      Hide();
      if (optionMode)
        EndGDPRPopup();
      else if (gv::core)
        gv::core->GDPRDone();
    } else {
      Show(window0, true);
      Show(window2, false);
    }
  } else {
    Show(window3, true);
    Show(window2, false);
    TakeEscape(window3, "consentFix");
  }
}

void GDPRManager::LetMeFixBtn() {
  Show(window3, false);
  Show(window2, true);
}

void GDPRManager::understandBtn() {
  if (!persistantData || !persistantData->consentOn) {
    Show(window0, true);
    Show(window3, false);
    return;
  }
  // EndGDPRPopup also saves the choices, so this path needs no UpdateSaveDataSettings call of its
  // own.
  EndGDPRPopup();
  Hide();
  if (!optionMode && gv::core) gv::core->GDPRDone();
}

void GDPRManager::UpdateSaveDataSettings() {
  if (!pd::saveData || !persistantData) return;
  // Set whichever way the switches stand: it records that the player answered, not what was
  // chosen. The fields are filled before pd::save() so that the save includes them.
  pd::saveData->hasAcceptedGDPR = 1;
  pd::saveData->analyticsOn = persistantData->analyticsOn ? 1 : 0;
  pd::saveData->personalisedAds = persistantData->personalisedAds ? 1 : 0;
  if (gv::core && gv::core->nimboAdManager) gv::core->nimboAdManager->CheckConsent();
  pd::save();
  if (optionMode && gv::core) gv::core->ConsentChanged();
}

void GDPRManager::EndGDPRPopup() {
  if (gv::core) {
    if (!AdsRemoved() && gv::core->nimboAdManager) gv::core->nimboAdManager->ShowBanner(true);
    gv::core->ToggleMaxOverlay(true);
    if (!AdsRemoved()) gv::core->ToggleRemoveAdsBar(true);
  }
  UpdateSaveDataSettings();
}

void GDPRManager::UpdatePersonalizedTxt(bool state) {
  if (toggleTxt)
    toggleTxt->text = state ? "See ads tailored by you interests" : "Don't see ads tailored by you interests";
}

bool GDPRManager::isShown() const {
  return gameObject().activeInHierarchy();
}

int GDPRManager::shownWindow() const {
  if (!isShown()) return -1;
  plk::GameObject* w[] = {window0, window1, window2, window3};
  // Only a window's own flag is tested, since isShown() has already covered its parents; the
  // lowest active index wins.
  for (int i = 0; i < 4; ++i)
    if (w[i] && w[i]->activeSelf()) return i;
  return -1;
}

void GDPRManager::RegisterCommands() {
  ButtonCommands::Register("toggleAnalytics", [](CoreApi& c, ButtonCore*) {
    GDPRManager* g = c.gdprManager;
    // The new value is the opposite of the stored one: with analyticsOn true, Toggle(false) runs
    // and calls SaveAnalyticsOff.
    if (g && g->analyticsToggle && g->persistantData) g->analyticsToggle->Toggle(!g->persistantData->analyticsOn);
  });
  ButtonCommands::Register("togglePersonalized", [](CoreApi& c, ButtonCore*) {
    GDPRManager* g = c.gdprManager;
    if (g && g->personalToggle && g->persistantData) g->personalToggle->Toggle(!g->persistantData->personalisedAds);
  });
  ButtonCommands::Register("gdprPopup", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.gdprManager) c.gdprManager->BeginOptions();
  });
}
