/*
 * Builds and controls the button that leads to the ball collection, with a turning ball as its
 * preview. A tap lands on the lip panel, whose ButtonCore carries the "ballsMenuOpen" command;
 * BallMenu hides the button through Toggle while its screen is open.
 */
#include "collection/BallsMenuBtn.h"

#include "common/BallImage.h"
#include "common/BallTypes.h"
#include "common/ButtonCore.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "common/ScreenKit.h"

using plk::GameObject;
namespace K = ScreenKit;

void BallsMenuBtn::Toggle(bool on) { gameObject().SetActive(on); }

void BallsMenuBtn::SetRandomItem() {
  if (sphere) sphere->SetType(BallTypes::GetRandomType());
}

BallsMenuBtn* BallsMenuBtn::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Element("BallsMenuBtn", canvas, {-380, -680}, {220, 220});  // clear of the banner strip
  BallsMenuBtn* b = root->AddComponent<BallsMenuBtn>();
  b->buttonBase = UiBuilder::Element("ButtonBase", root, {0, 0}, {220, 220});
  plk::Image* lip = UiBuilder::Panel("ballsMenuOpen", b->buttonBase, {0, -8}, {210, 210}, K::kCardTop, 60);
  lip->gameObject().AddComponent<plk::Button>()->pressedScale = 0.9f;
  lip->gameObject().AddComponent<ButtonCore>()->buttonID = "ballsMenuOpen";
  // The face covers most of the lip, so it must let touches through to the Button beneath; the
  // caption does the same.
  UiBuilder::Panel("Face", b->buttonBase, {0, 4}, {200, 196}, {0.60f, 0.50f, 1.0f, 1}, 56)->raycastTarget = false;
  b->sphere = BallImage::Build("Sphere", b->buttonBase, {0, 22}, 118);
  b->sphere->turnSpeed = 1.5f;
  plk::Text* t = K::Title("Caption", b->buttonBase, {0, -68}, "BALLS", 42);
  t->raycastTarget = false;
  // Has to follow the creation of sphere, since SetRandomItem does nothing without one.
  b->SetRandomItem();
  return b;
}
