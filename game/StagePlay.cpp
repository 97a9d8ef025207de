#include "game/StagePlay.h"

#include <algorithm>

#include "common/gv.h"
#include "game/Core.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "screens/OutOfBalls.h"

namespace {
struct State {
  std::string path;
  std::string result = "none";
  double startedAt = 0, endedAt = 0;
  int32_t peak = 0;
  int32_t scored = 0;
};
State state;
}  // namespace

int32_t StagePlay::LocationOf(const std::string& path) {
  if (path.rfind("World", 0) != 0 || path.empty()) return 0;
  char letter = path.back();
  return letter == 'b' ? 1 : letter == 'c' ? 2 : 0;
}

void StagePlay::Start(Core& core, const std::string& path, uint64_t seed) {
  plk::Random::InitState(seed);
  core.PlayStagePath(path, LocationOf(path));
  state = {};
  state.path = path;
  state.result = "playing";
  state.startedAt = state.endedAt = plk::Time::time();
}

void StagePlay::Frame() {
  if (state.result != "playing") return;
  Core* core = GameCore();
  if (!core) return;
  state.peak = std::max(state.peak, core->CheckBalls());
  state.endedAt = plk::Time::time();
  state.scored = gv::score;
  if (gv::levelDone)
    state.result = "won";
  else if (core->outOfBalls && core->outOfBalls->gameObject().activeSelf())
    state.result = "lost";
  else if (state.endedAt - state.startedAt > kLimitSeconds)
    state.result = "unfinished";
}

plk::Json StagePlay::Summary() {
  plk::Json j = plk::Json::Object();
  j.Set("path", state.path);
  j.Set("result", state.result);
  j.Set("scored", static_cast<int64_t>(state.scored));
  j.Set("peak", static_cast<int64_t>(state.peak));
  j.Set("seconds", state.endedAt - state.startedAt);
  return j;
}

void StagePlay::Reset() { state = {}; }
