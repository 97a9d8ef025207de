/*
 * Fills a row of three key slots to match a count and, on request, pops them in one by one through
 * delayed ShowKey calls that share the keysShown cursor.
 */
#include "playfield/KeyDisplay.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "playfield/KeySlot.h"

void KeyDisplay::SetMe() {
  keyList.push_back(key0);
  keyList.push_back(key1);
  keyList.push_back(key2);
}

void KeyDisplay::SetKeys(int32_t amt, bool animateOn) {
  if (keyList.empty()) SetMe();
  // An amount outside 0 to 3 fills the whole row; 2 fills the first two slots.
  bool allFilled = amt < 0 || amt > 3;
  for (size_t i = 0; i < keyList.size(); ++i)
    if (keyList[i]) keyList[i]->Toggle(allFilled || static_cast<int32_t>(i) < amt);
  if (!animateOn) return;
  keysShown = 0;
  for (KeySlot* slot : keyList)
    if (slot) slot->gameObject().SetActive(false);
  // Pops still pending from an earlier call would advance the reset cursor too soon.
  CancelInvoke("ShowKey");
  for (int i = 0; i < 3; ++i) Invoke("ShowKey", i * kPopInterval, [this] { ShowKey(); });
}

void KeyDisplay::ShowKey() {
  if (keysShown < 0 || keysShown >= static_cast<int32_t>(keyList.size())) return;
  KeySlot* slot = keyList[static_cast<size_t>(keysShown)];
  keysShown += 1;
  if (!slot) return;
  plk::GameObject* o = &slot->gameObject();
  o->SetActive(true);
  plk::Tween::Cancel(o);
  o->SetLocalScale({kPopFrom, kPopFrom, kPopFrom});
  plk::Tween::Scale(o, {1, 1, 1}, kPopSeconds, {.ease = plk::Ease::InQuad});
}
