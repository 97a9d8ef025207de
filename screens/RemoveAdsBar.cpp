#include "screens/RemoveAdsBar.h"

#include "common/UiBuilder.h"
#include "platform/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "common/ScreenKit.h"

namespace K = ScreenKit;

namespace {
// One frame: a strip pinned to the bottom edge, lifted clear of the banner ad, holding the
// remove-ads button. `lift` and `width` differ by device shape.
plk::GameObject* Frame(const char* name, plk::GameObject* bar, float lift, float width, float height) {
  plk::GameObject* f = UiBuilder::Stretched(name, bar);
  plk::GameObject* strip = bar->scene()->CreateObject("Strip", f);
  plk::RectTransform::Of(*strip).Place({0.5f, 0}, {0, lift + height * 0.5f}, {width, height});
  K::PillButton("removeAds", strip, {0, 0}, {width, height}, "REMOVE ADS", {1.0f, 0.36f, 0.36f, 1},
                {0.72f, 0.16f, 0.2f, 1}, "removeAds");
  f->SetActive(false);
  return f;
}
}  // namespace

RemoveAdsBar* RemoveAdsBar::Build(plk::GameObject* canvas) {
  plk::GameObject* root = UiBuilder::Stretched("RemoveAdsBar", canvas);
  RemoveAdsBar* bar = root->AddComponent<RemoveAdsBar>();
  bar->phone = Frame("phone", root, 180, 460, 110);
  bar->phoneOld = Frame("phoneOld", root, 170, 440, 104);
  // The tablet's dish leaves room either side: a wider strip keeps "WERBUNG ENTFERNEN" near its size.
  bar->tablet = Frame("tablet", root, 150, 520, 96);
  bar->androidPhoneNew = Frame("androidPhoneNew", root, 200, 480, 116);
  root->SetActive(false);
  return bar;
}
