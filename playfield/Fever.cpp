/*
 * Beats the frenzy content through a self-repeating Pulse until KillPulse cancels it and restores
 * scale 1.
 */
#include "playfield/Fever.h"

#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "common/TweenOpts.h"

void Fever::Pulse() {
  if (frenzyContent) {
    plk::Tween::Scale(frenzyContent, {1, 1, 1}, 0);
    plk::Tween::Scale(frenzyContent, {1.2f, 1.2f, 1.2f}, 0.1, TweenOpts::PingPong(2));
  }
  // Re-arms even without content, so one call keeps repeating every 1.5 s.
  Invoke("Pulse", 1.5, [this] { Pulse(); });
}

void Fever::KillPulse() {
  if (frenzyContent) {
    plk::Tween::Cancel(frenzyContent);
    plk::Tween::Scale(frenzyContent, {1, 1, 1}, 0);
  }
  CancelInvoke("Pulse");
}

void Fever::Hide() {
  gameObject().SetActive(false);
}
