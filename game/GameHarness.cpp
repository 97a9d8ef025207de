/*
 * Lets scripts drive the running game and read its state. Register adds two kinds of hooks to the
 * platform's harness: dump sections, which build JSON from the globals, the save record, the
 * controller and the SDK services, and commands, which set up ad and purchase outcomes, switch the
 * language, start stages or press buttons. A section is a function, so it reads its values when
 * called, not at registration. Many hooks hold the controller or the scene by reference, so both
 * must outlive them. A command given bad arguments writes its usage to the error string and
 * returns false.
 */
#include "game/GameHarness.h"

#include <optional>
#include <algorithm>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "collection/BallMenu.h"
#include "collection/BallsMenuBtn.h"
#include "common/ButtonCore.h"
#include "common/DataManager.h"
#include "common/SaveDataCodec.h"
#include "common/ScreenButton.h"
#include "common/Services.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/AutoScreens.h"
#include "game/CollectionHarness.h"
#include "game/Core.h"
#include "game/StagePlay.h"
#include "localisation/LocalizedText.h"
#include "localisation/Localizer.h"
#include "monetisation/Ads.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/NimboAdEventManager.h"
#include "monetisation/NimboAdManager.h"
#include "monetisation/PersistentData.h"
#include "platform/GameObject.h"
#include "platform/Harness.h"
#include "platform/Json.h"
#include "platform/Tween.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiHarness.h"
#include "platform/ui/UiSystem.h"
#include "playfield/MeterManager.h"
#include "playfield/AutoPlayer.h"
#include "playfield/Ball.h"
#include "playfield/Bowl.h"
#include "playfield/GoalTrigger.h"
#include "playfield/World.h"
#include "remoteconfig/Config.h"
#include "remoteconfig/DynamicVariable.h"
#include "screens/ChestPopup.h"
#include "screens/ChestPopup.h"
#include "screens/DebugLayer.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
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

using plk::Json;

namespace {
// An empty list becomes an empty array, not null.
Json IntVector(const std::vector<int32_t>& v) {
  Json a = Json::Array();
  for (int32_t x : v) a.push_back(x);
  return a;
}

// The record member by member, in file order; absent lists and strings are null.
// The language in use and every text the string service refills, in registration order.
Json LocalizerSection() {
  Json texts = Json::Array();
  for (const TextReference& r : Localizer::TextReferences) {
    // The text may be gone while its reference is still listed. Both casts then give null, and the
    // entry stays in the dump with its key, an empty text, a default font and zero spacings.
    plk::TextTarget* target = r.reference.Get();
    auto* t = dynamic_cast<plk::Text*>(target);
    auto* w = dynamic_cast<plk::TextMesh*>(target);
    // A target is either a screen text or a text in the world, and the two keep their font under
    // different member names.
    const plk::FontFace face = t ? t->font : w ? w->face : plk::FontFace{};
    Json o = Json::Object();
    o.Set("key", r.key);
    o.Set("num", r.num);
    o.Set("text", t ? t->text : w ? w->text : std::string());
    o.Set("font", face.file);
    o.Set("face", static_cast<int64_t>(face.faceIndex));
    o.Set("characterSpacing", static_cast<double>(target ? target->CharacterSpacing() : 0));
    o.Set("lineSpacing", static_cast<double>(target ? target->LineSpacing() : 0));
    texts.push_back(std::move(o));
  }
  Json j = Json::Object();
  j.Set("language", Localizer::ActiveLanguage());
  // The size of the string table, not the number of texts on screen.
  j.Set("entries", static_cast<int64_t>(Localizer::KeyData.size()));
  j.Set("texts", std::move(texts));
  return j;
}

// Goes through the codec's record instead of naming the fields, so a member added to the codec
// shows up here without a change. Before the save is loaded the whole section is null.
Json SaveSection() {
  if (!pd::saveData) return nullptr;
  Json j = Json::Object();
  for (plk::Nrbf::Member& m : SaveDataCodec::ToRecord(*pd::saveData).members) {
    // Each member holds one of several types; the visitor picks the JSON form at compile time:
    // null for an absent value, an array for the two list types, and a direct conversion for the
    // rest. A new type in the variant must either convert to Json or get its own branch.
    Json v = std::visit(
        [](auto& x) -> Json {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::monostate>) {
            return nullptr;
          } else if constexpr (std::is_same_v<T, plk::Nrbf::Int32List> ||
                               std::is_same_v<T, plk::Nrbf::StringList>) {
            Json a = Json::Array();
            // The count comes from size, not from the length of items, so spare slots at the end
            // stay out: size 3 over 4 slots gives three entries. items must hold at least size
            // elements.
            for (int32_t i = 0; i < x.size; ++i) {
              // A string inside a list can itself be absent; it is written as null so that the
              // entries after it keep their positions.
              if constexpr (std::is_same_v<T, plk::Nrbf::Int32List>)
                a.push_back(x.items[static_cast<size_t>(i)]);
              else
                a.push_back(x.items[static_cast<size_t>(i)] ? Json(*x.items[static_cast<size_t>(i)])
                                                            : Json(nullptr));
            }
            return a;
          } else {
            return Json(x);
          }
        },
        m.value);
    j.Set(m.name, std::move(v));
  }
  return j;
}

// The keys match the names of the globals, so a script can look a value up under the name the code
// uses.
Json GvSection() {
  Json j = Json::Object();
  j.Set("purchaseAvailable", gv::purchaseAvailable);
  j.Set("GAOK", gv::GAOK);
  j.Set("frenzyAmt", gv::frenzyAmt);
  j.Set("triggerDoubleMultipliers", gv::triggerDoubleMultipliers);
  j.Set("freshLevel", gv::freshLevel);
  j.Set("hasAskedRate", gv::hasAskedRate);
  // JSON has no time type: the time point becomes whole seconds since its clock's epoch, with the
  // fraction dropped, so 12.9 s gives 12.
  j.Set(
      "startedGameTime",
      static_cast<int64_t>(
          std::chrono::duration_cast<std::chrono::seconds>(gv::startedGameTime.time_since_epoch()).count()));
  j.Set("score", gv::score);
  j.Set("levelTransition", gv::levelTransition);
  j.Set("levelDone", gv::levelDone);
  j.Set("prevLevelBallAmt", gv::prevLevelBallAmt);
  j.Set("hasScored", gv::hasScored);
  j.Set("forceKey", gv::forceKey);
  j.Set("totalBallsSpawning", gv::totalBallsSpawning);
  j.Set("amazingPopupLoc", gv::amazingPopupLoc);
  j.Set("deviceMode", gv::deviceMode);
  j.Set("levelLocation", gv::levelLocation);
  j.Set("wasNewHighScore", gv::wasNewHighScore);
  j.Set("worldMax", gv::worldMax);
  j.Set("bossMax", gv::bossMax);
  j.Set("gotChest", gv::gotChest);
  j.Set("keyInLevel", gv::keyInLevel);
  j.Set("keyFrequencyLoc", gv::keyFrequencyLoc);
  j.Set("removeAdsLevels", IntVector(gv::removeAdsLevels));
  j.Set("rateLevels", IntVector(gv::rateLevels));
  j.Set("chestRewards", IntVector(gv::chestRewards));
  j.Set("presentRewards", IntVector(gv::presentRewards));
  j.Set("coolCount", gv::coolCount);
  j.Set("activeTextSpam", gv::activeTextSpam);
  j.Set("activeCoinSpam", gv::activeCoinSpam);
  j.Set("retriesThisLevel", gv::retriesThisLevel);
  j.Set("shouldShowRemoveAdsPopup", gv::shouldShowRemoveAdsPopup);
  j.Set("adLock", gv::adLock);
  j.Set("didWatchVideoForPresent", gv::didWatchVideoForPresent);
  return j;
}

// An empty slot gives null, which tells it apart from a stage with an empty path.
Json Slot(const plk::Handle<World>& w) {
  return w ? Json(w->resourcePath) : Json(nullptr);
}

// Written as an array in the order x, y, z.
Json Vec(const plk::Vec3& v) {
  Json a = Json::Array();
  a.push_back(v.x);
  a.push_back(v.y);
  a.push_back(v.z);
  return a;
}

// Every ball of the stage in creation order; destroyed ones are left out.
Json BallsSection(Core& core) {
  Json a = Json::Array();
  for (const auto& h : core.balls) {
    const Ball* b = h.Get();
    // Skipping shifts the later entries: if the second of five balls is destroyed, the third one
    // is listed at index 1. Scripts should not treat the index as a ball's identity.
    if (!b) continue;
    Json j = Json::Object();
    j.Set("scored", b->scored);
    j.Set("lost", b->lost);
    j.Set("active", b->gameObject().activeSelf());
    // Relative to the ball's parent, whereas StageSection reports the stage's position in the
    // world; the two cannot be compared directly.
    j.Set("position", Vec(b->gameObject().localPosition()));
    j.Set("scale", b->savedScale);
    j.Set("skin", b->ShownSkin());
    a.push_back(std::move(j));
  }
  return a;
}

// The stage in play: its path, pose and flags, and the counts of its pieces that matter.
Json StageSection(const plk::Handle<World>& w) {
  // Serves both the stage in play and the incoming one; an empty slot gives null.
  if (!w) return nullptr;
  Json j = Json::Object();
  const plk::GameObject& o = w->gameObject();
  j.Set("path", w->resourcePath);
  j.Set("position", Vec(o.position()));
  // The third angle is the lean that Core::LeanStage sets while the stage is steered.
  j.Set("rotation", Vec(o.localEulerAngles()));
  j.Set("isBoss", w->isBoss);
  j.Set("isAlwaysReset", w->isAlwaysReset);
  // Tests the funnel's own switch, so it can read true while the whole stage is hidden. The dish
  // below is tested the same way.
  j.Set("funnelShown", w->LevelFunnel && w->LevelFunnel->activeSelf());
  j.Set("dishShown", w->CompleteDish && w->CompleteDish->activeSelf());
  j.Set("tweening", plk::Tween::IsTweening(const_cast<plk::GameObject*>(&o)));
  return j;
}

// The three slots give only the stages' paths; "stage" and "incoming" describe two of them in
// full.
Json CoreSection(Core& core) {
  Json j = Json::Object();
  j.Set("isLoaded", core.isLoaded);
  j.Set("isFocused", core.isFocused);
  j.Set("previousWorld", Slot(core.previousWorld));
  j.Set("world", Slot(core.world));
  j.Set("nextWorld", Slot(core.nextWorld));
  j.Set("levelPath", core.savedLevel());
  Json last = Json::Array();
  for (const std::string& p : core.lastLevels()) last.push_back(p);
  j.Set("previousLevels", std::move(last));
  // Counts the balls that still exist, scored and lost ones included; "ballsInPlay" is the
  // controller's own answer and can differ.
  int64_t live = 0;
  for (const auto& b : core.balls)
    if (b) ++live;
  j.Set("balls", live);
  j.Set("ballsInPlay", core.CheckBalls());
  j.Set("stage", StageSection(core.world));
  j.Set("incoming", StageSection(core.nextWorld));
  return j;
}

// A screen under a hidden parent counts as hidden even if its own switch is on; a missing screen
// counts as hidden too.
bool Shown(const plk::Component* c) {
  return c && c->gameObject().activeInHierarchy();
}

// For the plain flags a screen that does not exist reads the same as one that is hidden: false.
Json ScreensSection(Core& core) {
  Json j = Json::Object();
  Json consent = Json::Object();
  GDPRManager* g = core.gdprManager;
  // shownWindow() indexes this list, so the names must stay in the order of its numbers, 0 to 3. A
  // negative number means no window and is reported as null.
  static const char* kWindows[] = {"welcome", "information", "options", "warning"};
  int w = g ? g->shownWindow() : -1;
  consent.Set("shown", Shown(g));
  consent.Set("window", w >= 0 ? Json(kWindows[w]) : Json(nullptr));
  // Without persistent data these four keys are left out altogether, not set to false.
  if (g && g->persistantData) {
    consent.Set("analyticsOn", g->persistantData->analyticsOn);
    consent.Set("personalisedAds", g->persistantData->personalisedAds);
    consent.Set("consentOn", g->persistantData->consentOn);
    consent.Set("optionMode", g->optionMode);
  }
  j.Set("consent", std::move(consent));
  j.Set("maxOverlay", Shown(core.maxOverlay));
  j.Set("restoreBtn",
        core.maxOverlay && core.maxOverlay->restoreBtn && core.maxOverlay->restoreBtn->activeInHierarchy());
  j.Set("removeAdsBtn", core.maxOverlay && core.maxOverlay->removeAdsBtn &&
                            core.maxOverlay->removeAdsBtn->activeInHierarchy());
  Json bar = Json::Object();
  bar.Set("shown", Shown(core.removeAdsBar));
  std::string frame;
  if (RemoveAdsBar* b = core.removeAdsBar) {
    // Each frame's own switch is tested, so the chosen frame is reported even while the bar is
    // hidden. The loop does not stop at a match: with both "phone" and "tablet" on, "tablet" is
    // reported.
    const std::pair<const char*, plk::GameObject*> frames[] = {{"phone", b->phone},
                                                               {"phoneOld", b->phoneOld},
                                                               {"tablet", b->tablet},
                                                               {"androidPhoneNew", b->androidPhoneNew}};
    for (auto& [name, o] : frames)
      if (o && o->activeSelf()) frame = name;
  }
  // No active frame gives null.
  bar.Set("frame", frame.empty() ? Json(nullptr) : Json(frame));
  j.Set("removeAdsBar", std::move(bar));
  j.Set("startScreen", Shown(core.startScreen));
  j.Set("startHand", core.startScreen && core.startScreen->pointer && core.startScreen->pointer->activeInHierarchy());
  j.Set("ballsMenuBtn", Shown(core.ballsMenuBtn));
  j.Set("meter", Shown(core.meterManager));
  j.Set("processing", Shown(core.processing));
  j.Set("removeAdsPopup", Shown(core.removeAdsPopup));
  j.Set("lock", core.Lock && core.Lock->activeInHierarchy());
  j.Set("settingsWindow", core.maxOverlay && core.maxOverlay->settingsWindow &&
                              core.maxOverlay->settingsWindow->activeInHierarchy());
  j.Set("levelComplete", Shown(core.levelComplete));
  j.Set("outOfBalls", Shown(core.outOfBalls));
  j.Set("skipLevelBtn", Shown(core.skipLvlBtn));
  j.Set("doubleMultipliers", Shown(core.doubleMultipliers));
  j.Set("niceJobAward", Shown(core.niceJobAward));
  j.Set("chestPopup", Shown(core.chestPopup));
  j.Set("bowl", Shown(core.bowl));
  j.Set("newBallPopup", Shown(core.newBallPopup));
  j.Set("needGold", Shown(core.needGold));
  j.Set("pickChestPopup", Shown(core.pickChestPopup));
  j.Set("ballMenu", Shown(core.ballMenu));
  j.Set("debugLayer", Shown(core.debugLayer));
  // What the reward screens hold: the coins the level-complete screen paid, the present's gold,
  // the out-of-balls countdown's fill (1 full, 0 run out).
  j.Set("coinsPaid", core.levelComplete ? Json(core.levelComplete->totalCollected) : Json(nullptr));
  // Null stands for a missing popup, so a 0 is an amount that the popup really holds.
  j.Set("presentAmount", core.chestPopup ? Json(core.chestPopup->savedRewardAmt) : Json(nullptr));
  j.Set("outOfBallsTimer",
        core.outOfBalls && core.outOfBalls->fillTimer ? Json(core.outOfBalls->fillTimer->fillAmount) : Json(nullptr));
  return j;
}

// The placement policy and the wrapper's flags; the interval clock as seconds since its start.
Json AdPolicySection(Core& core) {
  // The keys come from two objects, the placement policy and the ad event manager; if either is
  // missing, its keys are absent.
  Json j = Json::Object();
  if (Ads* a = core.adsRef) {
    j.Set("wasSetup", a->wasSetup);
    j.Set("rewardType", a->rewardType);
    j.Set("gotReward", a->gotReward);
    j.Set("didSetupBanner", a->didSetupBanner);
    // kEarliest marks a clock that has not been started; it gives null, not a huge time. Otherwise
    // milliseconds become seconds: a difference of 12500 gives 12.5.
    j.Set("secondsSinceStart", a->startTime == Ads::kEarliest
                                   ? Json(nullptr)
                                   : Json(static_cast<double>(Ads::Now() - a->startTime) / 1000.0));
    j.Set("isRetryInterstitial", Ads::isRetryInterstitial);
    j.Set("isMiddleAd", Ads::isMiddleAd);
  }
  if (NimboAdEventManager* e = core.nimboAdManager ? core.nimboAdManager->adEvent : nullptr) {
    j.Set("adsReady", e->adsReady);
    j.Set("interstitialAvailable", e->interstitialAvailable);
    j.Set("rewardVideoAvailable", e->rewardVideoAvailable);
    j.Set("rewardVideoAvailable2", e->rewardVideoAvailable2);
    j.Set("bannerAvailable", e->bannerAvailable);
  }
  return j;
}

// Every remote variable by name with its current value, and the cohort the launch joined.
template <class T>
void AddVariables(Json& out) {
  // Each value type has its own registry of variables. The cast takes the current value out of the
  // variable object before it goes into the JSON.
  for (auto* v : NBSDK::DynamicVariable<T>::dynamicVariables().InOrder())
    out.Set(v->Name(), Json(static_cast<T>(*v)));
}

// A variable of a fifth type would appear only after a call for that type is added here.
Json TuningSection() {
  Json vars = Json::Object();
  AddVariables<bool>(vars);
  AddVariables<int64_t>(vars);
  AddVariables<double>(vars);
  AddVariables<std::string>(vars);
  Json j = Json::Object();
  j.Set("variables", std::move(vars));
  j.Set("COHORT_ID", NBSDK::Config::COHORT_ID());
  return j;
}

// The SDK services hand over their state as JSON text; parsing it puts it into the dump as nested
// data, not as one long string. Text that does not parse becomes null.
Json Parsed(const std::string& text) {
  return Json::Parse(text).value_or(Json(nullptr));
}

// The ad unit a script names by its role.
std::optional<std::string> AdUnit(Core& core, const std::string& role) {
  // Needs the ad manager and its event object; without them no role resolves, just as with an
  // unknown role.
  NimboAdEventManager* e = core.nimboAdManager ? core.nimboAdManager->adEvent : nullptr;
  if (!e) return std::nullopt;
  if (role == "interstitial") return e->interstitialId[0];
  if (role == "banner") return e->bannerId[0];
  if (role == "rewarded") return e->rewardedId[0];
  if (role == "rewarded2") return e->rewardedId[1];
  return std::nullopt;
}

// Joins the arguments from the given index with single spaces: {"rewarded", "closed", "early"}
// from 1 gives "closed early". An index past the end gives an empty string.
std::string Joined(const std::vector<std::string>& a, size_t from) {
  std::string s;
  for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
  return s;
}
}  // namespace

// Gives scripts the name by which they click a button. If an object carries both components, the
// ButtonCore's ID wins; with neither the name is empty.
std::string GameHarness::ButtonName(const plk::Button& b) {
  if (const ButtonCore* c = b.gameObject().GetComponent<ButtonCore>()) return c->buttonID;
  if (const ScreenButton* s = b.gameObject().GetComponent<ScreenButton>()) return s->name;
  return "";
}

void GameHarness::Register(plk::Scene& scene, Core& core) {
  using H = plk::Harness;
  // Scripted pointers, `click` by button name, `back` (Escape), the dump's `buttons` and `backStack`.
  plk::UiHarness::Install(ButtonName);
  CollectionHarness::Register(core);
  H::AddDumpSection("gv", [] { return GvSection(); });
  H::AddDumpSection("play", [] { return StagePlay::Summary(); });
  H::AddDumpSection("save", [] { return SaveSection(); });
  H::AddDumpSection("tuning", [] { return TuningSection(); });
  H::AddDumpSection("localizer", [] { return LocalizerSection(); });
  H::AddDumpSection("saveFile", [] {
    Json j = Json::Object();
    j.Set("path", DataManager::FilePath());
    // "saves" counts the attempts and "written" is kept apart, so a script can compare the two.
    j.Set("saves", DataManager::Stats().attempted);
    j.Set("written", DataManager::Stats().written);
    return j;
  });
  H::AddDumpSection("core", [&core] { return CoreSection(core); });
  H::AddDumpSection("balls", [&core] { return BallsSection(core); });
  H::AddDumpSection("screens", [&core] { return ScreensSection(core); });
  H::AddDumpSection("analytics", [] { return Parsed(Services::sdk().analytics.DumpJson()); });
  H::AddDumpSection("attribution", [] { return Parsed(Services::sdk().attribution.DumpJson()); });
  H::AddDumpSection("ads", [] { return Parsed(Services::sdk().ads.DumpJson()); });
  H::AddDumpSection("adPolicy", [&core] { return AdPolicySection(core); });
  H::AddDumpSection("purchases", [] { return Parsed(Services::sdk().store.DumpJson()); });
  H::AddDumpSection("haptics", [] { return Parsed(Services::sdk().haptics.DumpJson()); });

  H::RegisterCommand("ad", [&core](const std::vector<std::string>& a, std::string* error) {
    const char* usage =
        "ad interstitial|banner|rewarded|rewarded2 watched|no-fill|closed-early|failed-to-play";
    // The comma expression first stores the text, then returns false; the other commands fail the
    // same way. error must not be null.
    if (a.size() < 2) return *error = usage, false;
    // The unit is looked up when the command runs, not at registration, so an ad manager set up
    // later is found.
    std::optional<std::string> unit = AdUnit(core, a[0]);
    std::optional<plk::AdOutcome> outcome = plk::AdOutcomeFromName(Joined(a, 1));
    // An unknown role, an unknown outcome and a missing ad manager all end in the same usage
    // message.
    if (!unit || !outcome) return *error = usage, false;
    Services::sdk().ads.ScriptNext(*unit, *outcome);
    return true;
  });
  // Switches the language as the game's own switch does; the texts on screen that show an
  // English entry are put under the string service first, so that they follow.
  H::RegisterCommand("language", [&scene](const std::vector<std::string>& a, std::string* error) {
    const auto& codes = gv::kLanguages;
    // The codes are checked against the game's own list, but the message spells them out by hand:
    // a new language has to be added to it as well.
    if (a.size() != 1 || std::find(codes.begin(), codes.end(), a[0]) == codes.end())
      return *error = "language eng|fr|de|es|ru|zh|ja|ko", false;
    LocalizedText::AttachMatching(scene);
    gv::SetLanguage(a[0]);
      return true;
    });
  // "on" steers the stage, "all" also answers every screen and popup, "noads" does so declining
  // every ad, "off" stops both.
  H::RegisterCommand("autoplay", [](const std::vector<std::string>& a, std::string* error) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "all" && a[0] != "noads" && a[0] != "off"))
      return *error = "autoplay on|all|noads|off", false;
    // Every mode sets all three switches, so nothing is left over from the mode before: "noads"
    // turns on steering, answering and declining, and a following "all" keeps the first two and
    // turns declining off.
    AutoPlayer::SetEnabled(a[0] != "off");
    AutoScreens::SetEnabled(a[0] == "all" || a[0] == "noads");
    AutoScreens::SetDeclineAds(a[0] == "noads");
    return true;
  });
  H::AddDumpSection("autoplay", [] {
    Json j = Json::Object();
    j.Set("steering", AutoPlayer::enabled());
    j.Set("screens", AutoScreens::enabled());
    j.Set("presses", static_cast<int64_t>(AutoScreens::pressCount()));
    j.Set("declineAds", AutoScreens::declineAds());
    j.Set("visits", AutoScreens::Visits());
    return j;
  });
  H::RegisterCommand("stage", [&core](const std::vector<std::string>& a, std::string* error) {
    const char* usage = "stage PATH [SEED]";
    if (a.empty() || a.size() > 2) return *error = usage, false;
    // Without a second argument the seed is always 1, so repeated runs start from the same seed.
    uint64_t seed = 1;
    if (a.size() == 2) {
      try {
        // stoull throws when the text does not start with a number or the number is too large;
        // both cases end in the usage message.
        seed = std::stoull(a[1]);
      } catch (const std::exception&) {
        return *error = usage, false;
      }
    }
    StagePlay::Start(core, a[0], seed);
    return true;
  });
  // Stands in for a player's skill on any stage: every ball in play reaches the stage's goal, or
  // every one falls off the stage (found lost by its own check on the next frame).
  H::RegisterCommand("balls", [&core](const std::vector<std::string>& a, std::string* error) {
    // A wrong number of arguments leaves the word empty, so the one test below catches it together
    // with an unknown word.
    const std::string what = a.size() == 1 ? a[0] : "";
    if (what != "score" && what != "lose") return *error = "balls score|lose", false;
    World* w = core.world.Get();
    // With no stage in play the goal is null too. That stops "score" but not "lose", which needs
    // no goal.
    GoalTrigger* goal = w ? w->gameObject().GetComponentInChildren<GoalTrigger>(true) : nullptr;
    if (what == "score" && !goal) return *error = "balls score: the stage in play has no goal", false;
    std::vector<plk::Handle<Ball>> live = core.balls;  // scoring may change the list
    for (const plk::Handle<Ball>& h : live) {
      Ball* b = h.Get();
      // Each ball is tested at its own turn, because scoring an earlier one may have destroyed or
      // settled it. Balls already scored or lost are not counted again.
      if (!b || b->scored || b->lost) continue;
      // Calls the ball's own trigger handler with the goal's object, so the score goes through the
      // game's code and not through a flag set here.
      if (what == "score") b->OnTriggerEnter(goal->gameObject());
      else b->gameObject().SetLocalPosition({0, Ball::kLostBelowY * 2, 0});
    }
    return true;
  });
  H::RegisterCommand("command", [&core](const std::vector<std::string>& a, std::string* error) {
    if (a.size() != 1) return *error = "command NAME", false;
    // Runs a button's command by name with no button behind it, so the handler receives null. The
    // result says only that one name was given, not that a command of that name exists.
    core.ButtonClick(a[0], nullptr);
    return true;
  });
  H::RegisterCommand("purchase", [](const std::vector<std::string>& a, std::string* error) {
    // A wrong number of arguments and an unknown name both leave the outcome empty, so one test
    // covers them.
    std::optional<plk::PurchaseOutcome> outcome =
        a.size() == 1 ? plk::PurchaseOutcomeFromName(a[0]) : std::nullopt;
    if (!outcome) return *error = "purchase succeed|fail|cancel", false;
    // Only sets the outcome; the purchase itself still has to be started in the game.
    Services::sdk().store.ScriptNextPurchase(*outcome);
    return true;
  });
}
