/*
 * Checks the skin catalogue and the lookups that join it with the global save record. Skins are
 * numbered 0 to 35 in four blocks of nine, so a skin's place in its category's flag list is its id
 * less the first id of its block. The lookups read pd::saveData, which is why the fixture makes a
 * new record for each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "common/BallTypes.h"
#include "common/pd.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace {

std::vector<int> Ids(const std::vector<const BallType*>& list) {
  std::vector<int> ids;
  for (const BallType* b : list) ids.push_back(b->_id);
  return ids;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

// The log is global too: it is cleared afterwards so that a warning from one test cannot satisfy a
// search in the next.
class BallTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pd::saveData = std::make_unique<SaveData>();
    plk::Log::SetEcho(false);
  }
  void TearDown() override {
    pd::saveData.reset();
    plk::Log::SetEcho(true);
    plk::Log::Reset();
  }
};

TEST_F(BallTypesTest, CatalogueHoldsThirtySixSkinsInFourBlocksOfNine) {
  const auto& b = BallTypes::balls();
  ASSERT_EQ(b.size(), 36u);
  // Ids must equal positions, since the ranges below and the flag lists count on it.
  for (int i = 0; i < 36; ++i) EXPECT_EQ(b[i]._id, i);
  EXPECT_EQ(b[0]._name, "red");
  EXPECT_EQ(b[7]._name, "basketball");
  EXPECT_EQ(b[7]._value, 25);
  EXPECT_EQ(b[9]._name, "spike");
  EXPECT_EQ(b[14]._value, 50);
  EXPECT_EQ(b[26]._category, "key");
  EXPECT_EQ(b[35]._value, 55);
  EXPECT_EQ(Ids(BallTypes::GetBallsOfType("basic")), Range(0, 8));
  EXPECT_EQ(Ids(BallTypes::GetBallsOfType("fancy")), Range(9, 17));
  EXPECT_EQ(Ids(BallTypes::GetBallsOfType("key")), Range(18, 26));
  EXPECT_EQ(Ids(BallTypes::GetBallsOfType("reward")), Range(27, 35));
  EXPECT_TRUE(BallTypes::GetBallsOfType("Basic").empty());
}

TEST_F(BallTypesTest, LockedSkinsFollowTheirCategorysFlags) {
  struct Case {
    const char* label;
    const char* category;
    std::vector<int> expected;
  };
  const Case fresh[] = {
      {"a fresh save owns red only", "basic", Range(1, 8)},
      {"no fancy skin", "fancy", Range(9, 17)},
      {"no key skin", "key", Range(18, 26)},
      {"no reward skin", "reward", Range(27, 35)},
      {"categories compare case-sensitively", "BASIC", {}},
      {"a string naming no category", "gold", {}},
  };
  for (const Case& c : fresh) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(Ids(BallTypes::GetLockedOfType(c.category)), c.expected);
  }
  SaveData& s = *pd::saveData;
  s.fancyBalls->Set(2, 1);     // id 11 owned
  s.fancyBallsEXP->Set(0, 2);  // id 9 at 2 of 3: still locked
  s.keyBalls->Set(8, 1);       // id 26
  std::vector<int> fancy = Range(9, 17);
  // Index 2 of the block that starts at 9 is id 11, the one skin owned; progress alone on id 9
  // removes nothing.
  fancy.erase(fancy.begin() + 2);
  EXPECT_EQ(Ids(BallTypes::GetLockedOfType("fancy")), fancy);
  EXPECT_EQ(Ids(BallTypes::GetLockedOfType("key")), Range(18, 25));
}

TEST_F(BallTypesTest, ActiveNextAndRandomLookups) {
  SaveData& s = *pd::saveData;
  s.activeBallType = 7;
  EXPECT_EQ(BallTypes::GetActiveBall()->_id, 7);
  s.activeBallType = 99;
  EXPECT_EQ(BallTypes::GetActiveBall()->_id, 0) << "an id outside the catalogue gives red";
  s.activeBallType = -1;
  EXPECT_EQ(BallTypes::GetActiveBall()->_id, 0);

  // The next skin follows ballLoc, not the equipped skin: 4 gives 5, and 35, the last id, gives
  // null, which a caller has to expect.
  s.ballLoc = 4;
  ASSERT_NE(BallTypes::GetNextBall(), nullptr);
  EXPECT_EQ(BallTypes::GetNextBall()->_id, 5);
  s.ballLoc = 35;
  EXPECT_EQ(BallTypes::GetNextBall(), nullptr);
  EXPECT_EQ(BallTypes::GetBall(18)->_category, "key");

  // The fixed seed makes the draws repeatable; 2000 of them over 31 ids leave ample room for each
  // to turn up.
  plk::Random::InitState(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(BallTypes::GetRandomType()->_id);
  EXPECT_EQ(*seen.begin(), 5) << "ids 0-4 never come up";
  EXPECT_EQ(*seen.rbegin(), 35);
  EXPECT_EQ(seen.size(), 31u);
}

TEST_F(BallTypesTest, ExperienceListFromTheTuningString) {
  // Pieces are split at underscores and looked up by skin id: id 0 gets 0 and id 1 gets 3.
  BallTypes::SetupBallEXP("0_3");
  ASSERT_TRUE(pd::saveData->ballXPList);
  EXPECT_EQ(pd::saveData->ballXPList->Count(), 2);
  EXPECT_EQ(BallTypes::GetBallXP(*BallTypes::GetBall(0)), 0);
  EXPECT_EQ(BallTypes::GetBallXP(*BallTypes::GetBall(1)), 3);
  EXPECT_EQ(BallTypes::GetBallXP(*BallTypes::GetBall(30)), 3) << "past the list: its last entry";

  // Reading stops at the x, so 4 stays and the 9 is never reached. The count of 1 also shows that
  // the new list replaces the old one.
  BallTypes::SetupBallEXP("4_x_9");
  EXPECT_EQ(pd::saveData->ballXPList->Count(), 1) << "the pieces before a bad one stay";
  EXPECT_TRUE(plk::Log::Contains("exp_per_new_ball"));
}

}  // namespace
