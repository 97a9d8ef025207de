/*
 * Holds the skin catalogue and answers questions about it by combining its fixed records with the
 * player's save. The catalogue is built on first use and never altered, so the record pointers
 * handed out stay valid from then on. Positions equal ids, which the lookups by index depend on.
 * The experience list lives in the save instead: it has to be set up from the tuning string before
 * experience is asked for.
 */
#include "common/BallTypes.h"

#include <cassert>
#include <charconv>

#include "common/gv.h"
#include "common/pd.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "common/FBRef.h"

const std::vector<BallType>& BallTypes::balls() {
  static const std::vector<BallType> catalogue = [] {
    std::vector<BallType> b = {
        {0, "red", 1, "basic"},    {1, "blue", 2, "basic"},        {2, "green", 3, "basic"},
        {3, "silver", 5, "basic"}, {4, "gold", 10, "basic"},       {5, "light", 15, "basic"},
        {6, "dark", 20, "basic"},  {7, "basketball", 25, "basic"}, {8, "baseball", 30, "basic"},
        {9, "spike", 35, "fancy"}, {10, "car", 40, "fancy"},       {11, "car", 45, "fancy"},
        {12, "car", 50, "fancy"},  {13, "car", 55, "fancy"},       {14, "car", 50, "fancy"},
        {15, "car", 55, "fancy"},  {16, "car", 55, "fancy"},       {17, "car", 55, "fancy"},
    };
    // Ids run on without a gap, nine to a category: 18 to 26 are "key" and 27 to 35 "reward".
    // GetLockedOfType relies on these starting points.
    for (int id = 18; id < 27; ++id) b.push_back({id, "car", 55, "key"});
    for (int id = 27; id < kCount; ++id) b.push_back({id, "car", 55, "reward"});
    return b;
  }();
  return catalogue;
}

// Searches by id instead of indexing, so an unknown id in the save falls back to the first record.
const BallType* BallTypes::GetActiveBall() {
  int active = pd::saveData ? pd::saveData->activeBallType : 0;
  for (const BallType& b : balls())
    if (b._id == active) return &b;
  return &balls()[0];
}

std::vector<const BallType*> BallTypes::GetBallsOfType(const std::string& category) {
  std::vector<const BallType*> out;
  for (const BallType& b : balls())
    if (b._category == category) out.push_back(&b);
  return out;
}

std::vector<const BallType*> BallTypes::GetLockedOfType(const std::string& category) {
  std::vector<const BallType*> out;
  // Without a save the result is empty, which a caller cannot tell from everything being owned.
  if (!pd::saveData) return out;
  const SaveData& s = *pd::saveData;
  const SaveData::IntList* flags = &s.basicBalls;
  int first = 0;
  if (category == "fancy")
    flags = &s.fancyBalls, first = 9;
  else if (category == "key")
    flags = &s.keyBalls, first = 18;
  else if (category == "reward")
    flags = &s.rewardBalls, first = 27;
  for (const BallType& b : balls()) {
    if (b._category != category) continue;
    // Each category has its own flag list counted from 0, so fancy skin 12 reads entry 12 - 9 = 3.
    // A missing list leaves all its skins locked.
    int i = b._id - first;
    // A flag list cut short by an old save counts its missing entries as locked.
    bool owned = *flags && i >= 0 && i < (*flags)->Count() && (**flags)[i] != 0;
    if (!owned) out.push_back(&b);
  }
  return out;
}

const BallType* BallTypes::GetRandomType() {
  // The upper bound is exclusive, so 35 is the highest id drawn.
  return &balls()[plk::Random::Range(5, kCount)];
}

const BallType* BallTypes::GetBall(int id) {
  assert(id >= 0 && id < kCount && "a skin id is 0 to 35");
  return &balls()[id];
}

const BallType* BallTypes::GetNextBall() {
  int next = (pd::saveData ? pd::saveData->ballLoc : 0) + 1;
  // With no save the answer is skin 1; a ballLoc of 35 gives 36 and so null.
  return next >= 0 && next < kCount ? &balls()[next] : nullptr;
}

int BallTypes::GetBallXP(const BallType& ball) {
  assert(pd::saveData && pd::saveData->ballXPList && pd::saveData->ballXPList->Count() > 0 &&
         "the experience list is built at first start");
  const plk::List<int32_t>& l = *pd::saveData->ballXPList;
  // With the list 0, 3, skin 0 has 0 and every later skin has 3.
  return ball._id < l.Count() ? l[ball._id] : l[l.Count() - 1];
}

void BallTypes::SetupBallEXP() {
  // Before the tuning is loaded, a default-constructed FBRef supplies the string.
  SetupBallEXP(gv::tuning ? gv::tuning->exp_per_new_ball : FBRef{}.exp_per_new_ball);
}

void BallTypes::SetupBallEXP(const std::string& expPerNewBall) {
  if (!pd::saveData) return;
  // Starts from a fresh list, since the loop only appends and would otherwise add to the old
  // values.
  pd::saveData->ballXPList = plk::List<int32_t>();
  size_t start = 0;
  while (true) {
    size_t end = expPerNewBall.find('_', start);
    std::string piece =
        expPerNewBall.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int32_t v = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // All three tests are needed: from_chars stops quietly at the first odd character, so "3x"
    // would pass as 3 without the end check. "5_" stores 5, then stops at the empty piece after
    // it.
    if (piece.empty() || ec != std::errc() || p != piece.data() + piece.size()) {
      plk::Log::Error("exp_per_new_ball: \"" + piece + "\" is not a whole number");
      return;
    }
    pd::saveData->ballXPList->Add(v);
    if (end == std::string::npos) return;
    start = end + 1;
  }
}
