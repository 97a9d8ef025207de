/*
 * Assembles the recurring pieces of a screen from UiBuilder elements and adds the small behaviours
 * they share: pulses, showing and hiding, the Escape entry and localized text. Pieces stack in the
 * order they are created, so shadows, lips and rims come before what covers them. Decorative
 * images give up raycastTarget so that presses reach the object holding the Button. Card and
 * SetCardHeight are tied together by child names. Several helpers take a null object and do
 * nothing, which spares callers a test for optional elements.
 */
#include "common/ScreenKit.h"

#include <algorithm>

#include "common/ButtonCore.h"
#include "common/UiBuilder.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "common/PopIn.h"
#include "common/gv.h"
#include "common/PopupBackdrop.h"

using plk::GameObject;

namespace ScreenKit {
namespace {
constexpr int kRays = 16;
constexpr double kPulseLeg = 0.1;  // seconds each way
constexpr int kPulseLoops = 2;
constexpr double kPulseEvery = 1.5;  // seconds between pulses
constexpr float kBandHeight = 140;
}  // namespace

plk::Image* Backdrop(GameObject* parent, float alpha) {
  GameObject* o = UiBuilder::Stretched("Backdrop", parent);
  plk::Image* img = o->AddComponent<plk::Image>();
  // Only the opacity varies between callers. raycastTarget is not switched off here, unlike on the
  // decorative images, because this layer has to catch touches.
  img->color = {kDim.r, kDim.g, kDim.b, alpha};
  o->AddComponent<PopupBackdrop>();
  return img;
}

GameObject* Card(const std::string& name, GameObject* parent, plk::Vec2 pos, plk::Vec2 size) {
  // The shadow is a sibling of the card, not a child, so it can lie beneath it. SetCardHeight
  // looks it up by this name, so the suffix must match there.
  plk::Image* shadow = UiBuilder::Panel(name + "Shadow", parent, {pos.x, pos.y - 14}, size, {0, 0, 0, 0.28f}, 56);
  shadow->raycastTarget = false;
  plk::Image* card = UiBuilder::Panel(name, parent, pos, size, kCard, 56);
  // Positions count from the card's centre: with a height of 900 the band sits at 380 and spans
  // 310 to 450, flush with the top edge.
  plk::Image* band = UiBuilder::Panel("Header", &card->gameObject(), {0, (size.y - kBandHeight) * 0.5f},
                                      {size.x, kBandHeight}, kCardTop, 56);
  band->raycastTarget = false;
  // Lives on the card, so it follows the card's own showing and hiding.
  card->gameObject().AddComponent<PopIn>()->targets = {&card->gameObject(), &shadow->gameObject()};
  return &card->gameObject();
}

void SetCardHeight(GameObject* card, float height) {
  if (!card) return;
  // Read before any resizing, since it needs the old height. Going from 900 to 700 gives 100: the
  // centre rises by 100 while the half height drops from 450 to 350, so the top edge stays put. A
  // taller card gives a negative value and moves down.
  const float lower = (plk::RectTransform::Of(*card).sizeDelta().y - height) * 0.5f;
  auto resize = [height, lower](GameObject& o) {
    plk::RectTransform& r = plk::RectTransform::Of(o);
    r.SetSizeDelta({r.sizeDelta().x, height});
    const plk::Vec2 at = r.anchoredPosition();
    r.SetAnchoredPosition({at.x, at.y + lower});
  };
  // Card and shadow get the same shift, which keeps the shadow's 14 unit drop. Other children are
  // placed from the card's centre and move with it.
  resize(*card);
  if (GameObject* parent = card->parent())
    if (GameObject* shadow = parent->FindChild(card->name() + "Shadow")) resize(*shadow);
  // The band hangs from the card's centre, so its place follows from the new height alone: 280 for
  // a height of 700.
  if (GameObject* band = card->FindChild("Header"))
    plk::RectTransform::Of(*band).SetAnchoredPosition({0, (height - kBandHeight) * 0.5f});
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
  plk::Image* glow = UiBuilder::Panel("Glow", burst, {0, 0}, {radius * 0.9f, radius * 0.9f}, {1, 0.95f, 0.6f, 0.14f});
  glow->shape = plk::UiShape::Circle;
  glow->raycastTarget = false;
  for (int i = 0; i < kRays; ++i) {
    GameObject* arm = UiBuilder::Element("Ray", burst, {0, 0}, {1, 1});
    // Sixteen arms stand 22.5 degrees apart. The arm is a tiny pivot at the hub, so turning it
    // swings its beam round the centre instead of spinning the beam about its own middle.
    arm->SetLocalEulerAngles({0, 0, 360.0f * static_cast<float>(i) / kRays});
    // Each beam starts at the hub, so the rays meet in a bright core rather than about a hole.
    plk::Image* ray = UiBuilder::Panel("Beam", arm, {0, radius * 0.45f}, {radius * 0.14f, radius * 0.9f}, kRay,
                                       radius * 0.07f);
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

GameObject* BallIcon(const std::string& name, GameObject* parent, plk::Vec2 pos, float size) {
  GameObject* o = UiBuilder::Element(name, parent, pos, {size, size});
  // At size 40 the scale is 0.5: the rim becomes 40 across and the body 34, leaving 3 units of ink
  // all round.
  const float k = size / 80;  // drawn at 80 across
  auto circle = [o, k](const char* n, plk::Vec2 p, float d, plk::Color c) {
    plk::Image* img = UiBuilder::Panel(n, o, {p.x * k, p.y * k}, {d * k, d * k}, c);
    img->shape = plk::UiShape::Circle;
    img->raycastTarget = false;
  };
  circle("Rim", {0, 0}, 80, kInk);
  circle("Body", {0, 0}, 68, {0.93f, 0.2f, 0.3f, 1});
  circle("Shade", {5, -6}, 50, {0.78f, 0.1f, 0.2f, 1});
  circle("Core", {-3, 3}, 44, {0.98f, 0.3f, 0.38f, 1});
  circle("Shine", {-14, 15}, 20, {1, 1, 1, 0.9f});
  return o;
}

GameObject* GiftBox(const std::string& name, GameObject* parent, plk::Vec2 pos, float size) {
  const plk::Color body{1.0f, 0.37f, 0.64f, 1}, lid{0.93f, 0.25f, 0.52f, 1}, ribbon = kGold;
  GameObject* o = UiBuilder::Element(name, parent, pos, {size, size});
  auto part = [o](const char* n, plk::Vec2 p, plk::Vec2 s, plk::Color c, float r, bool round = false) {
    plk::Image* img = UiBuilder::Panel(n, o, p, s, c, r);
    if (round) img->shape = plk::UiShape::Circle;
    img->raycastTarget = false;
  };
  // Every part is a fraction of size, so the box scales as a whole. The round flag turns a part
  // into an ellipse, which is why those parts pass a zero corner radius.
  part("Shadow", {0, -size * 0.47f}, {size * 0.86f, size * 0.12f}, {0, 0, 0, 0.25f}, 0, true);
  part("Body", {0, -size * 0.12f}, {size * 0.76f, size * 0.62f}, body, size * 0.06f);
  part("Shade", {size * 0.24f, -size * 0.12f}, {size * 0.22f, size * 0.62f}, {0, 0, 0, 0.10f}, size * 0.05f);
  // Overlaps the body so no gap shows: at size 100 the body spans -43 to 19 and the lid 12 to 32.
  part("Lid", {0, size * 0.22f}, {size * 0.9f, size * 0.2f}, lid, size * 0.06f);
  part("RibbonV", {0, -size * 0.02f}, {size * 0.16f, size * 0.82f}, ribbon, size * 0.03f);
  part("BowL", {-size * 0.13f, size * 0.4f}, {size * 0.26f, size * 0.2f}, ribbon, 0, true);
  part("BowR", {size * 0.13f, size * 0.4f}, {size * 0.26f, size * 0.2f}, ribbon, 0, true);
  part("Knot", {0, size * 0.36f}, {size * 0.13f, size * 0.13f}, {0.85f, 0.55f, 0.0f, 1}, 0, true);
  part("Shine", {-size * 0.22f, -size * 0.02f}, {size * 0.08f, size * 0.34f}, {1, 1, 1, 0.3f}, size * 0.04f);
  return o;
}

plk::Text* PillFace(GameObject* b, plk::Vec2 size, const std::string& caption, plk::Color face, plk::Color lip,
                   const std::string& icon) {
  // For a button 120 high the face spans -44 to 64 over a lip from -60 to 60, so 16 units of lip
  // show below and the face rises 4 above. The height must exceed 12 for the face to have any
  // size.
  plk::Image* faceImg = UiBuilder::Panel("Face", b, {0, 10}, {size.x, size.y - 12}, face, (size.y - 12) * 0.5f);
  faceImg->raycastTarget = false;
  // The shine hugs the face's upper rim, clear of the caption's cap height.
  const float faceTop = 10 + (size.y - 12) * 0.5f;
  // With a height of 120 the face top is 64 and the shine 14.4 high, so it spans 37.6 to 52.
  const float shineH = size.y * 0.12f;
  plk::Image* shine = UiBuilder::Panel("Shine", b, {0, faceTop - size.y * 0.1f - shineH * 0.5f},
                                       {size.x - size.y * 0.8f, shineH}, {1, 1, 1, 0.3f}, shineH * 0.5f);
  shine->raycastTarget = false;
  float textX = 0;
  if (!icon.empty()) {
    const plk::Vec2 at{-size.x * 0.5f + size.y * 0.62f, 8};
    // Icons drawn in their own colours (the red remove-ads sign) sit on a white badge, so they
    // read on any plate.
    if (icon == "removeAds") {
      // Created before the icon so that it lies behind it, and slightly larger so that a white
      // edge shows.
      plk::Image* badge = UiBuilder::Panel("Badge", b, at, {size.y * 0.66f, size.y * 0.66f}, kWhite);
      badge->shape = plk::UiShape::Circle;
      badge->raycastTarget = false;
    }
    Icon("Icon", b, icon, at, size.y * 0.62f);
    // Moves the caption's centre right to make up for the space the icon takes. On a 500 by 120
    // pill the badge ends at -136 and the 320 wide caption box starts at -124.
    textX = size.y * 0.3f;
  }
  // Long captions shrink so they stay clear of the icon's badge (a tenth of the height apart) and
  // the ends.
  const float room = size.x - (icon.empty() ? size.y * 0.7f : size.y * 1.5f);
  // Takes a character as 0.62 of the font size wide. With 320 of room, 20 characters give about
  // 25.8, which wins over the normal 45.6; 10 characters give 51.6, so the normal size stays. An
  // empty caption counts as one character to avoid dividing by zero. The size is set once, for
  // this caption.
  const float fit = room / (0.62f * static_cast<float>(caption.size() > 0 ? caption.size() : 1));
  plk::Text* t = UiBuilder::Label("Caption", b, {textX, 8}, {room, size.y - 20}, caption,
                                  std::min(size.y * 0.38f, fit), kWhite);
  t->outlineColor = lip;
  t->outlineWidth = 0.14f;
  t->wordWrap = false;
  return t;
}

GameObject* PillButton(const std::string& command, GameObject* parent, plk::Vec2 pos, plk::Vec2 size,
                       const std::string& caption, plk::Color face, plk::Color lip, const std::string& icon) {
  // The button object carries the lip; the face sits on it, so the pressed look squashes both.
  plk::Image* base = UiBuilder::Panel(command, parent, pos, size, lip, size.y * 0.5f);
  GameObject* b = &base->gameObject();
  b->AddComponent<plk::Button>()->pressedScale = 0.9f;
  // The command doubles as the object's name and as the ID that ButtonCore holds.
  b->AddComponent<ButtonCore>()->buttonID = command;
  PillFace(b, size, caption, face, lip, icon);
  return b;
}

GameObject* TextButton(const std::string& command, GameObject* parent, plk::Vec2 pos, const std::string& caption) {
  // A fully transparent image gives the link a touch area of 520 by 110; the label itself takes no
  // touches.
  plk::Image* hit = UiBuilder::Panel(command, parent, pos, {520, 110}, {0, 0, 0, 0});
  GameObject* b = &hit->gameObject();
  b->AddComponent<plk::Button>();
  b->AddComponent<ButtonCore>()->buttonID = command;
  plk::Text* t = UiBuilder::Label("Caption", b, {0, 0}, {520, 110}, caption, kSmallSize, kMuted);
  t->wordWrap = false;
  PopIn::OnButton(b);  // decline links show late: they spring in rather than blink on
  return b;
}

void PulseOnce(GameObject* o, float from, float to) {
  if (!o) return;
  // Set first so that the tween leaves from this scale, even if an earlier pulse stopped partway.
  SetScale(o, from);
  plk::TweenOptions opt;
  opt.pingPong = kPulseLoops;
  plk::Tween::Scale(o, {to, to, to}, kPulseLeg, opt);
}

void RepeatPulse(plk::Component& owner, const char* name, GameObject* o, float from, float to,
                 std::function<void()> again) {
  PulseOnce(o, from, to);
  // Schedules a single call, counted from the start of this pulse. The pulse repeats only if again
  // leads back here, and StopPulse must be given the same owner and name. A null object still
  // schedules the call.
  owner.Invoke(name, kPulseEvery, std::move(again));
}

void StopPulse(plk::Component& owner, const char* name, GameObject* o) {
  // No scale is restored here, so a caller that wants the resting size sets it afterwards.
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

void TakeEscape(plk::BackStack::Entry& entry, GameObject& popup, GameObject* decline) {
  // The old entry goes before the new one is stored, since overwriting it first would lose the
  // handle needed to remove it. Pushing afresh puts a reopened popup on top.
  plk::BackStack::Pop(entry);
  entry = plk::BackStack::Push(&popup, decline);
}
}  // namespace ScreenKit

namespace ScreenKit {
plk::TweenOptions Eased(plk::Ease ease, double delay) {
  plk::TweenOptions o;
  o.ease = ease;
  o.delay = delay;
  return o;
}
void Keyed(plk::Text* t, const std::string& key, const std::string& english) {
  if (!t) return;
  // Written before the hook runs, so the English text remains when no localizeText is set.
  t->text = english;
  if (gv::links.localizeText) gv::links.localizeText(t, key);
}

void KeyedNumber(plk::Text* t, const std::string& key, const std::string& english, int64_t number) {
  if (!t) return;
  // Shown as it stands, so english must already contain the number; the hook gets the number
  // separately, as decimal digits.
  t->text = english;
  if (gv::links.localizeNumbered) gv::links.localizeNumbered(t, key, std::to_string(number));
}
}  // namespace ScreenKit
