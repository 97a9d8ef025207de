#include "game/GameScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "analytics/TJ.h"
#include "collection/BallMenu.h"
#include "collection/BallsMenuBtn.h"
#include "common/BallTypes.h"
#include "common/ButtonCommands.h"
#include "common/DataManager.h"
#include "common/GameSettings.h"
#include "common/Services.h"
#include "common/UiBuilder.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/AutoScreens.h"
#include "game/Core.h"
#include "game/GameHarness.h"
#include "game/NBSDKAttribution.h"
#include "game/StagePlay.h"
#include "localisation/Fonts.h"
#include "localisation/LocalizedText.h"
#include "localisation/Localizer.h"
#include "monetisation/AdNetworkStarter.h"
#include "monetisation/Ads.h"
#include "monetisation/ConsentPopup.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/NimboAdEventManager.h"
#include "monetisation/NimboAdManager.h"
#include "monetisation/StoreCore.h"
#include "platform/App.h"
#include "platform/AppRunner.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Harness.h"
#include "platform/HttpFixture.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/WaitClock.h"
#include "platform/Tween.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/TextMesh.h"
#include "platform/sdk/AdCover.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchSurface.h"
#include "platform/ui/UiSystem.h"
#include "playfield/MusicDirector.h"
#include "playfield/AutoPlayer.h"
#include "playfield/Ball.h"
#include "playfield/BkgdManager.h"
#include "playfield/Bowl.h"
#include "playfield/CamShakeSimple.h"
#include "playfield/FeedbackEffects.h"
#include "playfield/MeterManager.h"
#include "playfield/PlayfieldResources.h"
#include "playfield/TouchLayer.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/DVR.h"
#include "remoteconfig/Fetcher.h"
#include "remoteconfig/NBSDKManager.h"
#include "remoteconfig/Settings.h"
#include "screens/AdScreens.h"
#include "screens/ChestPopup.h"
#include "screens/DebugLayer.h"
#include "screens/DebugMenu.h"
#include "screens/DoubleMultipliers.h"
#include "screens/FPSDisplay.h"
#include "screens/LevelComplete.h"
#include "screens/MaxOverlay.h"
#include "screens/NeedGoldPopup.h"
#include "screens/NewBallPopup.h"
#include "screens/NiceJobAward.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/Processing.h"
#include "screens/RemoveAdsBar.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/SkipLevelBtn.h"
#include "screens/StartScreen.h"

using plk::GameObject;

namespace {
int64_t headlessEpoch = 0;  // whole UTC seconds at the start of a headless run

// The simulated wall clock of a headless run, in whole nanoseconds from the frames run, so that
// 600 frames are exactly 10 seconds of play time.
gv::TimePoint HeadlessNow() {
  const int64_t frames = plk::Time::frameCount();
  const auto ns = std::chrono::nanoseconds(frames * 1'000'000'000LL / 60);
  return gv::TimePoint(
      std::chrono::duration_cast<gv::TimePoint::duration>(std::chrono::seconds(headlessEpoch) + ns));
}
}  // namespace

namespace {
// Puts a UI text or a world text under the string service by key, filled at once; with a
// number, the entry's number too (without one a UI text keeps the number it was matched with).
void KeyText(plk::TextTarget* target, const std::string& key, const std::string* number) {
  if (auto* text = dynamic_cast<plk::Text*>(target)) {
    LocalizedText* l = LocalizedText::Attach(text, key);
    if (number) l->num = *number;
    l->Apply();
  } else if (target) {  // a world text: registered as it is, its English kept until a table loads
    const std::string num = number ? *number : std::string();
    if (Localizer::KeyData.empty()) Localizer::SetReference(target, key, num);
    else Localizer::str(target, key, num);
  }
}

// The string service reads and switches the save record's language; a switch reloads the table
// and refills every registered text. A broken table leaves the texts as they are.
void BindStringService() {
  Localizer::Hooks hooks;
  hooks.activeLanguage = [] {
    return pd::saveData && pd::saveData->activeLanguage ? *pd::saveData->activeLanguage : std::string("eng");
  };
  hooks.setLanguage = [](const std::string& code) { gv::SetLanguage(code); };
  Localizer::Bind(std::move(hooks));
  // Filled at once, not when the component starts: a text keyed as its screen opens never shows
  // a frame of English.
  gv::links.localizeText = [](plk::TextTarget* target, const std::string& key) { KeyText(target, key, nullptr); };
  gv::links.localizeNumbered = [](plk::TextTarget* target, const std::string& key, const std::string& number) {
    KeyText(target, key, &number);
  };
  gv::links.loadLanguage = [](const std::string& code) {
    try {
      Localizer::ParseXML(code);
    } catch (const std::exception& e) {
      plk::Log::Error(std::string("String table not loaded: ") + e.what());
      return;
    }
    Localizer::UpdateReferences();
  };
}
}  // namespace

void GameScene::StartServices() {
  const std::string data = plk::App::DataFolder();
  plk::Prefs::SetFile(plk::FileIO::Join(data, plk::Prefs::kFileName));
  DataManager::SetDataFolder(data);
  plk::SdkSuite& sdk = Services::sdk();
  plk::StoreSettings store = sdk.store.Settings();
  store.packageName = "com.plinkra.game";
  store.listings = {{StoreCore::RemoveAdsIAP, plk::ProductType::NonConsumable, 2.99, "Remove Ads",
                     "Play without interstitial ads and banners"},
                    {StoreCore::RemoveAdsDealIAP, plk::ProductType::NonConsumable, 1.99, "Remove Ads (offer)",
                     "Play without interstitial ads and banners"}};
  // A person answers ads and the purchase sheet in a window; headless runs keep the simulated one.
  store.interactive = !plk::App::IsHeadless();
  sdk.store.SetSettings(store);
  if (!plk::App::IsHeadless()) {
    plk::AdSettings ads = sdk.ads.Settings();
    ads.interactive = true;
    sdk.ads.SetSettings(ads);
  }
  sdk.SetDataFolder(data);
  gv::links.randomRange = [](int32_t lo, int32_t hi) { return plk::Random::Range(lo, hi); };
  gv::links.utcNow = [] {
    if (plk::App::IsHeadless()) return HeadlessNow();
    auto since = std::chrono::duration<double>(plk::Time::UtcNow());
    return gv::TimePoint(std::chrono::duration_cast<gv::TimePoint::duration>(since));
  };
  // Headless runs play in simulated time: the wall clock follows the frames.
  if (plk::App::IsHeadless()) {
    headlessEpoch = static_cast<int64_t>(std::floor(plk::Time::UtcNow()));
    plk::Time::PinClock(static_cast<double>(headlessEpoch));
    plk::Input::SetScreenSize(plk::App::options().windowWidth, plk::App::options().windowHeight);
  }
  // Test overrides of the service settings (--nbsdk-settings, --ca-bundle) and scripted
  // service answers for the harness (--config-answers FILE).
  const std::vector<std::string>& args = plk::App::options().extra;
  NBSDK::Settings::UseOverrides(NBSDK::Settings::ReadOverrides(args));
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == "--config-answers") {
      std::string error;
      if (!plk::HttpFixture::Install(args[i + 1], &error))
        plk::Log::Error("Config answers not used: " + error);
    }
  BindStringService();
  NBSDK::Config::OnGameLaunch();
}

namespace {
// An empty screen object under the canvas: its own screen fills it in.
GameObject* ScreenObject(const char* name, GameObject* canvas) {
  return UiBuilder::Stretched(name, canvas);
}

// The bowl and the screens and popups of play; each starts hidden.
template <class T>
T* Hidden(const char* name, GameObject* canvas) {
  GameObject* o = ScreenObject(name, canvas);
  o->SetActive(false);
  return o->AddComponent<T>();
}

// The game camera looks down onto the stage at rest, nearly square to its tilted board, from a
// little below the board's top edge, so the board fills the width under the meter bar, the bowl
// takes the stage's place between stages, an incoming stage rises from the bottom edge and the
// finished one tips away up the screen.
constexpr plk::Vec3 kCameraPosition{0, 1.35f, -4.80f};
constexpr float kCameraPitch = 80.0f;             // degrees down about x
constexpr float kCameraHalfWidthTan = 0.344f;     // tan of half the horizontal view: the board's width
constexpr float kCameraMinHalfHeightTan = 0.61f;  // the stage's height with the funnel's rim
constexpr float kCameraMaxHalfHeightTan = 0.78f;  // tallest view, for the narrowest phones
// The stage from the boss board's far edge to the funnel's spout fits between the top bar and the
// remove-ads bar (and the banner under it): a view at least this tall, its picture moved up by
// the shift (of the half height), so the goal never sits under the bars.
constexpr float kStageFitHalfHeightTan = 0.794f;
constexpr float kStageLensShift = 0.146f;

// The stage's light: a warm key from over the player's left shoulder and the top of the screen,
// so a ball shows its highlight up and to the left, a darker lower right and a shadow on the
// board down and to the right; a cool fill from the other side keeps the shadows blue, not grey.
// Shadows cover the stage at rest, its walls and funnel included.
void AddStageLight(GameObject& camera) {
  plk::gfx::Lighting& l = camera.AddComponent<plk::Light>()->settings;
  l.keyDirection = plk::Vec3{0.3f, -0.9f, -0.12f}.Normalized();
  l.key = {1.0f, 0.96f, 0.9f, 1};
  l.keyIntensity = 1.2f;
  l.fillDirection = plk::Vec3{-0.55f, -0.55f, 0.35f}.Normalized();
  l.fill = {0.5f, 0.6f, 0.9f, 1};
  l.fillIntensity = 0.3f;
  l.sky = {0.58f, 0.63f, 0.78f, 1};
  l.ground = {0.3f, 0.26f, 0.34f, 1};
  l.shadowStrength = 0.55f;
  l.shadowCentre = {0, -0.95f, -4.6f};
  l.shadowRadius = 1.3f;
}

void PlaceCamera(GameObject& camera) {
  camera.SetPosition(kCameraPosition);
  camera.SetRotation(plk::Quat::Euler(kCameraPitch, 0, 0));
  camera.AddComponent<plk::Camera>()->isMain = true;
  AddStageLight(camera);
}

// Keeps the horizontal view fixed across phone shapes: a taller screen sees more above and below
// the board, never less of its width. A squat screen (a tablet) keeps the phone's vertical view
// instead, so the whole stage still shows, with margins at the sides. Either view grows until the
// whole stage fits above the bars at the bottom of the screen.
void FitCameraToScreen() {
  plk::Camera* cam = plk::Camera::main();
  if (!cam || plk::Camera::aspect <= 0) return;
  const float halfHeightTan =
      std::clamp(kCameraHalfWidthTan / plk::Camera::aspect, kCameraMinHalfHeightTan, kCameraMaxHalfHeightTan);
  cam->fieldOfView = 2 * std::atan(std::max(halfHeightTan, kStageFitHalfHeightTan)) * plk::kRad2Deg;
  cam->lensShiftY = kStageLensShift;
}

// The stage's steering surface.
void BuildTouchLayer(Core& core, GameObject* canvas) {
  GameObject* touch = ScreenObject("TouchLayer", canvas);
  touch->AddComponent<plk::TouchSurface>();
  core.touchLayer = touch->AddComponent<TouchLayer>();
}

// The testers' tools: the tuning panel, the level picker and, in debug runs, the frame-time read-out.
void BuildDebugTools(plk::Scene& scene, Core& core, GameObject* canvas) {
  core.debugActive = plk::App::options().debug;
  core.debugLayer = Hidden<DebugLayer>("DebugLayer", canvas);
  UiBuilder::Panel("Backdrop", &core.debugLayer->gameObject(), {0, 0}, {1000, 1400}, {0, 0, 0, 0.8f}, 30);
  core.debugLayer->txt = UiBuilder::Label("Summary", &core.debugLayer->gameObject(), {0, 0}, {940, 1340}, "",
                                          34, {1, 1, 1, 1}, plk::TextAlign::UpperLeft);
  core.debugTxt = core.debugLayer->txt;
  DebugMenu::RegisterResources();
  core.debugMenu = Hidden<DebugMenu>("DebugMenu", canvas);
  DebugMenu::BuildFrame(&core.debugMenu->gameObject());
  if (core.maxOverlay)
    core.maxOverlay->debugMenuToggle = [&core](bool on) {
      if (!core.debugMenu) return;
      if (on)
        core.debugMenu->Open();
      else
        core.debugMenu->Close();
    };
  if (core.debugActive) scene.CreateObject("FPSDisplay")->AddComponent<FPSDisplay>();
}

void BuildPlayScreens(Core& core, GameObject* canvas) {
  Bowl::links.prepareBall = [](Ball& b) { b.SetType(BallTypes::GetActiveBall()); };
  Bowl::links.finishBowl = [&core] { core.FinishBowl(); };
  core.skipLvlBtn = SkipLevelBtn::Build(canvas);
  core.levelComplete = LevelComplete::Build(canvas);
  core.niceJobAward = NiceJobAward::Build(canvas);
  core.pickChestPopup = PickChestPopup::Build(canvas);
  core.ballMenu = BallMenu::Build(canvas);
  core.needGold = NeedGoldPopup::Build(canvas);
  core.newBallPopup = NewBallPopup::Build(canvas);
  core.outOfBalls = OutOfBalls::Build(canvas);
  core.doubleMultipliers = DoubleMultipliers::Build(canvas);
  core.chestPopup = ChestPopup::Build(canvas);
  core.removeAdsPopup = RemoveAdsPopup::Build(canvas);
  BuildDebugTools(*canvas->scene(), core, canvas);
}
}  // namespace

Core* GameScene::Build(plk::Scene& scene, bool wake) {
  scene.AddHooks(plk::UiSystem::Hooks());
  if (!plk::PhysicsSystem::Of(&scene)) plk::PhysicsSystem::Install(scene);
  PlayfieldResources::Register();

  // The controller wakes once every reference is set: its object is activated last.
  GameObject* camera = scene.CreateObject("Main Camera");
  camera->SetActive(false);
  PlaceCamera(*camera);
  Core* core = camera->AddComponent<Core>();
  core->mainCamera = camera;
  core->adsRef = camera->AddComponent<Ads>();
  core->adsRef->APP_KEY = GameSettings::Get().adAppKeyAndroid;
  core->adsRef->APP_KEY_IOS = GameSettings::Get().adAppKeyIos;
  core->camShake = camera->AddComponent<CamShakeSimple>();

  GameObject* adsObject = scene.CreateObject("NimboAds");
  const GameSettings& settings = GameSettings::Get();
  adsObject->SetActive(false);
  NimboAdEventManager* events = adsObject->AddComponent<NimboAdEventManager>();
  events->interstitialIdAndroid = settings.interstitialIdAndroid;
  events->interstitialIdIos = settings.interstitialIdIos;
  events->bannerIdAndroid = settings.bannerIdAndroid;
  events->bannerIdIos = settings.bannerIdIos;
  events->rewardedIdAndroid = settings.rewardedIdAndroid;
  events->rewardedIdIos = settings.rewardedIdIos;
  events->androidBackupReward = settings.androidBackupReward;
  events->iosBackupReward = settings.iosBackupReward;
  core->nimboAdManager = adsObject->AddComponent<NimboAdManager>();
  adsObject->AddComponent<AdNetworkStarter>()->apiKey = settings.adNetworkKey;
  core->nimboAdManager->adEvent = events;

  GameObject* canvas = scene.CreateObject("GameCanvas");
  canvas->AddComponent<plk::Canvas>();
  BuildTouchLayer(*core, canvas);  // first, so every screen above it takes its own touches
  // The gradient background has its own canvas; a negative sorting order draws it behind the stages.
  GameObject* bkgdCanvas = scene.CreateObject("BkgdCanvas");
  bkgdCanvas->AddComponent<plk::Canvas>()->sortingOrder = -100;
  core->bkgdManager = BkgdManager::Build(*ScreenObject("BkgdManager", bkgdCanvas));
  core->meterManager = MeterManager::Build(*ScreenObject("MeterManager", canvas));
  core->bowl = Bowl::Build(scene);
  // The camera looks steeply down into the bowl: its value and badge turn up to face it.
  core->bowl->coinTxt->faceCamera = true;
  if (auto* badge = core->bowl->bowlPrice->GetComponent<plk::TextMesh>()) badge->faceCamera = true;
  // Seen from above, the badge would sit on the value: it goes to the bowl's far rim instead,
  // which is above the value on the screen.
  const plk::Vec3 badgeAt = core->bowl->bowlPrice->localPosition();
  core->bowl->bowlPrice->SetLocalPosition({badgeAt.x, badgeAt.y, badgeAt.z + 0.22f});
  FeedbackEffects::Register();
  core->startScreen = StartScreen::Build(canvas);
  core->ballsMenuBtn = BallsMenuBtn::Build(canvas);
  core->removeAdsBar = RemoveAdsBar::Build(canvas);
  core->maxOverlay = MaxOverlay::Build(canvas);  // its settings window covers the bar
  BuildPlayScreens(*core, canvas);               // below the processing layer and the lock
  core->processing = Processing::Build(canvas);
  AdScreens::Build(scene);
  core->Lock = ScreenObject("Lock", canvas);
  core->Lock->AddComponent<plk::Image>()->color = {0, 0, 0, 0};  // catches touches, draws nothing
  core->Lock->SetActive(false);

  core->gdprManager = ConsentPopup::Build(*scene.CreateObject("GDPRPopup"));
  MusicDirector* music = camera->AddComponent<MusicDirector>();
  for (plk::Component* screen : std::initializer_list<plk::Component*>{
           core->startScreen, core->levelComplete, core->ballMenu, core->chestPopup, core->pickChestPopup,
           core->gdprManager})
    if (screen) music->menus.emplace_back(&screen->gameObject());
  NBSDKAttribution::Install();
  core->nbsdkManager = scene.CreateObject("NBSDKManager")->AddComponent<NBSDK::NBSDKManager>();

  GameHarness::Register(scene, *core);
  StagePlay::Reset();
  AutoPlayer::Reset();
  AutoPlayer::SetEnabled(plk::App::options().autoplay);
  AutoScreens::Reset();
  // Builds a stage in place as the debug menu does: `debugLoad 3` is World1a, `debugLoad 0 boss`
  // is Boss0; used for pictures of stages a script cannot reach by playing.
  plk::Harness::RegisterCommand("debugLoad", [core](const std::vector<std::string>& a, std::string* error) {
    if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "boss"))
      return *error = "debugLoad ID [boss]", false;
    char* end = nullptr;
    const long id = std::strtol(a[0].c_str(), &end, 10);
    if (*end != 0 || id < 0) return *error = "debugLoad ID [boss]: ID is a stage number", false;
    core->DebugLoad(static_cast<int32_t>(id), a.size() == 2);
    // The picture shows the stage's own colours and, for a boss, the boss bar.
    if (core->bkgdManager) core->bkgdManager->ResetMe();
    if (core->meterManager) core->meterManager->UpdateMeter(false);
    return true;
  });
  if (wake) Wake(*core);
  return core;
}

void GameScene::Wake(Core& core) {
  core.nimboAdManager->gameObject().SetActive(true);
  core.mainCamera->SetActive(true);
}

void GameScene::BeforeFrame(plk::Scene& scene) {
  FitCameraToScreen();
  // Counted from the frame number, so that whole simulated seconds stay whole.
  if (plk::App::IsHeadless() && plk::Time::clockPinned())
    plk::Time::PinClock(static_cast<double>(headlessEpoch) +
                        static_cast<double>(plk::Time::frameCount() + 1) * plk::kHeadlessFrameSeconds);
  // The services' clock keeps running while an ad covers the game and the game clock is held.
  Services::sdk().Update(plk::Time::unscaledTime());
  plk::AdCover::Follow(Services::sdk().ads.Screen().showing, scene);
  if (Core* core = GameCore()) core->FollowPlayHold();
  AutoPlayer::Frame();
  AutoScreens::Frame();
  StagePlay::Frame();
}

void GameScene::ResetProcessState() {
  Services::sdk().Reset();
  plk::AdCover::Reset();
  gv::Reset();
  Localizer::Reset();
  DataManager::Reset();
  StoreCore::Reset();
  Ads::Reset();
  TJ::Reset();
  Util::Reset();
  NBSDK::Config::Reset();
  DVR::Reset();
  plk::Prefs::Reset();
  plk::Harness::Reset();
  plk::Time::Reset();
  plk::Tween::Reset();
  plk::App::Reset();
  plk::Input::Reset();
  plk::UiSystem::Reset();
  plk::Log::Reset();
  // The game's own process-wide state that the lines above do not cover.
  ButtonCommands::Reset();
  plk::WaitClock::Release();
  NBSDK::Fetcher::Reset();
  NBSDK::NBSDKManager::SetAttribution(nullptr);
  Bowl::links = {};
  Fonts::Reset();
  StagePlay::Reset();
  AutoPlayer::Reset();
  AutoScreens::Reset();
}
