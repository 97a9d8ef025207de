/*
 * Checks the game from process launch onwards: the consent popup, the services and saves that wait
 * for it, and what a later launch restores. Each Start resets the process state but keeps the data
 * folder, so a second Start in a test sees what the first one saved. Until the popup is answered,
 * no level is built and nothing is saved. The remaining tests cover a purchase, the play-time
 * counter, the input lock, the choice of device mode and the preference file, sending focus, pause
 * and quit events through the scene where needed.
 */
#include <cmath>
#include <functional>
#include <optional>

#include "collection/BallsMenuBtn.h"
#include "common/ButtonCore.h"
#include "monetisation/PersistentData.h"
#include "platform/FileIO.h"
#include "screens/MaxOverlay.h"
#include "screens/Processing.h"
#include "screens/RemoveAdsBar.h"
#include "tests/game/GameFixture.h"

namespace {

TEST_F(GameTest, FirstStartWaitsAtTheConsentPopupThenStartsServicesAndBuildsTheLevel) {
  Start();
  Run(5);
  EXPECT_TRUE(core_->gdprManager->isShown());
  EXPECT_EQ(core_->gdprManager->shownWindow(), 0);
  EXPECT_FALSE(core_->isLoaded);
  EXPECT_EQ(Saves(), 0) << "nothing is written before the player answers";
  EXPECT_FALSE(Services::sdk().analytics.IsInitialized());
  EXPECT_FALSE(Services::sdk().store.IsInitialized());
  EXPECT_EQ(core_->Fire, nullptr);
  EXPECT_EQ(core_->TJRef, nullptr);
  EXPECT_EQ(core_->savedLevel(), "") << "no level exists before consent";
  EXPECT_FALSE(core_->maxOverlay->gameObject().activeSelf());

  core_->gdprManager->PlayBtn();
  // No frame runs between the button and these checks, so loading has to finish inside PlayBtn
  // itself. The store is checked only after two more seconds.
  EXPECT_TRUE(core_->isLoaded);
  EXPECT_TRUE(gv::GAOK);
  EXPECT_FALSE(core_->gdprManager->isShown());
  EXPECT_TRUE(core_->maxOverlay->gameObject().activeSelf());
  EXPECT_FALSE(pd::saveData->firstOpen);
  EXPECT_EQ(pd::saveData->gdprPassed, 1);
  EXPECT_EQ(pd::saveData->hasAcceptedGDPR, 1);
  // The popup's commit, the consent gate, the first tuning and the end of start-up.
  EXPECT_EQ(Saves(), 4);
  EXPECT_EQ(core_->savedLevel(), "World0a");
  EXPECT_FALSE(core_->ballsMenuBtn->gameObject().activeSelf()) << "a first-time player sees no ball menu";
  Run(2);
  EXPECT_TRUE(Services::sdk().store.IsInitialized());
  EXPECT_EQ(Count(Services::sdk().analytics.Events(), "\"Level 0\""), 1);
  EXPECT_EQ(Saves(), 4);
}

TEST_F(GameTest, SecondStartPassesStraightThroughAndSavesTwice) {
  StartAndAccept();
  Start();
  EXPECT_TRUE(core_->isLoaded) << "no popup: the first level is built during the controller's activation";
  EXPECT_FALSE(core_->gdprManager->isShown());
  // The count begins anew with each launch. Of the four saves of a first start, the popup's commit
  // and the first tuning do not recur, which leaves two.
  EXPECT_EQ(Saves(), 2) << "the consent gate and the end of start-up";
  Run(5);
  EXPECT_EQ(Saves(), 2);
  EXPECT_TRUE(gv::GAOK);
}

TEST_F(GameTest, RefusedAnalyticsKeepsTheAnalyticsSdkOffAndSendsNothing) {
  Start();
  GDPRManager& popup = *core_->gdprManager;
  popup.MoreInfoBtn();
  popup.MoreInfoBtn2();
  // The toggle changes the popup's own copy of the choices. Nothing reaches the save until PlayBtn
  // on the welcome screen, so Saves() is still 0 after the warning has been acknowledged.
  core_->ButtonClick("toggleAnalytics");
  EXPECT_FALSE(popup.persistantData->analyticsOn);
  popup.PlayBtn2();
  EXPECT_EQ(popup.shownWindow(), 3) << "analytics off shows the warning";
  popup.understandBtn();
  EXPECT_EQ(popup.shownWindow(), 0) << "a first-time ask ends only on the welcome screen";
  EXPECT_EQ(Saves(), 0);
  popup.PlayBtn();
  Run(3);
  EXPECT_EQ(pd::saveData->analyticsOn, 0);
  EXPECT_FALSE(gv::GAOK);
  EXPECT_TRUE(Services::sdk().analytics.Events().empty());
  EXPECT_TRUE(Services::sdk().attribution.Events().empty());

  // The refusal now has to come from the save file, since no popup is shown on this start to ask
  // again.
  Start();
  Run(3);
  EXPECT_TRUE(core_->isLoaded);
  EXPECT_FALSE(gv::GAOK);
  EXPECT_FALSE(Services::sdk().analytics.IsInitialized());
  EXPECT_TRUE(Services::sdk().analytics.Events().empty());
  EXPECT_TRUE(Services::sdk().attribution.Events().empty());
  EXPECT_FALSE(plk::Log::Contains("== LEVEL START"));
}

TEST_F(GameTest, PersonalisedAdsTurnedOffIsSavedAndRevokedInTheAdSdk) {
  Start();
  core_->gdprManager->MoreInfoBtn();
  core_->gdprManager->MoreInfoBtn2();
  core_->ButtonClick("togglePersonalized");
  // Unlike refused analytics, this choice brings up no warning: the popup goes straight back to
  // the welcome screen, window 0.
  core_->gdprManager->PlayBtn2();
  EXPECT_EQ(core_->gdprManager->shownWindow(), 0);
  core_->gdprManager->PlayBtn();
  EXPECT_EQ(pd::saveData->personalisedAds, 0);
  EXPECT_EQ(Services::sdk().ads.ConsentStatus(), plk::AdConsentStatus::Denied);
}

TEST_F(GameTest, RemoveAdsPurchaseIsReportedOnceAndRemovesTheAdsOnEveryLaterStart) {
  StartAndAccept();
  Services::sdk().store.ScriptNextPurchase(plk::PurchaseOutcome::Succeed);
  core_->ButtonClick("removeAdsDiscount");
  EXPECT_TRUE(core_->processing->gameObject().activeSelf());
  Run(3);
  EXPECT_TRUE(pd::saveData->removedAds);
  EXPECT_FALSE(core_->processing->gameObject().activeSelf());
  EXPECT_FALSE(core_->removeAdsBar->gameObject().activeSelf());
  EXPECT_EQ(Count(Services::sdk().analytics.Events(), "RemoveAdsPurchased"), 1);
  EXPECT_EQ(Count(Services::sdk().attribution.Events(), "\"transaction\""), 1);

  Start();  // the store delivers the owned purchase again
  Run(3);
  EXPECT_TRUE(pd::saveData->removedAds);
  EXPECT_FALSE(core_->removeAdsBar->gameObject().activeSelf());
  EXPECT_FALSE(core_->maxOverlay->removeAdsBtn->activeSelf());
  // The event lists start empty with the new launch, so 0 means that the redelivered purchase was
  // applied without being reported a second time.
  EXPECT_EQ(Count(Services::sdk().analytics.Events(), "RemoveAdsPurchased"), 0);
  EXPECT_EQ(Count(Services::sdk().attribution.Events(), "\"transaction\""), 0);
}

TEST_F(GameTest, PlayTimeCountsFocusedIntervalsOnlyOnceLoaded) {
  Start();
  Run(4);
  scene_->SendFocus(false);  // before start-up finished: ignored
  EXPECT_EQ(pd::saveData->secondsPlayedGame, 0);
  core_->gdprManager->PlayBtn();
  // The first stages play on meanwhile and save as they finish: each event's own save is the
  // count just before it against just after.
  auto savesOf = [this](auto&& send) {
    int before = Saves();
    send();
    return Saves() - before;
  };
  // The counter starts from loading, so the 4 s at the popup are left out. It then grows by 10, 2
  // and 30 to 42; the 5 s before the focus gain are dropped because that event restarts the
  // interval, and the last 3 s make 45.
  Run(10);
  EXPECT_EQ(savesOf([&] { scene_->SendFocus(false); }), 1) << "focus loss saves";
  EXPECT_EQ(pd::saveData->secondsPlayedGame, 10);
  Run(2);
  EXPECT_EQ(savesOf([&] { scene_->SendPause(true); }), 1) << "pause saves";  // counts the short interval after the focus loss
  EXPECT_EQ(pd::saveData->secondsPlayedGame, 12);
  Run(30);
  EXPECT_EQ(savesOf([&] { scene_->SendPause(false); }), 1) << "resume saves";  // counts the time spent paused
  EXPECT_EQ(pd::saveData->secondsPlayedGame, 42);
  Run(5);
  EXPECT_EQ(savesOf([&] { scene_->SendFocus(true); }), 0) << "focus gain does not save";  // restarts the interval
  EXPECT_EQ(pd::saveData->secondsPlayedGame, 42);
  Run(3);
  EXPECT_EQ(savesOf([&] { scene_->SendQuit(); }), 1) << "quit saves";
  EXPECT_EQ(pd::saveData->secondsPlayedGame, 45);
}

TEST_F(GameTest, TransitionLockBlocksInputFor1Point2Seconds) {
  StartAndAccept();
  core_->TransitionLock();
  EXPECT_TRUE(core_->Lock->activeSelf());
  // 1.15 s and then 1.25 s lie on either side of the 1.2 s limit.
  Run(1.15);
  EXPECT_TRUE(core_->Lock->activeSelf());
  Run(0.1);
  EXPECT_FALSE(core_->Lock->activeSelf());
}

TEST_F(GameTest, TheScreenAspectPicksTheDeviceModeAndItsRemoveAdsFrame) {
  // The sizes sit on the limits between modes: 650/1000 = 0.65 is still "old" while 0.651 is
  // "ipad", and 500/1000 = 0.5 is "old" while 0.499 is "normal". 540x960 gives 0.5625, inside the
  // "old" range. The mode is worked out at launch, so each case needs its own Start.
  struct Case {
    int w, h;
    const char* mode;
    const char* frame;
  } cases[] = {{650, 1000, "old", "phoneOld"},
               {651, 1000, "ipad", "tablet"},
               {540, 960, "old", "phoneOld"},
               {500, 1000, "old", "phoneOld"},
               {499, 1000, "normal", "androidPhoneNew"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Start(c.w, c.h);
    EXPECT_EQ(gv::deviceMode, c.mode) << c.w << "x" << c.h;
    RemoveAdsBar& bar = *core_->removeAdsBar;
    const std::pair<const char*, plk::GameObject*> frames[] = {{"phone", bar.phone},
                                                               {"phoneOld", bar.phoneOld},
                                                               {"tablet", bar.tablet},
                                                               {"androidPhoneNew", bar.androidPhoneNew}};
    // All four frames are checked, not just the expected one, so a frame left on from another mode
    // would fail.
    for (auto& [name, o] : frames)
      EXPECT_EQ(o->activeSelf(), std::string(name) == c.frame) << c.w << "x" << c.h << ": " << name;
  }
}

TEST(DeviceMode, SinglePrecisionAspectAgainstDoubleLimits) {
  // The aspect is a float but the limits are doubles. 0.65f therefore falls just below 0.65 and
  // gives "old"; the next float up, about 0.65000004, gives "ipad". Against a float limit 0.65f
  // would be equal to it instead. 0.5 is exact in both types, so it is "old" and the float just
  // below it "normal".
  struct Case {
    float aspect;
    const char* mode;
    Core::DeviceFrame frame;
  } cases[] = {
      {0.65f, "old", Core::DeviceFrame::PhoneOld},  // the float nearest 0.65 is 0.64999998, below the limit
      {std::nextafter(0.65f, 1.0f), "ipad", Core::DeviceFrame::Tablet},
      {0.75f, "ipad", Core::DeviceFrame::Tablet},
      {0.5f, "old", Core::DeviceFrame::PhoneOld},
      {std::nextafter(0.5f, 0.0f), "normal", Core::DeviceFrame::AndroidPhoneNew},
      {0.45f, "normal", Core::DeviceFrame::AndroidPhoneNew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    Core::DeviceFrame frame;
    EXPECT_STREQ(Core::DeviceModeFor(c.aspect, &frame), c.mode) << c.aspect;
    EXPECT_EQ(frame, c.frame) << c.aspect;
  }
  EXPECT_FLOAT_EQ(0.65f, 0.64999998f);
}

}  // namespace

namespace {

TEST_F(GameTest, PreferencesReachTheirFileWhenTheAppLosesFocusPausesOrQuits) {
  const std::string file = (folder_ / plk::Prefs::kFileName).string();
  struct Case {
    const char* label;
    std::function<void(plk::Scene&)> event;
  } cases[] = {
      {"focus lost", [](plk::Scene& s) { s.SendFocus(false); }},
      {"paused", [](plk::Scene& s) { s.SendPause(true); }},
      {"quit", [](plk::Scene& s) { s.SendQuit(); }},
  };
  // The folder outlives each Start, so the file still holds the keys of earlier cases. Numbering
  // them probe0, probe1 and probe2 ensures that a key found was written by the event under test.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Start();  // before consent: the preference file does not wait for the game to load
    EXPECT_EQ(plk::Prefs::File(), file);
    std::string key = "probe" + std::to_string(n++);
    plk::Prefs::SetString(key, "1");
    std::optional<std::string> before = plk::FileIO::ReadText(file);
    // The key must not be in the file yet, or the event could not be credited with writing it. In
    // the first case there may be no file at all, which is accepted too.
    EXPECT_TRUE(!before || before->find(key) == std::string::npos);
    c.event(*scene_);
    std::optional<std::string> after = plk::FileIO::ReadText(file);
    ASSERT_TRUE(after);
    EXPECT_NE(after->find(key), std::string::npos);
  }
}

}  // namespace
