/*
 * Clicks through the popups by itself: once a frame, Frame notes which ones are open, picks a
 * button on the topmost one that offers something to press, and clicks it at its centre.
 * Preferences turns the visit count and the keys held into an ordered wish list, so repeated
 * visits can take different routes. A button must stay the chosen one for kDwellFrames before the
 * click. What is remembered between frames sits in the single state object, which Reset clears;
 * Frame does nothing until it is enabled and the Core is loaded.
 */
#include "game/AutoScreens.h"

#include <array>
#include <set>
#include <string>
#include <vector>

#include "collection/BallMenu.h"
#include "common/gv.h"
#include "common/pd.h"
#include "game/Core.h"
#include "game/GameHarness.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "playfield/AutoPlayer.h"
#include "screens/Chest.h"
#include "screens/ChestPopup.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/NeedGoldPopup.h"
#include "screens/NewBallPopup.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/StartScreen.h"

namespace {

// The popups in the order they stack, the top one first.
enum Popup { NewBall, NeedGold, RemoveAds, ChestRoom, Present, BallMenuScreen, Doubling, OutOfBallsPopup,
             LevelEnd, Start, kPopups };
constexpr std::array<const char*, kPopups> kPopupNames = {
    "newBall", "needGold", "removeAds", "chestRoom", "present", "ballMenu", "doubleMultipliers",
    "outOfBalls", "levelComplete", "startScreen"};

// A visit runs from the frame a popup is first seen open until it is seen closed; since and
// pressed belong to that visit, while count goes on rising.
struct Visit {
  bool open = false;
  int count = 0;                  // visits so far, this one included
  double since = 0;               // game seconds, when this one began
  std::set<std::string> pressed;  // each button is pressed once a visit, the chests aside
};

// The buttons that show an ad.
const std::set<std::string> kAdButtons = {"getSpecialBall", "moreKeys", "openPresent", "doublePresent",
                                          "doubleIt", "anotherBall", "doubleXP"};

struct State {
  bool enabled = false;
  bool declineAds = false;
  std::array<Visit, kPopups> visits;
  plk::ObjectId aimed;    // the button it is about to press
  int64_t aimedSince = 0;  // frame it was first aimed at
  int64_t nextPressFrame = 0;
  int presses = 0;
};
State state;

bool Shown(const plk::Component* c) { return c && c->gameObject().activeInHierarchy(); }

bool IsOpen(const Core& core, Popup p) {
  switch (p) {
    case NewBall: return Shown(core.newBallPopup);
    case NeedGold: return Shown(core.needGold);
    case RemoveAds: return Shown(core.removeAdsPopup);
    case ChestRoom: return Shown(core.pickChestPopup);
    case Present: return Shown(core.chestPopup);
    case BallMenuScreen: return Shown(core.ballMenu);
    case Doubling: return Shown(core.doubleMultipliers);
    case OutOfBallsPopup: return Shown(core.outOfBalls);
    case LevelEnd: return Shown(core.levelComplete);
    case Start: return Shown(core.startScreen);
    case kPopups: break;
  }
  return false;
}

// What this visit presses, in preference order.
std::vector<std::string> Preferences(Popup p, const Visit& v, int keys) {
  // The count is already 1 on a first visit, so the even routes run on visits 2, 4, 6; doubleXP is
  // wanted on visits 1, 4, 7 and the ball collection on start screens 3, 7, 11.
  const bool even = v.count % 2 == 0;
  switch (p) {
    case NewBall: return even ? std::vector<std::string>{"getSpecialBall", "nextNewBall"}
                              : std::vector<std::string>{"nextNewBall"};
    case NeedGold: return {"closeNeedGold"};
    case RemoveAds: return {"noThanksAds"};
    case ChestRoom: return {keys > 0 ? "openChest" : "moreKeys", "chestContinue", "chestNoThanks"};
    case Present: return even ? std::vector<std::string>{"openPresent", "doublePresent"}
                              : std::vector<std::string>{"openPresent", "presentNoThanks"};
    case BallMenuScreen: return {"ballMenuCoins", "ballMenuBack"};
    case Doubling: return even ? std::vector<std::string>{"doubleIt", "noThanksDouble"}
                               : std::vector<std::string>{"noThanksDouble"};
    case OutOfBallsPopup: return even ? std::vector<std::string>{"anotherBall", "nextOutOfBalls"}
                                      : std::vector<std::string>{"nextOutOfBalls"};
    case LevelEnd: return v.count % 3 == 1 ? std::vector<std::string>{"chestRoom", "doubleXP", "next"}
                                           : std::vector<std::string>{"chestRoom", "next"};
    // Every fourth start screen, a look into the ball collection to buy a skin with gold.
    case Start: return v.count % 4 == 3 ? std::vector<std::string>{"ballsMenuOpen"}
                                        : std::vector<std::string>{};
    case kPopups: break;
  }
  return {};
}

// A chest-room button is worth pressing only on a chest still closed.
bool Pressable(const plk::Button& b, const std::string& name) {
  if (name != "openChest") return true;
  // The Chest component is looked for on the button's parent object; without one the button is not
  // pressed.
  const plk::GameObject* holder = b.gameObject().parent();
  const Chest* chest = holder ? holder->GetComponent<Chest>() : nullptr;
  return chest && !chest->isOpened;
}

void Press(const plk::UiSystem::ShownButton& b) {
  // AutoPlayer lets go before the click, and down and up share one point and one frame.
  AutoPlayer::Release();
  plk::Input::PointerDown(b.center.x, b.center.y);
  plk::Input::PointerUp(b.center.x, b.center.y);
}

}  // namespace

void AutoScreens::SetEnabled(bool on) { state.enabled = on; }
void AutoScreens::SetDeclineAds(bool on) { state.declineAds = on; }
bool AutoScreens::declineAds() { return state.declineAds; }

plk::Json AutoScreens::Visits() {
  plk::Json j = plk::Json::Object();
  for (int p = 0; p < kPopups; ++p)
    j.Set(kPopupNames[static_cast<size_t>(p)], static_cast<int64_t>(state.visits[static_cast<size_t>(p)].count));
  return j;
}
bool AutoScreens::enabled() { return state.enabled; }
int AutoScreens::pressCount() { return state.presses; }
// Clearing the state also switches the bot off and forgets the ad setting.
void AutoScreens::Reset() { state = {}; }

void AutoScreens::Frame() {
  Core* core = GameCore();
  if (!state.enabled || !core || !core->isLoaded) return;
  const double now = plk::Time::time();
  for (int p = 0; p < kPopups; ++p) {
    Visit& v = state.visits[p];
    const bool open = IsOpen(*core, static_cast<Popup>(p));
    // Opening starts a fresh visit: count 2 becomes 3, the time restarts and no button counts as
    // pressed. This also runs on frames where no press is allowed, so visits are not missed while
    // waiting.
    if (open && !v.open) v = {true, v.count + 1, now, {}};
    v.open = open;
  }
  const int64_t frame = plk::Time::frameCount();
  if (frame < state.nextPressFrame) return;
  const std::vector<plk::UiSystem::ShownButton> shown = plk::UiSystem::ShownButtons();
  const int keys = pd::saveData ? pd::saveData->keys : 0;
  for (int p = 0; p < kPopups; ++p) {
    Visit& v = state.visits[p];
    // A popup with nothing to press right now does not end the search; the next one down gets its
    // turn.
    if (!v.open) continue;
    std::vector<std::string> order = Preferences(static_cast<Popup>(p), v, keys);
    if (state.declineAds) {
      // Removing the ad buttons moves the rest up a rank, so a plain button that is now first
      // skips the patience wait below.
      std::erase_if(order, [](const std::string& name) { return kAdButtons.count(name) > 0; });
      if (p == Present) order = {"presentNoThanks"};  // the present opens only through an ad
    }
    for (size_t rank = 0; rank < order.size(); ++rank) {
      // The first choice may go at once; later ones wait until the popup has been open for
      // kPatienceSeconds, giving a preferred button time to appear.
      if (rank > 0 && now - v.since < kPatienceSeconds) break;
      const std::string& name = order[rank];
      // openChest may be pressed again within a visit; Pressable leaves out chests already opened.
      if (v.pressed.count(name) && name != "openChest") continue;
      for (const plk::UiSystem::ShownButton& b : shown) {
        if (!b.reachable || GameHarness::ButtonName(*b.button) != name || !Pressable(*b.button, name))
          continue;
        if (!(state.aimed == b.button->Id())) {
          state.aimed = b.button->Id();
          state.aimedSince = frame;
        }
        // Returning here holds the aim; moving on to another button would restart the dwell count.
        if (frame - state.aimedSince < kDwellFrames) return;
        plk::Log::Message(std::string("Bot pressed ") + kPopupNames[static_cast<size_t>(p)] + ":" + name);
        v.pressed.insert(name);
        ++state.presses;
        state.aimed = {};
        // Aiming resumes only after this pause, then dwells again: if kDwellFrames were 10, a
        // press at frame 100 would put the next aim at 110 and its press at 120 at the earliest.
        state.nextPressFrame = frame + kDwellFrames;
        Press(b);
        return;
      }
    }
  }
}
