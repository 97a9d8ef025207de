/*
 * Builds a row of three key places, lights as many as the player holds, and can pop them in one
 * after another. Each place holds a dark and a light version of the key, and toggling shows one of
 * them. SetKeys settles which version shows before any animation, then hides the places and
 * schedules ShowKey three times; keysShown carries the position from one call to the next.
 */
#include "common/KeyDisplay.h"

#include "common/KeySlot.h"
#include "common/TweenOpts.h"
#include "common/UiBuilder.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kSlotGap = 1.18f;  // centre to centre, in slot widths
// Missing keys are pale rings: every screen that shows the keys sits on a dark backdrop.
const plk::Color kEmptyRing{1, 1, 1, 0.12f};
const plk::Color kEmptyKey{1, 1, 1, 0.3f};
const plk::Color kGlow{1.0f, 0.86f, 0.3f, 0.35f};
const plk::Color kGold{1.0f, 0.8f, 0.1f, 1};

void Disc(const char* name, plk::GameObject* parent, float size, plk::Color tint) {
  UiBuilder::Panel(name, parent, {0, 0}, {size, size}, tint)->shape = plk::UiShape::Circle;
}

plk::Image* Icon(const char* name, plk::GameObject* parent, float size, plk::Color tint) {
  plk::Image* image = UiBuilder::Panel(name, parent, {0, 0}, {size, size}, tint);
  image->icon = "key";
  return image;
}

KeySlot* BuildSlot(plk::GameObject* parent, plk::Vec2 pos, float size) {
  plk::GameObject* o = UiBuilder::Element("KeySlot", parent, pos, {size, size});
  auto* slot = o->AddComponent<KeySlot>();
  slot->keyDark = UiBuilder::Element("keyDark", o, {0, 0}, {size, size});
  Disc("ring", slot->keyDark, size, kEmptyRing);
  Icon("key", slot->keyDark, size * 0.7f, kEmptyKey);
  slot->keyLight = UiBuilder::Element("keyLight", o, {0, 0}, {size, size});
  Disc("glow", slot->keyLight, size, kGlow);
  Icon("key", slot->keyLight, size * 0.8f, kGold);
  slot->Toggle(false);
  return slot;
}
}  // namespace

KeyDisplay* KeyDisplay::Build(plk::GameObject* parent, plk::Vec2 pos, float slot) {
  // With slot 100 the row is 336 wide and the centres lie at -118, 0 and 118.
  plk::GameObject* o = UiBuilder::Element("KeyDisplay", parent, pos, {slot * (2 * kSlotGap + 1), slot});
  // Kept inactive until all three keys are assigned: an Awake before that would fill keyList with
  // nulls, and SetKeys would not refill a list that is not empty.
  o->SetActive(false);
  auto* display = o->AddComponent<KeyDisplay>();
  display->key0 = BuildSlot(o, {-slot * kSlotGap, 0}, slot);
  display->key1 = BuildSlot(o, {0, 0}, slot);
  display->key2 = BuildSlot(o, {slot * kSlotGap, 0}, slot);
  o->SetActive(true);
  return display;
}

void KeyDisplay::SetMe() {
  keyList.push_back(key0);
  keyList.push_back(key1);
  keyList.push_back(key2);
}

void KeyDisplay::SetKeys(int32_t amt, bool animateOn) {
  if (keyList.empty()) SetMe();
  // Amount 2 lights places 0 and 1, 0 lights none, and -1 or 5 lights all.
  bool allFilled = amt < 0 || amt > 3;
  for (size_t i = 0; i < keyList.size(); ++i)
    if (keyList[i]) keyList[i]->Toggle(allFilled || static_cast<int32_t>(i) < amt);
  if (!animateOn) return;
  keysShown = 0;
  for (KeySlot* slot : keyList)
    if (slot) slot->gameObject().SetActive(false);
  // Pops left over from an earlier call would also advance keysShown and bring places in too soon.
  CancelInvoke("ShowKey");
  for (int i = 0; i < 3; ++i) Invoke("ShowKey", i * kPopInterval, [this] { ShowKey(); });
}

void KeyDisplay::ShowKey() {
  if (keysShown < 0 || keysShown >= static_cast<int32_t>(keyList.size())) return;
  KeySlot* slot = keyList[static_cast<size_t>(keysShown)];
  // Advanced before the null test, so a missing place uses up its turn and the next call moves on.
  keysShown += 1;
  if (!slot) return;
  // Each key lands with a jingle a little higher than the one before.
  plk::Sfx::Play(plk::audio::SoundId::Key, 0.5f, 1.0f + 0.1f * static_cast<float>(keysShown - 1));
  plk::GameObject* o = &slot->gameObject();
  o->SetActive(true);
  plk::Tween::Cancel(o);
  o->SetLocalScale({kPopFrom, kPopFrom, kPopFrom});
  plk::Tween::Scale(o, {1, 1, 1}, kPopSeconds, TweenOpts::Eased(plk::Ease::InQuad));
}
