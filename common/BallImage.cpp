#include "common/BallImage.h"

#include <algorithm>
#include <cmath>

#include "common/BallType.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "common/BallSkins.h"

using plk::Color;
using plk::GameObject;

namespace {
constexpr float kDegToRad = 3.14159265f / 180.0f;

plk::Image* Disc(const std::string& name, GameObject* parent, plk::Vec2 pos, float d, Color c) {
  plk::Image* img = UiBuilder::Panel(name, parent, pos, {d, d}, c);
  img->shape = plk::UiShape::Circle;
  img->raycastTarget = false;
  return img;
}

}  // namespace

BallImage* BallImage::Build(const std::string& name, GameObject* parent, plk::Vec2 pos, float diameter) {
  GameObject* o = UiBuilder::Element(name, parent, pos, {diameter, diameter});
  BallImage* b = o->AddComponent<BallImage>();
  b->radius = diameter * 0.5f;
  Disc("Shadow", o, {diameter * 0.04f, -diameter * 0.06f}, diameter * 1.02f, {0, 0, 0, 0.28f});
  b->body = Disc("Body", o, {0, 0}, diameter, {1, 1, 1, 1});
  b->deco = Disc("Deco", &b->body->gameObject(), {0, 0}, diameter * 0.42f, {1, 1, 1, 1});
  b->shine = Disc("Shine", o, {-diameter * 0.2f, diameter * 0.22f}, diameter * 0.26f, {1, 1, 1, 0.55f});
  return b;
}

void BallImage::SetType(const BallType* skin) {
  shownId = skin ? skin->_id : 0;
  if (body) body->color = BallSkins::BodyColor(shownId);
  if (deco) {
    deco->color = BallSkins::DecoColor(shownId);
    deco->gameObject().SetActive(BallSkins::HasDeco(shownId));
  }
}

void BallImage::Update() {
  turnDegrees = std::fmod(turnDegrees + turnSpeed, 360.0f);
  if (!deco || !deco->gameObject().activeSelf()) return;
  // The decoration rides round the front of the ball: across, squeezed at the edges, hidden behind.
  const float a = turnDegrees * kDegToRad;
  const float front = std::cos(a);
  deco->gameObject().SetLocalPosition({std::sin(a) * radius * 0.62f, 0, 0});
  deco->gameObject().SetLocalScale({std::max(0.0f, front), front > 0 ? 1.0f : 0.0f, 1});
}

QuestionBall* QuestionBall::Build(const std::string& name, GameObject* parent, plk::Vec2 pos, float diameter) {
  GameObject* o = UiBuilder::Element(name, parent, pos, {diameter, diameter});
  QuestionBall* q = o->AddComponent<QuestionBall>();
  Disc("Shadow", o, {diameter * 0.04f, -diameter * 0.06f}, diameter * 1.02f, {0, 0, 0, 0.28f});
  q->body = Disc("Body", o, {0, 0}, diameter, {0.55f, 0.57f, 0.66f, 1});
  q->mark = UiBuilder::Label("Mark", &q->body->gameObject(), {0, 0}, {diameter, diameter}, "?", diameter * 0.62f,
                             {1, 1, 1, 1});
  q->mark->outlineColor = {0.09f, 0.10f, 0.23f, 1};
  q->mark->outlineWidth = 0.15f;
  Disc("Shine", o, {-diameter * 0.2f, diameter * 0.22f}, diameter * 0.24f, {1, 1, 1, 0.45f});
  return q;
}

void QuestionBall::SetMaterial(const std::string& resourcePath) {
  if (!body) return;
  if (resourcePath == "GoldTest") body->color = {1.0f, 0.76f, 0.10f, 1};
  else if (resourcePath == "PurpTest") body->color = {0.60f, 0.36f, 0.95f, 1};
  else if (resourcePath == "RainTest") body->color = {0.20f, 0.78f, 0.95f, 1};
  else body->color = {0.55f, 0.57f, 0.66f, 1};
}

void QuestionBall::Update() {
  turnDegrees = std::fmod(turnDegrees + 1, 360.0f);
  // A mark is printed on each side of the ball: one rides across the face as the ball turns,
  // narrowing towards the edges, and the other follows it round.
  if (!mark || !body) return;
  const float a = (std::fmod(turnDegrees + 90, 180.0f) - 90) * kDegToRad;
  const float front = std::cos(a);
  const float r = plk::RectTransform::Of(body->gameObject()).sizeDelta().x * 0.5f;
  mark->gameObject().SetLocalPosition({std::sin(a) * r * 0.55f, 0, 0});
  // Text keeps its shape under a squeeze, so the mark fades out towards the rim instead of
  // shrinking to a speck, narrowing a little with the turn.
  const float s = 0.8f + 0.2f * front;
  mark->gameObject().SetLocalScale({s, s, 1});
  const float alpha = std::clamp((front - 0.3f) / 0.25f, 0.0f, 1.0f);
  mark->color.a = alpha;
  mark->outlineColor.a = alpha;
}
