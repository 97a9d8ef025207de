/*
 * Builds and runs a grid of buttons that load a stage or boss directly. BuildFrame lays out the
 * fixed parts, the first Open adds the grid from the DebugLvlBtn resource, and a press comes back
 * through the debugLvl command, which reads the id off the pressed button's DebugDot and hands it
 * to the controller. RegisterResources must have run before the first Open, and so must
 * BuildFrame, since Open looks up the close button by name.
 */
#include "screens/DebugMenu.h"

#include "common/ButtonCommands.h"
#include "common/ButtonCore.h"
#include "common/CoreApi.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/DebugDot.h"
#include "screens/MaxOverlay.h"

namespace {
bool DebugOn() { return gv::core != nullptr && gv::core->debugActive; }
}  // namespace

void DebugMenu::RegisterResources() {
  plk::Resources::Register("DebugLvlBtn", [](plk::GameObject* parent) {
    plk::GameObject* b = UiBuilder::CommandButton("debugLvl", parent, {0, 0}, {200, 200}, "",
                                                  {1, 1, 1, 1}, {1, 1, 1, 1});
    // The debugLvl command looks for the dot on the pressed button itself, so it must sit on this
    // object and not on a child.
    DebugDot* dot = b->AddComponent<DebugDot>();
    dot->dotBkgd = b->GetComponent<plk::Image>();
    dot->lvlTxt = b->GetComponentInChildren<plk::Text>(true);
    return b;
  });
}

void DebugMenu::BuildFrame(plk::GameObject* menu) {
  namespace K = ScreenKit;
  // Opaque: the bottom buttons stand where the remove-ads bar does, and a piece of it seen
  // between them would read as a third button.
  K::Backdrop(menu, 1.0f);
  K::Title("StagesTitle", menu, {0, kStartY + 115}, "STAGES", K::kBodySize);
  // Under the boss rows and above the banner strip (the bottom 150 units), where a press reaches them.
  K::PillButton("debugBalls", menu, {-235, -735}, {420, 120}, "ALL BALLS", K::kGo, K::kGoDark);
  K::PillButton("debugClose", menu, {235, -735}, {420, 120}, "CLOSE", K::kNext, K::kNextDark);
}

void DebugMenu::Open() {
  if (!DebugOn()) return;
  gameObject().SetActive(true);
  // The button's name is also its command, so Escape ends in the same debugClose path as a press.
  ScreenKit::TakeEscape(backEntry_, gameObject(), gameObject().FindChild("debugClose"));
  if (gv::core->maxOverlay) gv::core->maxOverlay->Close(false);
  if (!firstOpen) return;
  // The buttons stay under the menu when it closes, so later openings reuse them.
  firstOpen = false;
  BuildButtons();
}

void DebugMenu::BuildButtons() {
  float x = kStartX;
  float y = kStartY;
  int column = 0;
  auto place = [&](int32_t id, bool isBoss) {
    plk::GameObject* button = plk::Resources::Instantiate("DebugLvlBtn", &gameObject());
    if (!button) return;
    button->SetLocalPosition({x, y, 0});
    button->SetLocalScale({kButtonScale, kButtonScale, kButtonScale});
    if (DebugDot* dot = button->GetComponent<DebugDot>()) dot->SetDot(id, isBoss);
    x += kStep;
    // Eight columns run from x -459 to 451 (-459 + 7 * 130); scaled to 120 units wide, neighbours
    // sit 10 apart.
    if (++column == kPerRow) {
      column = 0;
      x = kStartX;
      y -= kStep;
    }
  };
  for (int32_t id = 0; id < 3 * gv::worldMax; ++id) place(id, false);
  // The boss row starts 260 below the y at which the next stage button would have gone; its
  // heading sits in the gap.
  const float lastStageRow = column == 0 ? y + kStep : y;
  y -= kBossGap;
  // Halfway between the last stage row and the boss row. With one full row of eight, y has already
  // dropped to 639, so the last row is 769, the bosses go to 379 and the heading to 574.
  ScreenKit::Title("BossesTitle", &gameObject(), {0, (lastStageRow + y) * 0.5f}, "BOSSES", ScreenKit::kBodySize);
  x = kStartX;
  column = 0;
  for (int32_t id = 0; id < gv::bossMax; ++id) place(id, true);
}

void DebugMenu::Close() {
  if (!DebugOn()) return;
  plk::BackStack::Pop(backEntry_);
  gameObject().SetActive(false);
  // Open closed the overlay, so leaving the picker brings it back.
  if (gv::core->maxOverlay) gv::core->maxOverlay->Open();
}

void DebugMenu::LoadLevel(int32_t id, bool isBoss) {
  if (gv::core) gv::core->DebugLoad(id, isBoss);
}

// Each list is replaced whole by nine ones, whatever its length or contents were.
void DebugMenu::UnlockAllBalls() {
  if (!pd::saveData) return;
  for (auto* list : {&pd::saveData->basicBalls, &pd::saveData->fancyBalls, &pd::saveData->keyBalls,
                     &pd::saveData->rewardBalls})
    *list = plk::List<int32_t>{1, 1, 1, 1, 1, 1, 1, 1, 1};
}

void DebugMenu::RegisterCommands() {
  ButtonCommands::Register("debugLvl", [](CoreApi& c, ButtonCore* source) {
    DebugDot* dot = source ? source->gameObject().GetComponent<DebugDot>() : nullptr;
    if (dot && c.debugMenu) c.debugMenu->LoadLevel(dot->savedID, dot->savedBoss);
  });
  ButtonCommands::Register("debugBalls", [](CoreApi& c, ButtonCore*) {
    if (c.debugMenu) c.debugMenu->UnlockAllBalls();
  });
  ButtonCommands::Register("debugClose", [](CoreApi& c, ButtonCore*) {
    if (c.maxOverlay) c.maxOverlay->Toggle(false);
    c.UpdateMeter(false);
    if (c.debugMenu) c.debugMenu->Close();
  });
}
