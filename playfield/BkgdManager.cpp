/*
 * Paints three stacked gradient panels and slides their common parent to change from one stage's
 * colours to the next. ScrollBkgd ends with the third panel in view, in the next stage's gradient;
 * once the controller's world is that stage, ResetMe paints the same gradient on the first panel
 * and snaps the scroll back to 0. Both read the stages from gv::core and do nothing while one they
 * need is unset.
 */
#include "playfield/BkgdManager.h"

#include "common/CoreApi.h"
#include "common/TweenOpts.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICornersGradient.h"
#include "playfield/World.h"

namespace {
void Paint(plk::UICornersGradient* g, const plk::Color& top, const plk::Color& bottom) {
  if (!g) return;
  g->m_topLeftColor = g->m_topRightColor = top;
  g->m_bottomLeftColor = g->m_bottomRightColor = bottom;
}
}  // namespace

void BkgdManager::ScrollBkgd() {
  if (!gv::core || !gv::core->world || !gv::core->nextWorld) return;
  const World& world = *gv::core->world.Get();
  const World& next = *gv::core->nextWorld.Get();
  if (bkgdScroll) {
    // Back to 0 first, so the slide starts on the first panel even when an earlier one left the
    // scroll at its end.
    plk::Tween::MoveLocalAxis(bkgdScroll, 1, 0, 0);
    plk::Tween::MoveLocalAxis(bkgdScroll, 1, kScrollDistance, 1, TweenOpts::Eased(plk::Ease::InOutQuad));
  }
  Paint(bkgd0, world.gradientTop, world.gradientBottom);
  // The seam runs from this stage's bottom colour to the next one's top colour, so both its edges
  // match the neighbouring panels.
  Paint(bkgd1, world.gradientBottom, next.gradientTop);
  Paint(bkgd2, next.gradientTop, next.gradientBottom);
  FlipActives();
}

void BkgdManager::ResetMe() {
  if (!gv::core || !gv::core->world) return;
  Paint(bkgd0, gv::core->world->gradientTop, gv::core->world->gradientBottom);
  if (bkgdScroll) plk::Tween::MoveLocalAxis(bkgdScroll, 1, 0, 0);
  FlipActives();
}

void BkgdManager::FlipActives() {
  plk::UICornersGradient* panels[] = {bkgd0, bkgd1, bkgd2};
  for (auto* p : panels)
    if (p) p->gameObject().SetActive(false);
  for (auto* p : panels)
    if (p) p->gameObject().SetActive(true);
}

BkgdManager* BkgdManager::Build(plk::GameObject& holder) {
  BkgdManager* b = holder.AddComponent<BkgdManager>();
  plk::Scene& scene = *holder.scene();
  // The scroll moves in background units: one panel is half the scroll distance high. A scaled
  // parent maps those units onto canvas units, each panel a little taller than any phone screen.
  constexpr float kPanel = kScrollDistance / 2;
  constexpr plk::Vec2 kPanelCanvas{2000, 2600};
  // kPanel is 7.02, so this is 2600 / 7.02, about 370.
  constexpr float kUnit = kPanelCanvas.y / kPanel;  // canvas units per background unit
  plk::GameObject* units = scene.CreateObject("BkgdUnits", &holder);
  plk::RectTransform::Of(*units).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
  units->SetLocalScale({kUnit, kUnit, 1});
  b->bkgdScroll = scene.CreateObject("BkgdScroll", units);
  plk::RectTransform::Of(*b->bkgdScroll).Place({0.5f, 0.5f}, {0, 0}, {0, 0});
  plk::UICornersGradient** panels[] = {&b->bkgd0, &b->bkgd1, &b->bkgd2};
  const char* names[] = {"Bkgd0", "Bkgd1", "Bkgd2"};
  for (int i = 0; i < 3; ++i) {
    plk::GameObject* p = scene.CreateObject(names[i], b->bkgdScroll);
    // Panels sit at y 0, -7.02 and -14.04, so a scroll of 14.04 brings the third to where the
    // first was.
    plk::RectTransform::Of(*p).Place({0.5f, 0.5f}, {0, -kPanel * static_cast<float>(i)},
                                     {kPanelCanvas.x / kUnit, kPanel});
    p->AddComponent<plk::Image>()->raycastTarget = false;
    *panels[i] = p->AddComponent<plk::UICornersGradient>();
  }
  return b;
}
