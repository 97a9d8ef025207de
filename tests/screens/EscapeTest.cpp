// Escape on every screen that has a way out: nothing until the decline button shows, then exactly
// what pressing that button does.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "collection/BallMenu.h"
#include "monetisation/ConsentToggle.h"
#include "monetisation/NimboAdManager.h"
#include "platform/Json.h"
#include "platform/ui/BackStack.h"
#include "platform/ui/Button.h"
#include "screens/AdScreens.h"
#include "screens/Chest.h"
#include "screens/ChestPopup.h"
#include "screens/DebugMenu.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/MaxOverlay.h"
#include "screens/NeedGoldPopup.h"
#include "screens/NewBallPopup.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/RemoveAdsPopup.h"
#include "tests/screens/ScreenFixture.h"

namespace {

using plk::BackStack;
using plk::GameObject;

// Null counts as not shown, and so does an object that is active itself but sits under a hidden
// parent.
bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

// Compares two ways out of the same screen. TakeWayOut runs a case from a fresh install, once
// through a click on the decline button and once through BackStack::Back, and Snapshot turns the
// resulting state into text. Equal texts mean that Escape did what the button does, including its
// log lines, haptics and analytics.
class EscapeTest : public ScreenTest {
 protected:
  // One screen with a way out. `open` starts the game and opens it; `decline` shows after
  // `declineAfter` seconds; `popup` is what Escape takes away (hidden once the way out is taken).
  struct Case {
    const char* label;
    // These are functions, not pointers, because the objects belong to a running game and each run
    // of a case starts a new one.
    std::function<void()> open;
    std::function<GameObject*()> popup;
    std::function<GameObject*()> decline;
    // 0 means the button is there as soon as the screen opens, so the check for a too early Escape
    // is skipped.
    double declineAfter;
    bool debug = false;
    // Needed where the popup object itself stays visible afterwards, as with a rewarded ad that
    // goes on behind its question.
    std::function<GameObject*()> gone = nullptr;  // hidden once the way out is taken; `popup` when null
  };

  // A press and release at the button's centre through the pointer, handled in the next frame.
  void Click(GameObject* button) {
    // A failed assertion leaves just this helper; the calling test runs on.
    ASSERT_NE(button, nullptr);
    for (const plk::UiSystem::ShownButton& b : plk::UiSystem::ShownButtons()) {
      if (&b.button->gameObject() != button) continue;
      // A covered button fails here, before the press could land on whatever lies above it.
      ASSERT_TRUE(b.reachable) << button->name() << " is covered";
      while (b.button->armsIn() > 0) Frames(1);  // a button just shown takes no click yet
      plk::Input::PointerDown(b.center.x, b.center.y);
      plk::Input::PointerUp(b.center.x, b.center.y);
      Frames(1);
      return;
    }
    FAIL() << button->name() << " is not shown";
  }

  // The moments things happened, which differ by the frame a click waits for its handling.
  static plk::Json Timeless(const plk::Json& j) {
    if (j.isArray()) {
      plk::Json a = plk::Json::Array();
      for (const plk::Json& i : j.items()) a.push_back(Timeless(i));
      return a;
    }
    if (!j.isObject()) return j;
    plk::Json o = plk::Json::Object();
    for (const auto& [key, value] : j.members())
      if (key != "t" && key != "elapsed" && key != "remaining" && key != "startedGameTime" &&
          key != "outOfBallsTimer")
        o.Set(key, Timeless(value));
    return o;
  }

  // What the player and the services can tell apart.
  static std::string Snapshot() {
    const plk::Json dump = plk::Harness::Dump();
    plk::Json s = plk::Json::Object();
    // A section absent from the dump is left out, so one that exists after just one of the two
    // ways makes the texts differ.
    for (const char* section : {"screens", "save", "gv", "collection", "analytics", "purchases", "backStack"})
      if (const plk::Json* j = dump.Find(section)) s.Set(section, Timeless(*j));
    // The click lines from the log, in order. Escape has to leave the same ones as a press on the
    // button.
    plk::Json said = plk::Json::Array();
    for (const plk::LogLine& l : plk::Log::History())
      if (l.text.find("Button Clicked") != std::string::npos) said.push_back(l.text);
    s.Set("buttons", std::move(said));
    // Keeps the pattern of each haptic entry and drops its other fields.
    plk::Json felt = plk::Json::Array();
    if (const plk::Json* h = dump.Find("haptics"))
      for (const plk::Json& e : h->items())
        if (const plk::Json* p = e.Find("pattern")) felt.push_back(*p);
    s.Set("haptics", std::move(felt));
    if (const plk::Json* ads = dump.At("ads.screen")) s.Set("adScreen", Timeless(*ads));
    return s.Dump(1);
  }

  // Opens the case's screen, takes its way out by Escape or by the button, and returns the state
  // two seconds later.
  std::string TakeWayOut(const Case& c, bool escape) {
    FreshInstall();  // both ways start from the same first start
    // Must precede open, which starts the game.
    debug_ = c.debug;
    c.open();
    // Looked up once and used again after the way out, whereas `gone` is looked up at the end.
    GameObject* popup = c.popup();
    EXPECT_TRUE(Shown(popup)) << "opened";
    if (c.declineAfter > 0) {
      if (escape) {
        // A refused Escape must also have no effect, which the check one frame later confirms.
        EXPECT_FALSE(BackStack::Back()) << "Escape before the decline button shows";
      }
      Frames(1);
      EXPECT_TRUE(Shown(popup)) << "stays open";
    }
    // The extra 0.1 s puts the check safely past the moment the button appears.
    Run(c.declineAfter + 0.1);
    EXPECT_TRUE(Shown(c.decline())) << "the decline button shows";
    if (escape) {
      EXPECT_TRUE(BackStack::Back());
      // Click also runs a frame after its release, so both ways get one here.
      Frames(1);
    } else {
      Click(c.decline());
    }
    Frames(1);  // the services answer in their next update
    EXPECT_FALSE(Shown(c.gone ? c.gone() : popup))
        << (escape ? "Escape" : "the button") << " took the way out";
    // Gives whatever follows the closing time to reach the snapshot.
    Run(2);
    return Snapshot();
  }

  // In play once the services are up: the rewarded ad and the banner strip loaded, the store open.
  void Playing() {
    StartPlaying();
    // These 3 seconds let the rewarded ad load. Cases that need a game without a loaded ad call
    // StartPlaying directly.
    Run(3);
    ASSERT_TRUE(core_->adsRef->GetRewardAvailable());
  }
  void FreshInstall() {
    // The game is stopped before its folder goes, so that it is not running on files that are
    // being removed.
    Stop();
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  // Stays on the consent screen, unlike StartPlaying.
  void StartOnConsent() {
    Start();
    Run(1);
  }
  // Goes through the information window to the options, switches analytics off and confirms. This
  // brings up the warning, window3, in place of the game.
  void AnalyticsOffWarning() {
    StartOnConsent();
    GDPRManager* g = core_->gdprManager;
    g->MoreInfoBtn();
    g->MoreInfoBtn2();
    g->analyticsToggle->Toggle(false);
    g->PlayBtn2();
  }
  void AskingToCloseTheAd() {
    Playing();
    core_->ButtonClick("doubleXP");
    Run(1);
    // Closing the ad after one second is too early for the reward, so the question whether to
    // close appears. The short run afterwards lets the ad screen show it.
    Services::sdk().ads.CloseAd();
    Run(0.1);
  }
  AdScreens* Ads() const { return scene_->Find("AdScreens")->GetComponent<AdScreens>(); }
  // Passes a null parent through as null, so a missing window fails a Shown check instead of
  // crashing.
  GameObject* Named(GameObject* under, const char* path) const {
    return under ? under->FindChild(path) : nullptr;
  }
};

TEST_F(EscapeTest, EveryWayOutTakesEscapeOnceItShowsWithTheButtonsOwnEffect) {
  // Each entry gives the label, how to open the screen, its popup, its decline button and the
  // delay, then optionally the debug switch and what must be hidden afterwards. Most delays come
  // from the screens' own constants and so follow a change there.
  const Case cases[] = {
      {"double multipliers",
       [this] {
         Playing();
         core_->doubleMultipliers->Open();
       },
       [this] { return &core_->doubleMultipliers->gameObject(); },
       [this] { return core_->doubleMultipliers->noThanksBtn; }, DoubleMultipliers::kNoThanksAfter},
      {"remove-ads offer",
       [this] {
         Playing();
         gv::shouldShowRemoveAdsPopup = true;
         core_->removeAdsPopup->Open();
       },
       [this] { return &core_->removeAdsPopup->gameObject(); },
       [this] { return core_->removeAdsPopup->noThanksBtn; }, RemoveAdsPopup::kNoThanksAfter},
      {"out of balls with the extra-ball ad",
       [this] {
         Playing();
         core_->outOfBalls->Open();
       },
       [this] { return &core_->outOfBalls->gameObject(); },
       [this] { return core_->outOfBalls->noThanksBtn; }, OutOfBalls::kNoThanksAfter},
      {"present",
       [this] {
         Playing();
         gv::gotChest = true;
         core_->chestPopup->Open();
       },
       [this] { return &core_->chestPopup->gameObject(); },
       [this] { return core_->chestPopup->noThanksBtn; }, 3},
      {"new ball",
       [this] {
         Playing();
         core_->newBallPopup->Open();
       },
       [this] { return &core_->newBallPopup->gameObject(); },
       [this] { return core_->newBallPopup->arrow; }, NewBallPopup::kShowNextAfter},
      {"need gold, over the collection",
       [this] {
         Playing();
         core_->ButtonClick("ballsMenuOpen");
         // A fresh install has no gold, so this click brings up the popup. With enough gold the
         // same click starts the roulette.
         core_->ButtonClick("ballMenuCoins");
       },
       [this] { return &core_->needGold->gameObject(); },
       [this] { return core_->needGold->closeBtn; }, 0},
      {"level complete: next instead of the coins ad",
       [this] {
         Playing();
         // The arrow comes after two waits, one following the other, hence the sum. Afterwards the
         // arrow has to be gone, not the screen.
         core_->levelComplete->Open();
       },
       [this] { return &core_->levelComplete->gameObject(); },
       [this] { return core_->levelComplete->arrow; },
       LevelComplete::kArrowAfter + LevelComplete::kNextBtnAfter, false,
       [this] { return core_->levelComplete->arrow; }},
      {"collection",
       [this] {
         Playing();
         core_->ButtonClick("ballsMenuOpen");
       },
       [this] { return &core_->ballMenu->gameObject(); },
       [this] { return core_->ballMenu->backBtn; }, 0},
      {"chest room, keys used up",
       [this] {
         Playing();
         OwnAllBut(pd::saveData->keyBalls, -1);  // gold in every chest: no new-ball popup
         core_->pickChestPopup->Open();
         Run(1.5);
         // Three chests use up the keys, and the way out shows 2 seconds later.
         for (size_t i = 0; i < 3; ++i) core_->pickChestPopup->chests[i]->OpenChest();
       },
       [this] { return &core_->pickChestPopup->gameObject(); },
       [this] { return core_->pickChestPopup->noThanksBtn; }, 2},
      {"chest room, every chest open",
       [this] {
         Playing();
         OwnAllBut(pd::saveData->keyBalls, -1);
         core_->pickChestPopup->Open();
         Run(1.5);
         for (Chest* chest : core_->pickChestPopup->chests) {
           // Refills when no key is left. With the keys of one filling the loop would get no
           // further than three chests, and continueBtn needs them all open.
           if (pd::saveData->keys == 0) core_->pickChestPopup->GiveKeys();
           chest->OpenChest();
         }
       },
       [this] { return &core_->pickChestPopup->gameObject(); },
       [this] { return core_->pickChestPopup->continueBtn; }, 0},
      {"settings",
       [this] {
         Playing();
         core_->ButtonClick("settings");
       },
       [this] { return core_->maxOverlay->settingsWindow; },
       [this] { return core_->maxOverlay->closeBtn; }, 0},
      {"debug level picker",
       [this] {
         Playing();
         // The same click as in the settings case. The debug flag at the end of this entry turns
         // it into the level picker.
         core_->ButtonClick("settings");
       },
       [this] { return &core_->debugMenu->gameObject(); },
       [this] { return Named(&core_->debugMenu->gameObject(), "debugClose"); }, 0, true},
      {"interstitial in a window: its close button",
       [this] {
         Playing();
         // A local copy is changed, so the setting takes effect through SetSettings, which must
         // come before the ad is shown. The close delay further down is read while the table is
         // built, before any `open` has run.
         plk::AdSettings ads = Services::sdk().ads.Settings();
         ads.interactive = true;  // a person closes it
         Services::sdk().ads.SetSettings(ads);
         core_->nimboAdManager->ShowInterstitial();
         Run(0.1);
       },
       [this] { return Ads()->fullscreen; },
       [this] { return Ads()->closeButton; },
       Services::sdk().ads.Settings().interstitialCloseDelaySeconds},
      {"rewarded ad: its close button asks first",
       [this] {
         Playing();
         // The close button is there from the start but leads to a question. The ad stays on
         // screen behind it, so the entry checks that the close button has gone, not the ad.
         core_->ButtonClick("doubleXP");
         Run(0.1);
       },
       [this] { return Ads()->fullscreen; },
       [this] { return Ads()->closeButton; }, 0, false, [this] { return Ads()->closeButton; }},
      {"purchase sheet: cancel",
       [this] {
         Playing();
         // As with the ad settings, the changed copy has to be handed back before the purchase
         // starts; otherwise the sheet would not wait for an answer.
         plk::StoreSettings store = Services::sdk().store.Settings();
         store.interactive = true;  // the sheet waits for a person
         Services::sdk().store.SetSettings(store);
         core_->ButtonClick("removeAds");
         Run(0.1);
       },
       [this] { return Ads()->sheet; },
       [this] { return Named(Ads()->sheet, "Panel/Buttons/sheetCancel"); }, 0},
      {"rewarded ad asking to close early: keep watching",
       [this] { AskingToCloseTheAd(); },
       [this] { return Ads()->askClose; },
       [this] { return Named(Ads()->askClose, "Card/adKeepWatching"); }, 0},
      {"consent information: back",
       [this] {
         StartOnConsent();
         core_->gdprManager->MoreInfoBtn();
       },
       [this] { return core_->gdprManager->window1; },
       [this] { return Named(core_->gdprManager->window1, "consentBack"); }, 0},
      {"consent warning: let me change it",
       [this] { AnalyticsOffWarning(); },
       [this] { return core_->gdprManager->window3; },
       [this] { return Named(core_->gdprManager->window3, "consentFix"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The button's run comes first and serves as the reference for Escape.
    const std::string byButton = TakeWayOut(c, false);
    const std::string byEscape = TakeWayOut(c, true);
    EXPECT_EQ(byEscape, byButton);
  }
}

// The collection with the need-gold popup over it: the top one goes first, a popup closed by its
// own button leaves nothing behind, and the roulette's input lock holds Escape as it holds a press.
TEST_F(EscapeTest, StackedScreensCloseTopFirstAndTheInputLockHoldsEscape) {
  Playing();
  core_->ButtonClick("ballsMenuOpen");
  core_->ButtonClick("ballMenuCoins");  // no gold
  ASSERT_TRUE(Shown(&core_->needGold->gameObject()));
  // One entry for the collection and one for the popup above it.
  EXPECT_EQ(BackStack::Size(), 2u);
  EXPECT_TRUE(BackStack::Back());
  // Checked without a frame in between: Back closes the popup within the call.
  EXPECT_FALSE(Shown(&core_->needGold->gameObject()));
  EXPECT_TRUE(Shown(&core_->ballMenu->gameObject())) << "only the top one closes";

  core_->ButtonClick("ballMenuCoins");
  Click(core_->needGold->closeBtn);
  EXPECT_FALSE(Shown(&core_->needGold->gameObject()));
  EXPECT_EQ(BackStack::Size(), 1u) << "the popup closed by its button left no entry";

  // Enough gold for the same click to start the roulette instead of the popup.
  pd::saveData->gold = 5000;
  core_->ButtonClick("ballMenuCoins");
  ASSERT_TRUE(Locked()) << "the roulette runs";
  // A refused Escape keeps the entry on the stack, as the successful Back after the lock shows.
  EXPECT_FALSE(BackStack::Back());
  EXPECT_FALSE(BackStack::Back()) << "nor does a second press reach past the lock";
  // Outlasts the roulette, after which the lock is off again.
  Run(4);
  ASSERT_FALSE(Locked());
  EXPECT_TRUE(Shown(&core_->ballMenu->gameObject()));
  EXPECT_TRUE(BackStack::Back());
  EXPECT_FALSE(Shown(&core_->ballMenu->gameObject()));
  EXPECT_EQ(BackStack::Size(), 0u);
  // With an empty stack Back reports that it did nothing.
  EXPECT_FALSE(BackStack::Back());
}

// Screens whose only ways on are choices, not declines, keep Escape off.
TEST_F(EscapeTest, ScreensWithoutAWayBackIgnoreEscape) {
  // There is no decline button to name here, just the screen that has to stay.
  struct NoWayBack {
    const char* label;
    std::function<void()> open;
    std::function<GameObject*()> screen;
  };
  const NoWayBack cases[] = {
      {"consent welcome on a first start", [this] { StartOnConsent(); },
       [this] { return core_->gdprManager->window0; }},
      {"consent options on a first start",
       [this] {
         StartOnConsent();
         core_->gdprManager->MoreInfoBtn();
         core_->gdprManager->MoreInfoBtn2();
       },
       [this] { return core_->gdprManager->window2; }},
      {"consent options from the settings",
       [this] {
         StartPlaying();
         core_->ButtonClick("gdprPopup");
       },
       [this] { return core_->gdprManager->window2; }},
      {"out of balls without an ad: only retry",
       [this] {
         StartPlaying();
         // Guards the premise: with an ad loaded this screen would also offer a way to decline.
         // That is why the case uses StartPlaying, without the extra seconds of Playing.
         ASSERT_FALSE(core_->adsRef->GetRewardAvailable()) << "no rewarded ad loaded yet";
         core_->outOfBalls->Open();
       },
       [this] { return &core_->outOfBalls->gameObject(); }},
      {"level complete with three keys: only the chest room",
       [this] {
         StartPlaying();
         // Set before the screen opens. With three keys, "next" leads to the chest-room button,
         // and the waits around the click let each button appear.
         pd::saveData->keys = 3;
         core_->levelComplete->Open();
         Run(4);
         core_->ButtonClick("next");
         Run(3);
         ASSERT_TRUE(Shown(core_->levelComplete->chestRoomBtn));
       },
       [this] { return &core_->levelComplete->gameObject(); }},
  };
  for (const NoWayBack& c : cases) {
    SCOPED_TRACE(c.label);
    FreshInstall();
    c.open();
    // Gives a late decline button time to show, so that the refusal below does not merely come too
    // early.
    Run(4);
    EXPECT_FALSE(BackStack::Back());
    Frames(1);
    EXPECT_TRUE(Shown(c.screen()));
  }
}

}  // namespace
