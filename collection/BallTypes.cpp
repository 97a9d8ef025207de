/*
 * Turns an underscore-separated string of whole numbers into the save record's experience list.
 * The overload without arguments picks the string, from the live tuning or a default FBRef, and
 * hands it to the parser.
 */
#include "collection/BallTypes.h"

#include <charconv>

#include "game/gv.h"
#include "game/pd.h"
#include "platform/Log.h"
#include "remoteconfig/FBRef.h"

void BallTypes::SetupBallEXP() {
  SetupBallEXP(gv::tuning ? gv::tuning->exp_per_new_ball : FBRef{}.exp_per_new_ball);
}

void BallTypes::SetupBallEXP(const std::string& expPerNewBall) {
  if (!pd::saveData) return;
  pd::saveData->ballXPList = plk::List<int32_t>();
  size_t start = 0;
  while (true) {
    size_t end = expPerNewBall.find('_', start);
    std::string piece =
        expPerNewBall.substr(start, end == std::string::npos ? std::string::npos : end - start);
    int32_t v = 0;
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // from_chars stops at the first bad character, so p must also reach the end: "3x" is refused,
    // as is the empty piece in "0__3".
    if (piece.empty() || ec != std::errc() || p != piece.data() + piece.size()) {
      plk::Log::Error("exp_per_new_ball: \"" + piece + "\" is not a whole number");
      return;
    }
    pd::saveData->ballXPList->Add(v);
    if (end == std::string::npos) return;
    start = end + 1;
  }
}
