#include "screens/Processing.h"

#include "game/Core.h"
#include "game/UiBuilder.h"
#include "game/gv.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "screens/MaxOverlay.h"
#include "screens/ScreenKit.h"

using plk::GameObject;
namespace K = ScreenKit;

void Processing::Open() {
  gameObject().SetActive(true);
  if (gv::core && gv::core->maxOverlay) gv::core->maxOverlay->Close();
}

void Processing::Close() {
  gameObject().SetActive(false);
  if (gv::core && gv::core->maxOverlay) gv::core->maxOverlay->Open();
}

void Processing::Update() {
  if (!spinner) return;
  const plk::Vec3 e = spinner->localRotation().ToEuler();
  spinner->SetLocalRotation(plk::Quat::Euler(0, 0, e.z - 6));  // degrees per frame
}

Processing* Processing::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("Processing", canvas);
  Processing* p = root->AddComponent<Processing>();
  K::Backdrop(root);
  p->spinner = UiBuilder::Element("Spinner", root, {0, 60}, {200, 200});
  plk::Image* ring = UiBuilder::Panel("Ring", p->spinner, {0, 0}, {200, 200}, K::kGold);
  ring->shape = plk::UiShape::Circle;
  ring->fillMethod = plk::UiFillMethod::Radial360;
  ring->fillAmount = 0.75f;
  ring->raycastTarget = false;
  plk::Image* hole = UiBuilder::Panel("Hole", p->spinner, {0, 0}, {140, 140}, K::kDim);
  hole->shape = plk::UiShape::Circle;
  hole->raycastTarget = false;
  K::Title("Label", root, {0, -140}, "PLEASE WAIT", K::kBodySize);
  root->SetActive(false);
  return p;
}
