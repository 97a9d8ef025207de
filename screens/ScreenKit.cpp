/*
 * Builds the shared pieces of the popups and screens, and holds small helpers for pulsing, scaling
 * and showing objects. Buttons carry their command name in a ButtonCore, which links them to the
 * handlers the screens register. Decorative images switch raycastTarget off so they don't take
 * presses meant for what lies beneath. Show, SetScale, SetLocalY and the pulse helpers accept a
 * null object, so callers need not check optional parts.
 */
#include "screens/ScreenKit.h"

#include "game/ButtonCore.h"
#include "game/UiBuilder.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using plk::GameObject;

namespace ScreenKit {
namespace {
constexpr int kRays = 12;
constexpr double kPulseLeg = 0.1;  // seconds each way
constexpr int kPulseLoops = 2;
// Counted from the start of one pulse to the start of the next, as the timer is set when the pulse
// begins.
constexpr double kPulseEvery = 1.5;  // seconds between pulses
}  // namespace

plk::Image* Backdrop(GameObject* parent) {
  GameObject* o = UiBuilder::Stretched("Backdrop", parent);
  plk::Image* img = o->AddComponent<plk::Image>();
  img->color = kDim;
  return img;
}

GameObject* Card(const std::string& name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size) {
  // The shadow is a sibling of the card, not a child, and isn't returned. Code that moves, scales
  // or hides the card has to treat the shadow separately.
  plk::Image* shadow = UiBuilder::Panel(name + "Shadow", parent, {pos.x, pos.y - 14}, size, {0, 0, 0, 0.28f}, 56);
  shadow->raycastTarget = false;
  plk::Image* card = UiBuilder::Panel(name, parent, pos, size, kCard, 56);
  // The offset puts the band's top edge on the card's: on a card 1040 high it is centred at 450
  // and spans 380 to 520.
  plk::Image* band = UiBuilder::Panel("Header", &card->gameObject(), {0, size.y * 0.5f - 70}, {size.x, 140},
                                      kCardTop, 56);
  band->raycastTarget = false;
  return &card->gameObject();
}

plk::Text* Title(const std::string& name, GameObject* parent, plk::Vec2 pos, const std::string& text, float size,
                 plk::Color color) {
  plk::Text* t = UiBuilder::Label(name, parent, pos, {1000, size * 1.4f}, text, size, color);
  t->outlineColor = kInk;
  t->outlineWidth = 0.18f;
  t->wordWrap = false;
  return t;
}

GameObject* StarBurst(GameObject* parent, plk::Vec2 pos, float radius) {
  GameObject* burst = UiBuilder::Element("StarBurst", parent, pos, {radius * 2, radius * 2});
  plk::Image* glow = UiBuilder::Panel("Glow", burst, {0, 0}, {radius * 1.1f, radius * 1.1f}, {1, 0.95f, 0.6f, 0.22f});
  glow->shape = plk::UiShape::Circle;
  glow->raycastTarget = false;
  for (int i = 0; i < kRays; ++i) {
    // Each arm is a tiny pivot at the centre, turned in steps of 30 degrees. Its beam is shifted
    // out by half its own length, so it starts at the pivot and rotates around it.
    GameObject* arm = UiBuilder::Element("Ray", burst, {0, 0}, {1, 1});
    arm->SetLocalEulerAngles({0, 0, 360.0f * static_cast<float>(i) / kRays});
    plk::Image* ray = UiBuilder::Panel("Beam", arm, {0, radius * 0.5f}, {radius * 0.26f, radius}, kRay,
                                       radius * 0.13f);
    ray->raycastTarget = false;
  }
  return burst;
}

plk::Image* Icon(const std::string& name, GameObject* parent, const std::string& icon, plk::Vec2 pos, float size,
                 plk::Color tint) {
  plk::Image* img = UiBuilder::Panel(name, parent, pos, {size, size}, tint);
  img->icon = icon;
  img->raycastTarget = false;
  return img;
}

GameObject* PillButton(const std::string& command, GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                       const std::string& caption, plk::Color face, plk::Color lip, const std::string& icon) {
  // The button object carries the lip; the face sits on it, so the pressed look squashes both.
  plk::Image* base = UiBuilder::Panel(command, parent, pos, size, lip, size.y * 0.5f);
  GameObject* b = &base->gameObject();
  b->AddComponent<plk::Button>()->pressedScale = 0.9f;
  b->AddComponent<ButtonCore>()->buttonID = command;
  // The face is shorter than the base and raised. On a button 190 high it spans -79 to 99 against
  // -95 to 95, leaving 16 units of lip showing below.
  plk::Image* faceImg = UiBuilder::Panel("Face", b, {0, 10}, {size.x, size.y - 12}, face, (size.y - 12) * 0.5f);
  faceImg->raycastTarget = false;
  plk::Image* shine = UiBuilder::Panel("Shine", b, {0, size.y * 0.22f}, {size.x - size.y * 0.6f, size.y * 0.18f},
                                       {1, 1, 1, 0.28f}, size.y * 0.09f);
  shine->raycastTarget = false;
  float textX = 0;
  // The icon takes the left end and the caption moves right to make room. On a 620 by 190 button
  // the icon is about 118 across, centred near x = -192, and the caption shifts by 57.
  if (!icon.empty()) {
    Icon("Icon", b, icon, {-size.x * 0.5f + size.y * 0.62f, 8}, size.y * 0.62f);
    textX = size.y * 0.3f;
  }
  plk::Text* t = UiBuilder::Label("Caption", b, {textX, 8}, {size.x - size.y, size.y - 20}, caption,
                                  size.y * 0.38f, kWhite);
  t->outlineColor = lip;
  t->outlineWidth = 0.14f;
  t->wordWrap = false;
  return b;
}

GameObject* TextButton(const std::string& command, GameObject* parent, plk::Vec2 pos, const std::string& caption) {
  // A fully transparent panel serves as the press area, which makes it larger than the words
  // themselves.
  plk::Image* hit = UiBuilder::Panel(command, parent, pos, {520, 110}, {0, 0, 0, 0});
  GameObject* b = &hit->gameObject();
  b->AddComponent<plk::Button>();
  b->AddComponent<ButtonCore>()->buttonID = command;
  plk::Text* t = UiBuilder::Label("Caption", b, {0, 0}, {520, 110}, caption, kSmallSize, kMuted);
  t->wordWrap = false;
  return b;
}

void PulseOnce(GameObject* o, float from, float to) {
  if (!o) return;
  // Resets the scale first, so a pulse that was cut short does not become the starting size of the
  // next.
  SetScale(o, from);
  plk::TweenOptions opt;
  opt.pingPong = kPulseLoops;
  plk::Tween::Scale(o, {to, to, to}, kPulseLeg, opt);
}

// Runs one pulse and schedules `again` once. The repetition comes from `again` calling back into
// this function, and `name` is the handle StopPulse needs to break the chain.
void RepeatPulse(plk::Component& owner, const char* name, GameObject* o, float from, float to,
                 std::function<void()> again) {
  PulseOnce(o, from, to);
  owner.Invoke(name, kPulseEvery, std::move(again));
}

// Both steps are needed: cancelling just the tween would let the pending call start another pulse.
void StopPulse(plk::Component& owner, const char* name, GameObject* o) {
  if (o) plk::Tween::Cancel(o);
  owner.CancelInvoke(name);
}

void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}

void SetScale(GameObject* o, float s) {
  if (o) o->SetLocalScale({s, s, s});
}

void SetLocalY(GameObject* o, float y) {
  if (!o) return;
  plk::Vec3 p = o->localPosition();
  o->SetLocalPosition({p.x, y, p.z});
}
}  // namespace ScreenKit

namespace ScreenKit {
// Sets the ease and the delay and leaves the other options at their defaults, so callers can add
// settings such as pingPong to the result.
plk::TweenOptions Eased(plk::Ease ease, double delay) {
  plk::TweenOptions o;
  o.ease = ease;
  o.delay = delay;
  return o;
}
}  // namespace ScreenKit
