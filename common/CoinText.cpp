#include "common/CoinText.h"

#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {
const plk::Color kGoldText{1.0f, 0.84f, 0.22f, 1};
const plk::Color kOutline{0.35f, 0.18f, 0.0f, 1};
constexpr float kGap = 0.15f;  // between coin and digits, in heights
}  // namespace

void CoinText::SetAmt(int32_t amt) {
  amount = amt;
  if (!txt) return;
  txt->text = std::to_string(amt);
  if (!coin) return;
  const float h = txt->fontSize;
  const float width = txt->preferredSize().x;
  // Coin and digits together stay centred on the object.
  const float total = h + kGap * h + width;
  coin->SetLocalPosition({-total * 0.5f + h * 0.5f, 0, 0});
  txt->gameObject().SetLocalPosition({total * 0.5f - width * 0.5f, 0, 0});
}

CoinText* CoinText::Build(const std::string& name, plk::GameObject* parent, plk::Vec2 pos, float height, Icon icon) {
  plk::GameObject* o = UiBuilder::Element(name, parent, pos, {height * 8, height * 1.3f});
  CoinText* c = o->AddComponent<CoinText>();
  const bool balls = icon == Icon::Ball;
  if (balls) {
    c->coin = ScreenKit::BallIcon("Ball", o, {0, 0}, height * 1.1f);
  } else {
    plk::Image* image = UiBuilder::Panel("Coin", o, {0, 0}, {height * 1.1f, height * 1.1f}, {1, 1, 1, 1});
    image->icon = "coin";
    image->raycastTarget = false;
    c->coin = &image->gameObject();
  }
  // Gold in gold and brown; a count of balls in the stage score's white and ink.
  c->txt = UiBuilder::Label("Amount", o, {0, 0}, {height * 6, height * 1.3f}, "0", height,
                            balls ? ScreenKit::kWhite : kGoldText);
  c->txt->outlineColor = balls ? ScreenKit::kInk : kOutline;
  c->txt->outlineWidth = 0.18f;
  c->txt->wordWrap = false;
  c->SetAmt(0);
  return c;
}
