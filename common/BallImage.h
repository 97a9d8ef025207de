#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

namespace plk {
class GameObject;
class Image;
class Text;
}  // namespace plk
struct BallType;

// A skin drawn flat on a screen as a glossy turning ball: body, decoration that swings across it
// as the ball turns, and a highlight. One drawing recoloured per skin stands in for a child model
// per catalogue id, so a screen of 36 tiles stays at a few shapes each.
class BallImage : public plk::Component {
 public:
  plk::Image* body = nullptr;
  plk::Image* deco = nullptr;
  plk::Image* shine = nullptr;
  int shownId = -1;
  float turnDegrees = 0;  // grows by `turnSpeed` per frame
  float turnSpeed = 1;
  float radius = 60;      // canvas units

  void SetType(const BallType* skin);
  void Update() override;

  static BallImage* Build(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, float diameter);
};

// The locked placeholder: a ball in the section's material with a question mark, turning by
// one degree per frame about its vertical axis.
class QuestionBall : public plk::Component {
 public:
  plk::Image* body = nullptr;
  plk::Text* mark = nullptr;
  float turnDegrees = 0;

  void SetMaterial(const std::string& resourcePath);  // "GoldTest", "PurpTest", "RainTest" or ""
  void Update() override;

  static QuestionBall* Build(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, float diameter);
};
