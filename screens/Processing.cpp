/*
 * Shows a waiting layer with a wheel of dots that Update turns a fixed step at a time. Open and
 * Close also swap the layer with the controller's max overlay, so they should be called in pairs.
 */
#include "screens/Processing.h"

#include <cmath>

#include "common/CoreApi.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/ui/Image.h"
#include "screens/MaxOverlay.h"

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
  // Sixty frames make one full turn, so the speed follows the frame rate.
  spinner->SetLocalRotation(plk::Quat::Euler(0, 0, e.z - 6));  // degrees per frame
}

Processing* Processing::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("Processing", canvas);
  Processing* p = root->AddComponent<Processing>();
  K::Backdrop(root);
  // A wheel of dots fading round to its head: it needs no hole cut over the dimmed screen.
  p->spinner = UiBuilder::Element("Spinner", root, {0, 60}, {200, 200});
  constexpr int kDots = 10;
  for (int i = 0; i < kDots; ++i) {
    // Dots sit 36 degrees apart and grow with t. The first has t = 0.1, about 22 units across at
    // alpha 0.235; the last has t = 1, 42 units and fully opaque, and lies right beside the first.
    const float a = -2 * plk::kPi * static_cast<float>(i) / kDots;  // the wheel turns clockwise, head last
    const float t = static_cast<float>(i + 1) / kDots;
    plk::Image* dot = UiBuilder::Panel("Dot", p->spinner, {std::cos(a) * 80, std::sin(a) * 80},
                                       {20 + 22 * t, 20 + 22 * t}, {K::kGold.r, K::kGold.g, K::kGold.b, 0.15f + 0.85f * t});
    dot->shape = plk::UiShape::Circle;
    dot->raycastTarget = false;
  }
  K::Title("Label", root, {0, -140}, "PLEASE WAIT", K::kBodySize);
  root->SetActive(false);
  return p;
}
