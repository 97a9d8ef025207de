/*
 * Gives the player who has run out of balls one more through an ad, or a retry when no ad is
 * ready. Open picks one of the two buttons and, for the ad offer only, starts a countdown that
 * ends in the same command as declining. That command counts declines in gv::retriesThisLevel to
 * decide when an interstitial is due. Close stops the pulse and the countdown before hiding the
 * screen.
 */
#include "screens/OutOfBalls.h"

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/gv.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PlayControls.h"

using plk::GameObject;
namespace K = ScreenKit;


void OutOfBalls::Open() {
  if (gameObject().activeSelf()) return;  // a second loss keeps the first countdown
  gameObject().SetActive(true);
  K::Show(noThanksBtn, false);
  K::Show(moreBallsBtn, false);
  K::Show(retryBtn, false);
  if (PlayControls::RewardAvailable()) {
    K::Show(moreBallsBtn, true);
    // Remembers which button was chosen, so that Pulse and KillPulse act on the same one.
    arrow = moreBallsBtn;
    BeginTimer();
    K::TakeEscape(backEntry_, gameObject(), noThanksBtn);  // without the ad there is nothing to decline
  } else {
    K::Show(retryBtn, true);
    arrow = retryBtn;
  }
  Pulse();
}

void OutOfBalls::Close() {
  plk::BackStack::Pop(backEntry_);
  KillPulse();
  KillTimer();
  gameObject().SetActive(false);
}

void OutOfBalls::BeginTimer() {
  if (plk::Image* fill = fillTimer) {
    fill->fillAmount = 1;
    plk::Handle<plk::Image> h(fill);
    // The ring is only a picture of the time left; the FinishTimer call below ends the offer. With
    // OutQuad it drains quickly at first: halfway through the countdown only a quarter of the ring
    // is left.
    plk::Tween::Value(&fill->gameObject(), 1, 0, kCountdown, [h](float v) {
      if (h) h->fillAmount = v;
    }, K::Eased(plk::Ease::OutQuad));
  }
  Invoke("FinishTimer", kCountdown, [this] { FinishTimer(); });
  Invoke("ShowNoThanks", kNoThanksAfter, [this] { ShowNoThanks(); });
}

void OutOfBalls::KillTimer() {
  CancelInvoke("FinishTimer");
  CancelInvoke("ShowNoThanks");
  // The tween was started on the ring's own object, so cancelling by that object stops it.
  if (fillTimer) plk::Tween::Cancel(&fillTimer->gameObject());
}

// Time is up: the game goes on as if the player had declined.
void OutOfBalls::FinishTimer() {
  // Goes through the button command rather than straight to Close, so a timeout counts as a
  // decline just like a press.
  if (gv::core) gv::core->ButtonClick("nextOutOfBalls");
}

void OutOfBalls::ShowNoThanks() {
  K::Show(noThanksBtn, true);
  K::SetScale(noThanksBtn, 1);
}

void OutOfBalls::Pulse() {
  K::RepeatPulse(*this, "Pulse", arrow, 1, kPulseScale, [this] { Pulse(); });
}

void OutOfBalls::KillPulse() {
  K::StopPulse(*this, "Pulse", arrow);
}

OutOfBalls* OutOfBalls::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("OutOfBalls", canvas);
  root->SetActive(false);
  OutOfBalls* p = root->AddComponent<OutOfBalls>();
  K::Backdrop(root);
  GameObject* card = K::Card("Card", root, {0, 80}, {860, 1000});
  K::Title("Title", card, {0, 430}, "OUT OF BALLS!", K::kHeadingSize);
  // The countdown ring around a big ball with its "+1".
  GameObject* clock = UiBuilder::Element("Clock", card, {0, 110}, {380, 380});
  UiBuilder::Panel("Track", clock, {0, 0}, {380, 380}, {0.9f, 0.91f, 0.97f, 1})->shape = plk::UiShape::Circle;
  p->fillTimer = UiBuilder::Panel("FillTimer", clock, {0, 0}, {380, 380}, K::kGold);
  p->fillTimer->shape = plk::UiShape::Circle;
  p->fillTimer->fillMethod = plk::UiFillMethod::Radial360;
  p->fillTimer->fillOrigin = 2;
  // Drawn over the two 380-wide discs, this 300-wide one leaves a ring 40 units thick.
  UiBuilder::Panel("Face", clock, {0, 0}, {300, 300}, K::kCard)->shape = plk::UiShape::Circle;
  plk::Image* ball = UiBuilder::Panel("Ball", clock, {0, 0}, {210, 210}, {1.0f, 0.33f, 0.33f, 1});
  ball->shape = plk::UiShape::Circle;
  UiBuilder::Panel("Gloss", clock, {-38, 42}, {62, 62}, {1, 1, 1, 0.55f})->shape = plk::UiShape::Circle;
  K::Title("Plus", clock, {0, -4}, "+1", K::kHeadingSize);
  UiBuilder::Label("Ask", card, {0, -170}, {760, 80}, "Keep going with one more ball?", K::kSmallSize, K::kInk);
  p->moreBallsBtn = K::PillButton("anotherBall", card, {0, -330}, {660, 180}, "ONE MORE BALL", K::kGo, K::kGoDark,
                                  "video");
  // Shares its place with the ad button, so Open must show only one of them. It sends the same
  // command as "No thanks", so both count towards the next interstitial.
  p->retryBtn = K::PillButton("nextOutOfBalls", card, {0, -330}, {660, 180}, "RETRY", K::kNext, K::kNextDark);
  p->noThanksBtn = K::TextButton("nextOutOfBalls", root, {0, -560}, "No thanks");
  return p;
}

void OutOfBalls::RegisterCommands() {
  ButtonCommands::Register("retry", [](CoreApi&, ButtonCore*) { ButtonCommands::Tap(); });
  ButtonCommands::Register("nextOutOfBalls", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    // With retries_before_ads at 2 and the count at 0, two declines pass without an ad, the third
    // shows one, and the count starts over. At 0 every decline shows one.
    if (gv::retriesThisLevel < CoreTuning::Get().retries_before_ads) {
      c.PostInterstitial(true, false, false);
      gv::retriesThisLevel += 1;
    } else {
      c.ShowInterstitial(true, false);
      gv::retriesThisLevel = 0;
    }
  });
  ButtonCommands::Register("anotherBall", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    c.ShowReward("anotherBall");
    // Stops the countdown once the ad is asked for; otherwise FinishTimer could decline the offer
    // the player has just accepted.
    if (c.outOfBalls) c.outOfBalls->KillTimer();
  });
}
