#include "game/StagePlay.h"

#include <algorithm>
#include <chrono>
#include <vector>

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
  // Wall-clock milliseconds of each frame in play: the tick (physics and game logic), nothing
  // drawn in the headless run. Kept in order as they come, with their sum, so that a script
  // waiting on the play, which reads the summary every frame, does not sort them every frame.
  std::vector<float> frameMs;
  double frameSum = 0;
  std::chrono::steady_clock::time_point lastFrame{};
};
State state;
}  // namespace

int32_t StagePlay::LocationOf(const std::string& path) {
  // "World12c" gives 2; boss paths fail the prefix test and give 0.
  if (path.rfind("World", 0) != 0 || path.empty()) return 0;
  char letter = path.back();
  return letter == 'b' ? 1 : letter == 'c' ? 2 : 0;
}

void StagePlay::Start(Core& core, const std::string& path, uint64_t seed) {
  plk::Random::InitState(seed);
  core.PlayStagePath(path, LocationOf(path));
  // The play starts as after a player's first touch, with no steering: nothing holds the ball.
  if (core.StartScreenShown()) core.StartScreenClosed();
  state = {};
  state.path = path;
  state.result = "playing";
  state.startedAt = state.endedAt = plk::Time::time();
}

void StagePlay::Frame() {
  if (state.result != "playing") return;
  const auto now = std::chrono::steady_clock::now();
  if (state.lastFrame != std::chrono::steady_clock::time_point{}) {
    const float ms = std::chrono::duration<float, std::milli>(now - state.lastFrame).count();
    state.frameMs.insert(std::upper_bound(state.frameMs.begin(), state.frameMs.end(), ms), ms);
    state.frameSum += ms;
  }
  state.lastFrame = now;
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
  plk::Json holds = plk::Json::Array();
  if (plk::Time::held()) holds.push_back(std::string("ad"));
  for (const std::string& h : plk::Time::playHolds()) holds.push_back(h);
  j.Set("holds", std::move(holds));
  const std::vector<float>& ms = state.frameMs;
  auto at = [&](double q) { return ms.empty() ? 0.0 : static_cast<double>(ms[static_cast<size_t>(q * (ms.size() - 1))]); };
  j.Set("frameMedianMs", at(0.5));
  j.Set("frameP95Ms", at(0.95));
  j.Set("frameMaxMs", at(1.0));
  j.Set("frameMeanMs", ms.empty() ? 0.0 : state.frameSum / static_cast<double>(ms.size()));
  return j;
}

void StagePlay::Reset() { state = {}; }
