// The controller's start-up chain, application events, locks and purchase listener.
#include <optional>

#include "analytics/GA.h"
#include "analytics/TJ.h"
#include "collection/BallsMenuBtn.h"
#include "common/BallTypes.h"
#include "common/DataManager.h"
#include "common/FBRef.h"
#include "common/GameSettings.h"
#include "common/Services.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/Core.h"
#include "localisation/LocalizedText.h"
#include "localisation/Localizer.h"
#include "monetisation/Ads.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/NimboAdManager.h"
#include "monetisation/PersistentData.h"
#include "monetisation/StoreCore.h"
#include "platform/App.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/sdk/AdCover.h"
#include "platform/ui/Input.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/MeterManager.h"
#include "playfield/World.h"
#include "remoteconfig/Constants.h"
#include "remoteconfig/NBSDKManager.h"
#include "remoteconfig/Settings.h"
#include "screens/DebugLayer.h"
#include "screens/MaxOverlay.h"
#include "screens/Processing.h"
#include "screens/RemoveAdsBar.h"
#include "screens/RemoveAdsPopup.h"

// The commands are registered on construction, so they are in place before Awake publishes the
// controller as gv::core.
Core::Core() { RegisterButtonCommands(); }
Core::~Core() {
  // Clears the global only while it still points here; a controller that took it over in its own
  // Awake stays reachable when an older one is destroyed.
  if (gv::core == this) gv::core = nullptr;
}

// Sorts the screen by width over height: 0.75 gives "ipad", 0.5625 gives "old", 0.46 gives
// "normal". The limits themselves belong to the wider class, but a float 0.65 widens to about
// 0.64999998 and so lands in "old". The frame pointer may be null.
const char* Core::DeviceModeFor(float aspect, DeviceFrame* frame) {
  double a = aspect;  // the single-precision aspect against double-precision limits
  DeviceFrame f = a >= 0.65  ? DeviceFrame::Tablet
                  : a >= 0.5 ? DeviceFrame::PhoneOld
                             : DeviceFrame::AndroidPhoneNew;
  if (frame) *frame = f;
  return f == DeviceFrame::Tablet ? "ipad" : f == DeviceFrame::PhoneOld ? "old" : "normal";
}

namespace {
// The attribution key lives in one place, the configuration service's settings asset.
std::string AttributionKey() {
  // A settings asset that fails to load and one with an empty key end the same way: a warning and
  // an empty string.
  std::optional<NBSDK::Settings> s = NBSDK::Settings::Load(NBSDK::Constants::SETTINGS_PATH);
  if (!s || s->GetAttributionKey().empty()) {
    plk::Log::Warning("No attribution key is set; attribution reports go nowhere.");
    return "";
  }
  return s->GetAttributionKey();
}
}  // namespace

// Runs up to the load of the save only. The rest of the start-up hangs on the consent gate:
// LoadCheckGDPr, then GDPRDone, InitServices and LoadData.
void Core::Awake() {
  gv::core = this;
  plk::App::SetTargetFrameRate(60);
  plk::App::SetVSync(0);

  if (removeAdsBar) removeAdsBar->HideFrames();
  int h = plk::Input::screenHeight();
  // A screen height of 0 would divide by zero; the fallback of 9:16 selects the "old" frame.
  float aspect = h > 0 ? static_cast<float>(plk::Input::screenWidth()) / static_cast<float>(h) : 0.5625f;
  DeviceFrame frame;
  gv::deviceMode = DeviceModeFor(aspect, &frame);
  if (removeAdsBar) {
    plk::GameObject* shown = frame == DeviceFrame::Tablet     ? removeAdsBar->tablet
                             : frame == DeviceFrame::PhoneOld ? removeAdsBar->phoneOld
                                                              : removeAdsBar->androidPhoneNew;
    if (shown) shown->SetActive(true);
  }

  if (maxOverlay && maxOverlay->restoreBtn) maxOverlay->restoreBtn->SetActive(StoreCore::SupportsRestore());
  // Without a main camera the shake acts on the controller's own object.
  if (camShake) camShake->Setup(mainCamera ? mainCamera : &gameObject());

  // The gate is set before the load starts, so it is there whenever the load calls it.
  DataManager::SetConsentGate([this] { LoadCheckGDPr(); });
  DataManager::Load();
}

// Keeps a plain pointer to the record that pd owns; pd::saveData must exist by now, since
// everything from here on dereferences it without a check.
void Core::LoadCheckGDPr() {
  saveData = pd::saveData.get();
  StartLanguage();
  // A player who muted the game is not greeted by sound: the stored settings apply from the start.
  if (maxOverlay) {
    maxOverlay->UpdateAudio();
    maxOverlay->UpdateHaptics();
  }
  if (saveData->gdprPassed == 1) {
    GDPRDone();
    return;
  }
  if (gdprManager) gdprManager->firstAsk = true;
  // The defaults go into the record before the consent flow begins, so the flow starts from set
  // values.
  InitStartingGDPRSettings();
  if (gdprManager) gdprManager->Begin();
}

// Every text of the screens follows the language: a first start takes the device's (stored with
// the first save, after the consent), a later one the player's stored choice.
void Core::StartLanguage() {
  if (plk::Scene* scene = plk::Scene::Current()) {
    // Those that carry their keys first (the consent popup's), then the screens' English captions.
    std::vector<LocalizedText*> keyed;
    for (const auto& root : scene->roots()) root->GetComponentsInChildren<LocalizedText>(keyed, true);
    // A label that is already registered is passed over, so its text is not applied a second time.
    for (LocalizedText* l : keyed)
      if (!l->registered()) l->Apply();
    LocalizedText::AttachMatching(*scene);
  }
  if (saveData->firstOpen) saveData->activeLanguage = Localizer::SystemLanguage();
  // With no language stored or detected, the code falls back to "eng".
  const std::string code = saveData->activeLanguage ? *saveData->activeLanguage : std::string("eng");
  if (gv::links.loadLanguage) gv::links.loadLanguage(code);
}

// Applies a changed choice while the game runs. GAOK still holds the previous state at the test
// below, so analytics starts only on a change from off to on, not again when it stays on.
void Core::ConsentChanged() {
  const bool analytics = saveData->analyticsOn == 1;
  if (analytics && !gv::GAOK) {
    const GameSettings& s = GameSettings::Get();
    Services::sdk().analytics.Initialize(s.analyticsGameKey, s.analyticsSecretKey);
  }
  gv::GAOK = analytics;  // withdrawn, no analytics call sends anything from now on
  if (TJRef && TJRef->instance) {
    if (analytics)
      TJRef->instance->OptIn();
    else
      TJRef->instance->OptOut();
  }
  if (nimboAdManager) nimboAdManager->CheckConsent();
}

// LoadCheckGDPr comes here only while gdprPassed is not 1, so a returning player's stored choices
// are not overwritten.
void Core::InitStartingGDPRSettings() {
  saveData->analyticsOn = 1;
  saveData->personalisedAds = 1;
  saveData->hasAcceptedGDPR = 0;
}

// Reached on every start: straight away when consent was passed earlier, otherwise once it is
// given. The choices are copied to persistantData before CheckConsent is called, and saved before
// any service starts.
void Core::GDPRDone() {
  if (maxOverlay) maxOverlay->Open();
  if (removeAdsBar) removeAdsBar->gameObject().SetActive(true);
  if (gdprManager && gdprManager->persistantData) {
    PersistentData& p = *gdprManager->persistantData;
    p.analyticsOn = saveData->analyticsOn == 1;
    p.personalisedAds = saveData->personalisedAds == 1;
    p.consentOn = true;
  }
  saveData->gdprPassed = 1;
  pd::save();
  if (nimboAdManager) {
    if (nimboAdManager->adsReady()) nimboAdManager->ShowBanner(true);
    nimboAdManager->CheckConsent();
  }
  InitServices();
}

// Analytics comes first so that GAOK is set when LoadData logs the level start; LoadData comes
// last because it builds the stage on top of the services.
void Core::InitServices() {
  if (saveData->analyticsOn == 1) {
    const GameSettings& s = GameSettings::Get();
    Services::sdk().analytics.Initialize(s.analyticsGameKey, s.analyticsSecretKey);
    gv::GAOK = true;
  }
  StoreCore::Setup(*this);
  Fire = std::make_unique<FBRef>();
  // The links are filled in before Setup, so Setup can already call them.
  Fire->links.setupBallEXP = [] { BallTypes::SetupBallEXP(); };
  Fire->links.setDebugText = [this](const std::string& summary) {
    if (debugLayer) debugLayer->SetText(summary);
  };
  Fire->links.updateMeter = [](bool) {};  // the meter's refresh comes with the meter itself
  Fire->Setup();
  BeginAttribution();
  if (nbsdkManager) nbsdkManager->ConsentChanged();
  SetupAds();
  LoadData();
}

void Core::BeginAttribution() {
  if (TJRef) return;
  // A key that is already set is kept; the settings asset is read only when there is none.
  if (TJ::API_KEY.empty()) TJ::API_KEY = AttributionKey();
  TJRef = std::make_unique<TJ>();
  TJRef->Setup();
}

// Called from InitServices and again from LoadData, so ads that were not ready the first time get
// a second chance. wasSetup lets the body run only once.
void Core::SetupAds() {
  if (!nimboAdManager || !nimboAdManager->adsReady() || !adsRef || adsRef->wasSetup) return;
  adsRef->wasSetup = true;
  adsRef->Setup();
  adsRef->TryRewardLoad();
  // One more try at loading a rewarded ad, 4 seconds after the first.
  Invoke("DelayedLoadAdsAttempt", 4.0, [this] { DelayedLoadAdsAttempt(); });
}

void Core::DelayedLoadAdsAttempt() {
  if (adsRef) adsRef->TryRewardLoad();
}

void Core::LoadData() {
  if (meterManager) meterManager->ToggleScore(false);
  SetupAds();
  // A new record has no levels yet, so they are generated before VerifyLevels looks at them.
  if (saveData->firstOpen) {
    BallTypes::SetupBallEXP();
    gv::GenerateLevels();
  }
  gv::VerifyLevels();
  GA::LogLevelStart(saveData->rawLevel);
  gv::ResetStartTime();
  gv::score = 0;
  world = MakeWorld(true, false, -1, false);
  SendBall(false);
  ShowStartScreen();
  if (saveData->firstOpen) {
    if (ballsMenuBtn) ballsMenuBtn->Toggle(false);
    if (maxOverlay && maxOverlay->InvisibleBallBtn) maxOverlay->InvisibleBallBtn->SetActive(false);
  }
  isFocused = true;
  // Cleared only here, because StartLanguage and both first-start branches above still read it.
  saveData->firstOpen = false;
  pd::save();
  // From here on the focus, pause and quit events count play time; before this they return early.
  isLoaded = true;
  if (saveData->removedAds) DestroyAds();
}

void Core::DestroyAds() {
  if (maxOverlay) maxOverlay->KillAds();
  if (adsRef) adsRef->KillBanner();
  if (removeAdsBar) removeAdsBar->gameObject().SetActive(false);
}

// The stored flag is what LoadData reads at the next start to take the ads down again.
void Core::RemovedAds() {
  saveData->removedAds = true;
  DestroyAds();
  pd::save();
}

void Core::CloseProcessing() {
  if (removeAdsPopup) removeAdsPopup->Close();
  if (processing) processing->Close();
}

// Adds the time since the last reset and restarts the clock, so no second is counted twice: losing
// focus after 30 s adds 30, and a quit 2 s later adds only 2.
void Core::LogSecondsPlayed() {
  // A full-screen ad took the focus and had the play up to it counted: its own seconds are not
  // play time, should the app be paused or quit under it.
  if (plk::AdCover::covering()) gv::ResetStartTime();
  saveData->secondsPlayedGame = Util::AddClamped(saveData->secondsPlayedGame, gv::GetTimePassed());
  gv::ResetStartTime();
  pd::save();
}

void Core::OnApplicationFocus(bool hasFocus) {
  // Flushed before the isLoaded test, so preferences written during start-up are kept too.
  if (!hasFocus) plk::Prefs::Flush();
  if (!isLoaded) return;
  if (hasFocus) {
    isFocused = true;
    // Restarting the clock keeps the time spent away out of the play time.
    gv::ResetStartTime();
    if (adsRef) adsRef->ForceLoadInterstitialReward();
  } else {
    isFocused = false;
    LogSecondsPlayed();
  }
}

void Core::OnApplicationPause(bool paused) {
  if (paused) plk::Prefs::Flush();
  // Attribution hears of the pause even before the game has loaded.
  if (TJRef) TJRef->OnApplicationPause(paused);
  if (!isLoaded) return;
  LogSecondsPlayed();
  isFocused = false;
}

void Core::OnApplicationQuit() {
  plk::Prefs::Flush();
  if (!isLoaded) return;
  LogSecondsPlayed();
  isFocused = false;
}

// Lock stays active until Unlock hides it 1.2 seconds later.
void Core::TransitionLock() {
  if (Lock) Lock->SetActive(true);
  Invoke("Unlock", 1.2, [this] { Unlock(); });
}

void Core::Unlock() {
  if (Lock) Lock->SetActive(false);
}

void Core::VibrationLock() {
  Util::vibrationIsLocked = true;
  // Dropping the pending unlock makes a repeated lock last its full time: locks at 0 and 0.06 s
  // open at 0.16 s, not at 0.1 s.
  CancelInvoke("VibrationUnlock");
  Invoke("VibrationUnlock", 0.1, [this] { VibrationUnlock(); });
}

void Core::VibrationUnlock() {
  Util::vibrationIsLocked = false;
}

void Core::OnInitialized(plk::PurchaseService& store) {
  // The one service object fills both parameters of StoreCore's callback.
  StoreCore::OnInitialized(store, store);
}

void Core::OnInitializeFailed(plk::InitializationFailureReason reason) {
  StoreCore::OnInitializeFailed(reason);
}

plk::PurchaseProcessingResult Core::ProcessPurchase(const plk::PurchaseEventArgs& purchase) {
  // Success and failure both take the processing screen down first, so the player is not left
  // waiting behind it.
  CloseProcessing();
  StoreCore::ProcessPurchase(purchase);
  return plk::PurchaseProcessingResult::Complete;
}

void Core::OnPurchaseFailed(const plk::Product& product, plk::PurchaseFailureReason reason) {
  CloseProcessing();
  StoreCore::OnPurchaseFailed(product, reason);
}
