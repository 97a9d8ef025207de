/*
 * Fills the loading cover by doubling a set of balls at a fixed interval, then shrinks them away.
 * Start schedules Split, which pushes each ball one way and a copy of it the other, alternating
 * between the two axes; EndMe stops the splitting and starts the shrinking. splitBalls needs at
 * least one ball beforehand, since Split only copies what is there.
 */
#include "screens/GameCoverLoader.h"

#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// A ball like `ball`, under the same parent at the same local position.
plk::GameObject* Copy(plk::GameObject& ball) {
  const plk::Image* image = ball.GetComponent<plk::Image>();
  const plk::Vec2 size = plk::RectTransform::Of(ball).size();
  // A corner radius of half the width rounds a square panel into a circle.
  plk::Image* copy = UiBuilder::Panel(ball.name(), ball.parent(), {0, 0}, size,
                                      image ? image->color : plk::Color{1, 1, 1, 1}, size.x * 0.5f);
  copy->raycastTarget = false;
  copy->gameObject().SetLocalPosition(ball.localPosition());
  copy->gameObject().SetLocalScale(ball.localScale());
  return &copy->gameObject();
}
}  // namespace

void GameCoverLoader::Start() {
  InvokeRepeating("Split", kFirstSplit, kSplitInterval, [this] { Split(); });
}

void GameCoverLoader::Split() {
  // Eight splits turn one ball into 256; later ticks of the repeating call return here.
  if (splitCount > kMaxSplits - 1) return;
  const float offset = static_cast<float>(spacing * splitSpaceCount);
  const int axis = splitDirection != 0 ? 1 : 0;
  const plk::TweenOptions ease{.ease = plk::Ease::OutQuad};
  // Copies wait in their own list, since appending to splitBalls inside the loop would invalidate
  // its iterators.
  std::vector<plk::GameObject*> copies;
  copies.reserve(splitBalls.size());
  for (plk::GameObject* ball : splitBalls) {
    plk::GameObject* copy = Copy(*ball);
    const plk::Vec3 p = ball->localPosition();
    const float at = axis == 1 ? p.y : p.x;
    plk::Tween::MoveLocalAxis(ball, axis, at - offset, 0.3, ease);
    plk::Tween::MoveLocalAxis(copy, axis, at + offset, 0.3, ease);
    copies.push_back(copy);
  }
  splitBalls.insert(splitBalls.end(), copies.begin(), copies.end());
  ++splitCount;
  if (splitDirection != 0) {
    splitDirection = 0;
    ++splitSpaceCount;
  } else {
    splitDirection = 1;
  }
}

void GameCoverLoader::EndMe() {
  CancelInvoke("Split");
  // The longest shrink ends at 0.3 + 0.2 = 0.5 s, just when BeginLoad is due.
  for (plk::GameObject* ball : splitBalls)
    plk::Tween::Scale(ball, {0, 0, 0}, 0.2, {.delay = plk::Random::Range(0.0f, 0.3f)});
  Invoke("BeginLoad", 0.5, [this] { BeginLoad(); });
}

void GameCoverLoader::Close() {
  CancelInvoke("EndMe");
  CancelInvoke("BeginLoad");
  CancelInvoke("Split");
  plk::Scene::Destroy(&gameObject());
}
