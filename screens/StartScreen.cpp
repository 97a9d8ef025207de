#include "screens/StartScreen.h"

#include <algorithm>

#include "common/BallTypes.h"
#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/PopupBackdrop.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/MaxOverlay.h"
#include "screens/RemoveAdsBar.h"
#include "screens/RemoveAdsPopup.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
constexpr float kLabelGap = 24;  // canvas units between a gate label's lower edge and the caption
constexpr float kHandMinScale = 0.4f;  // the hand shrinks no further to fit above the remove-ads strip
constexpr float kHandGap = 12;  // canvas units the hand's box keeps from the caption and the strip

GameObject* ButtonBase() {
  return gv::core ? gv::core->BallsMenuButtonBase() : nullptr;
}
}  // namespace

void StartScreen::Toggle(bool on) {
  gameObject().SetActive(on);
  if (on) PlaceHint();
  if (on && pointer) pointer->SetActive(HandWanted());
  if (on) LateUpdate();
  else Lean(0);
  CoreApi* core = gv::core;
  if (core && core->maxOverlay) K::Show(core->maxOverlay->InvisibleBallBtn, on);
  if (core) core->ToggleBallsMenuBtn(on);
  const bool locked = !BallTypes::GetLockedOfType("basic").empty() || !BallTypes::GetLockedOfType("fancy").empty();
  if (pd::saveData && pd::saveData->gold >= kPulseGold && locked) {
    KillPulse2();
    Pulse2();
  }
}

// Hands itself over as the repeat callback. KillPulse2 has to use the same name and the same
// button, or the chain would go on.
void StartScreen::Pulse2() { K::RepeatPulse(*this, "Pulse2", ButtonBase(), 1, 1.1f, [this] { Pulse2(); }); }

void StartScreen::KillPulse2() { K::StopPulse(*this, "Pulse2", ButtonBase()); }

void StartScreen::Open() {
  CoreApi* core = gv::core;
  const bool offerShown = core && core->removeAdsPopup && core->removeAdsPopup->gameObject().activeSelf();
  if (!offerShown) Toggle(true);
  Pulse();
}

bool StartScreen::HandWanted() {
  return pd::saveData && pd::saveData->currentLevel < kHandLevels && !gv::SteerLearned();
}

void StartScreen::Pulse() {
  if (!pointer) return;
  plk::Tween::Cancel(pointer);
  pointer->SetActive(HandWanted());
  plk::Vec3 p = pointer->localPosition();
  pointer->SetLocalPosition({-kHandSwing, p.y, p.z});
  plk::TweenOptions o = K::Eased(plk::Ease::InOutSine);
  o.pingPong = -1;
  plk::Tween::MoveLocalAxis(pointer, 0, kHandSwing, kHandLeg, o);
}

void StartScreen::KillPulse() {
  if (pointer) plk::Tween::Cancel(pointer);
  CancelInvoke("Pulse");
  Lean(0);
}

void StartScreen::Lean(float degrees) {
  if (degrees == lean_) return;
  lean_ = degrees;
  if (gv::core) gv::core->LeanStage(degrees);
}

void StartScreen::Close() {
  KillPulse2();
  KillPulse();
  gameObject().SetActive(false);
  CoreApi* core = gv::core;
  if (core) core->ToggleBallsMenuBtn(false);
  if (core && core->maxOverlay) K::Show(core->maxOverlay->InvisibleBallBtn, false);
}

bool StartScreen::IsTopScreen() {
  return !PopupBackdrop::AnyShown() && !(gv::core && gv::core->ConsentShown());
}

// After every Update, so a popup opened this frame never shows the hint through its dim layer.
// The hand leans the board as a drag would (dragging right tips it clockwise), half way to the
// steering's limit; under a popup the board rests level.
void StartScreen::LateUpdate() {
  if (hint) hint->SetActive(IsTopScreen());
  PlaceHand();  // the remove-ads bar may have come or gone since the caption was placed
  const bool demo = hint && hint->activeInHierarchy() && pointer && pointer->activeSelf();
  const float share = demo ? pointer->localPosition().x / kHandSwing : 0;
  Lean(-0.5f * CoreTuning::Get().rotation_max * share);
}

void StartScreen::PlaceHint() {
  if (!caption || !pointer) return;
  const plk::Canvas* canvas = gameObject().GetComponentInParent<plk::Canvas>();
  float y = kCaptionY, labelBottom = 0;
  if (canvas && gv::core && gv::core->GoalLabelBottom(canvas->size(), labelBottom)) {
    const float halfHeight = K::kHeadingSize * 0.8f * 0.5f;
    y = std::min(y, labelBottom - canvas->size().y / 2 - kLabelGap - halfHeight);
  }
  caption->SetLocalPosition({0, y, 0});
  PlaceHand();
}

void StartScreen::PlaceHand() {
  if (!caption || !pointer) return;
  const float captionY = caption->localPosition().y;
  const float ceiling = captionY - plk::RectTransform::Of(*caption).sizeDelta().y / 2 - kHandGap;
  const float half = plk::RectTransform::Of(*pointer).sizeDelta().y / 2;
  float centre = captionY - kHandBelow, scale = 1, floor = 0;
  if (StripTop(floor)) {
    floor += kHandGap;
    scale = std::clamp((ceiling - floor) / (2 * half), kHandMinScale, 1.0f);
    centre = std::max(centre, floor + half * scale);
  }
  const plk::Vec3 p = pointer->localPosition();
  pointer->SetLocalPosition({p.x, centre, p.z});
  K::SetScale(pointer, scale);
}

bool StartScreen::StripTop(float& top) const {
  RemoveAdsBar* bar = gv::core ? gv::core->removeAdsBar : nullptr;
  plk::GameObject* strip = bar ? bar->ShownStrip() : nullptr;
  const plk::Canvas* canvas = gameObject().GetComponentInParent<plk::Canvas>();
  if (!strip || !canvas) return false;
  const float screenTop = plk::RectTransform::Of(*strip).worldBounds().yMax;
  top = canvas->ScreenToCanvas({0, screenTop}).y - canvas->size().y / 2;
  return true;
}

StartScreen* StartScreen::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("StartScreen", canvas);
  root->SetActive(false);
  StartScreen* s = root->AddComponent<StartScreen>();
  s->hint = UiBuilder::Stretched("Hint", root);
  s->caption = &K::Title("Tap", s->hint, {0, kCaptionY}, "HOLD AND DRAG TO STEER", K::kHeadingSize * 0.8f)->gameObject();
  // The caption clears the stage's gate labels (PlaceHint); the hand drags sideways under it,
  // where no stage has a gate; its fingertip presses on a soft glow. The pointer's box is the
  // drawn hand's, fingertip to cuff (the icon draws in 0.81 of its size, a little above centre).
  s->pointer = UiBuilder::Element("Pointer", s->hint, {0, kCaptionY - kHandBelow}, {200, 150});
  plk::Image* glow = K::Icon("Glow", s->pointer, "", {-8, 73}, 90, {1, 1, 1, 0.3f});
  glow->shape = plk::UiShape::Circle;
  K::Icon("Hand", s->pointer, "handPointer", {0, -9}, 170);
  return s;
}
