/*
 * Checks what GiveReward does for each kind of rewarded ad, both when the ad was watched to the
 * end and when it was not. A completed ad performs the grant and then reports it with two design
 * events; an abandoned one runs a separate action and reports nothing. The tests compare the event
 * list before and after a call, using DesignEvents to pull the design entries out of the analytics
 * lines. StartPlaying has to come first, since services and the first level exist only after
 * consent.
 */
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Json.h"
#include "playfield/ExtraBallSign.h"
#include "playfield/World.h"
#include "screens/ChestPopup.h"
#include "common/CoinText.h"
#include "screens/LevelComplete.h"
#include "screens/NewBallPopup.h"
#include "screens/OutOfBalls.h"
#include "screens/SkipLevelBtn.h"
#include "screens/StartScreen.h"
#include "tests/game/GameFixture.h"

namespace {

// The value is optional so that an event sent without one can be told apart from an event whose
// value happens to be 0.
struct Design {
  std::string id;
  std::optional<double> value;
};

// The design events sent so far, in order.
std::vector<Design> DesignEvents() {
  std::vector<Design> out;
  for (const std::string& line : Services::sdk().analytics.Events()) {
    std::optional<plk::Json> j = plk::Json::Parse(line);
    // Lines that do not parse, have no type or are of another type are skipped, so other analytics
    // traffic cannot disturb the counts the tests compare.
    if (!j || !j->Find("type") || j->Find("type")->asString() != "design") continue;
    const plk::Json* id = j->Find("event") ? j->Find("event") : j->Find("id");
    const plk::Json* v = j->Find("value");
    out.push_back({id ? id->asString() : "", v ? std::optional<double>(v->asDouble()) : std::nullopt});
  }
  return out;
}

class RewardsTest : public GameTest {
 protected:
  void StartPlaying() {
    // Consented, with the first ball taken away so that the stage waits in play, and run until
    // the SDK is ready and both rewarded units have loaded.
    Start();
    core_->gdprManager->PlayBtn();
    // PlayBtn builds the level within the call, so there is a ball to remove only after it.
    // Removing it before the first frame runs keeps it from deciding the stage during the 5 s.
    core_->KillBalls();
    Run(5);
  }
};

TEST_F(RewardsTest, EveryGrantSendsItsTwoEventsWithTheLevelReadAfterTheGrant) {
  StartPlaying();
  const std::pair<const char*, const char*> rows[] = {
      {"doubleMultipliers", "DoubleMultipliers"}, {"doubleXP", "GetPresent"},     {"specialBall", "SpecialBall"},
      {"newBall", "GetCoins"},                    {"newBallReward", "GetBallFromAd"}, {"moreKeys", "Keys"},
      {"presentBonus", "PresentExtra"},           {"openPresent", "OpenPresent"},   {"anotherBall", "ExtraBall"},
      {"skipLevel", "SkipLevel"}};
  pd::saveData->rawLevel = 12;
  // skipLevel stands last because it is the row that raises rawLevel. The rows before it report
  // 12, for example Reward_GetCoins with value 12 followed by RW_GetCoins:Level12 without a value;
  // the skip first completes the stage and so reports 13 in both events.
  for (const auto& [type, name] : rows) {
    SCOPED_TRACE(type);
    size_t before = DesignEvents().size();
    core_->GiveReward(type, true);
    std::vector<Design> e = DesignEvents();
    ASSERT_EQ(e.size(), before + 2);
    int32_t level = pd::saveData->rawLevel;
    EXPECT_EQ(e[before].id, std::string("Reward_") + name);
    EXPECT_EQ(e[before].value, std::optional<double>(level));
    EXPECT_EQ(e[before + 1].id, std::string("RW_") + name + ":Level" + std::to_string(level));
    EXPECT_FALSE(e[before + 1].value.has_value()) << "the level event carries -1, sent without a value";
  }
  EXPECT_EQ(pd::saveData->rawLevel, 13) << "the skip completed the stage and raised the level first";
  EXPECT_TRUE(plk::Log::Contains("RW_SkipLevel:Level13"));
  EXPECT_TRUE(plk::Log::Contains("RW_GetCoins:Level12"));
}

TEST_F(RewardsTest, GrantsDoWhatTheirRowSays) {
  StartPlaying();
  int64_t gold = pd::saveData->gold;
  core_->GiveReward("doubleXP", true);
  EXPECT_EQ(pd::saveData->gold, gold + 150) << "twice the level's 75 coins more";
  EXPECT_TRUE(gv::didWatchVideoForPresent);
  EXPECT_TRUE(core_->levelComplete->coinGotTxt->gameObject().activeSelf()) << "the screen continues by itself";

  core_->newBallPopup->Open();
  core_->GiveReward("specialBall", true);
  EXPECT_EQ(pd::saveData->isPremiumBall, 1);
  EXPECT_FALSE(core_->newBallPopup->gameObject().activeSelf());

  // Confirms that the screen is open beforehand; otherwise finding it closed after the grant would
  // prove nothing.
  ASSERT_TRUE(core_->startScreen->gameObject().activeSelf());
  core_->GiveReward("doubleMultipliers", true);
  EXPECT_EQ(gv::triggerDoubleMultipliers, 1);
  EXPECT_FALSE(core_->startScreen->gameObject().activeSelf()) << "play begins";
}

TEST_F(RewardsTest, AnAdNotWatchedToTheEndRunsTheNotCompletedColumnAndSendsNothing) {
  StartPlaying();
  size_t events = DesignEvents().size();
  int32_t level = pd::saveData->rawLevel;

  core_->GiveReward("skipLevel", false);
  EXPECT_TRUE(core_->skipLvlBtn->gameObject().activeSelf()) << "the skip button is offered again";
  EXPECT_EQ(gv::levelLocation, 0);
  EXPECT_EQ(pd::saveData->rawLevel, level);

  core_->outOfBalls->Open();
  // Closed by hand so that finding it open again can only come from the retry that the abandoned
  // ad leads to.
  core_->startScreen->Close();
  core_->GiveReward("anotherBall", false);
  EXPECT_FALSE(core_->outOfBalls->gameObject().activeSelf());
  EXPECT_TRUE(core_->startScreen->gameObject().activeSelf()) << "a plain retry of the stage";
  EXPECT_EQ(core_->savedLevel(), "World0a");
  EXPECT_FALSE(core_->extraBallSign);
  // The sign of an extra ball appears with a delay, so the check made straight after the call is
  // not enough and is repeated once that delay is over.
  Run(0.5);
  EXPECT_FALSE(core_->extraBallSign) << "no extra-ball sign on a retry";

  for (const char* type : {"presentBonus", "openPresent"}) {
    core_->chestPopup->Open();
    gv::gotChest = true;
    core_->GiveReward(type, false);
    EXPECT_FALSE(core_->chestPopup->gameObject().activeSelf()) << type;
    EXPECT_FALSE(gv::gotChest);
  }
  core_->newBallPopup->Open();
  core_->GiveReward("specialBall", false);
  EXPECT_FALSE(core_->newBallPopup->gameObject().activeSelf());
  EXPECT_EQ(pd::saveData->isPremiumBall, 0);

  // These types have no visible effect when the ad is abandoned, and the unknown names are ignored
  // in the same way. The text is then hidden so that the completed but unknown reward below can be
  // seen to leave it alone. The event count taken at the start covers all these calls.
  for (const char* type : {"doubleMultipliers", "doubleXP", "newBall", "newBallReward", "moreKeys", "nope", ""})
    core_->GiveReward(type, false);
  core_->levelComplete->coinGotTxt->gameObject().SetActive(false);
  core_->GiveReward("nope", true);
  EXPECT_EQ(gv::triggerDoubleMultipliers, 0);
  EXPECT_FALSE(core_->levelComplete->coinGotTxt->gameObject().activeSelf()) << "the level-complete screen keeps waiting";
  EXPECT_EQ(DesignEvents().size(), events);
}

TEST_F(RewardsTest, SkippingTheThirdStageEndsTheLevelAndReportsTheRaisedLevel) {
  StartPlaying();
  gv::levelLocation = 2;
  pd::saveData->rawLevel = 8;
  core_->GiveReward("skipLevel", true);
  EXPECT_EQ(pd::saveData->rawLevel, 9);
  EXPECT_TRUE(plk::Log::Contains("**** GA **** :: Reward_SkipLevel  val: 9"));
  EXPECT_TRUE(plk::Log::Contains("**** GA **** :: RW_SkipLevel:Level9  val: -1"));
  Run(1.1);
  EXPECT_TRUE(plk::Log::Contains("**** GA **** :: RoundComplete"));
  EXPECT_TRUE(core_->levelComplete->gameObject().activeSelf()) << "the level-complete screen follows";
}

TEST_F(RewardsTest, ASkipGrantedAfterTheStageWasDecidedDuringTheAdCompletesNothingMore) {
  StartPlaying();
  core_->GiveReward("skipLevel", true);
  ASSERT_EQ(gv::levelLocation, 1);
  ASSERT_TRUE(gv::levelDone);
  int32_t level = pd::saveData->rawLevel;
  const size_t events = DesignEvents().size();
  // levelDone is still set from the first skip, and that makes this grant do nothing. Without such
  // a check one ad would move the location on to 2 and raise the level twice.
  core_->GiveReward("skipLevel", true);  // the stage had already completed while the ad played
  EXPECT_EQ(gv::levelLocation, 1);
  EXPECT_EQ(pd::saveData->rawLevel, level);
  EXPECT_EQ(DesignEvents().size(), events) << "no reward was given, so none is reported";
  // Longer than the stage transition of about 6.3 s, so the next stage has become playable and a
  // skip that had merely been postponed would show by now.
  Run(8);
  EXPECT_EQ(gv::levelLocation, 1) << "the next stage is in play, not skipped";
  EXPECT_FALSE(gv::levelDone);
}

TEST_F(RewardsTest, AnotherBallGrantedContinuesTheStageWithASignedExtraBall) {
  StartPlaying();
  core_->StartScreenClosed();  // the stage was in play when it ran out of balls
  core_->outOfBalls->Open();
  World* stage = core_->world.Get();
  core_->GiveReward("anotherBall", true);
  EXPECT_EQ(core_->world.Get(), stage) << "the stage is kept";
  EXPECT_FALSE(core_->outOfBalls->gameObject().activeSelf());
  Run(0.5);
  EXPECT_TRUE(core_->extraBallSign);
}

}  // namespace
