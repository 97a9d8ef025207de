/*
 * Shows the end of a won level: it advances the saved progress, pays the coins, then times the
 * reveal of the triple-coins offer and the next button. Open does the bookkeeping and queues the
 * steps that follow as named delayed calls. ContinueKey ends the offer, shows the coins collected
 * and branches: three keys lead through ContinueKey2 to the chest button, fewer to an
 * interstitial. Open and Close form a pair, since Close gives back the touch input and the meter
 * that Open took away.
 */
#include "screens/LevelComplete.h"

#include <string>

#include "common/ButtonCommands.h"
#include "common/CoinText.h"
#include "common/CoreApi.h"
#include "common/CoreTuning.h"
#include "common/KeyDisplay.h"
#include "common/PopIn.h"
#include "common/PopupBackdrop.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/UiBurst.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "screens/PickChestPopup.h"
#include "screens/PlayControls.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
constexpr float kBarWidth = 557;  // fill particle runs from -264 to 293 along it
constexpr float kBarLeft = -264;
// Heights of the key display: high while the offer shows, low once ContinueKey2 brings it down to
// the lightning burst.
constexpr float kKeysHigh = 667, kKeysLow = 198;

void Spin(GameObject* burst) {
  if (!burst) return;
  // Open calls this on each showing, so the old rotation is dropped and the angle reset before a
  // new one starts.
  plk::Tween::Cancel(burst);
  burst->SetLocalEulerAngles({0, 0, 0});
  plk::TweenOptions o;
  o.pingPong = 999;
  plk::Tween::RotateLocal(burst, {0, 0, 180}, 5, o);
}

}  // namespace

// One share of the level's pay. Open pays one share and TriggerDoubleXP two more, so a segment
// value of 10 gives 30 coins, or 90 after the ad.
int32_t LevelComplete::LevelCoins() { return 3 * CoreTuning::Get().bowl_segment_value; }

void LevelComplete::Open() {
  SaveData* save = pd::saveData.get();
  CoreApi* core = gv::core;
  totalCollected = 0;
  willShowKeyBtn = false;
  PlayControls::Touch(false);
  gameObject().SetActive(true);
  if (confetti) confetti->Play();
  plk::Sfx::Play(plk::audio::SoundId::Sparkle, 0.8f);
  PopTitle();
  PlayControls::Meter(false);
  K::Show(chestRoomBtn, false);
  K::Show(doubleXPBtn, true);
  K::Show(ballLevelBar, true);
  Spin(starBurst);
  // Read once, so the display and the three-key test further down work from the same count.
  const int32_t keys = save ? save->keys : 0;
  if (keyDisplay) {
    keyDisplay->SetKeys(keys, false);
    // This runs before currentLevel is raised below: it hides the keys only for a player still on
    // level 1 who holds none.
    keyDisplay->gameObject().SetActive((save && save->currentLevel > 1) || keys != 0);
  }
  if (save) {
    // Counts wins since the last boss; a boss win sets it back to zero a few lines down.
    save->bossLevelCounter = Util::AddClamped(save->bossLevelCounter, 1);
    if (core && core->IsBossStage()) {
      K::Keyed(title0Txt, "BOSS", "BOSS");
      K::Keyed(title1Txt, "DEFEATED", "DEFEATED");
      save->bossLevelCounter = 0;
      save->bossLevelLoc = Util::AddClamped(save->bossLevelLoc, 1);
      const int32_t bosses = save->bossSequenceStart ? save->bossSequenceStart->Count() : 0;
      // The boss position wraps: with five bosses, 4 becomes 5 and then 0. A missing or empty list
      // has a count of 0 and also gives 0.
      if (save->bossLevelLoc >= bosses) save->bossLevelLoc = 0;
    } else {
      K::Keyed(title0Txt, "LEVEL", "LEVEL");
      K::Keyed(title1Txt, "COMPLETE", "COMPLETE");
      // Only an ordinary level moves currentLevel on; a boss win leaves it as it was.
      save->currentLevel = Util::AddClamped(save->currentLevel, 1);
    }
  }
  if (core) core->HideStage();
  if (core) core->CheckAskRate();
  if (save) save->gold = Util::AddClamped(save->gold, LevelCoins());
  totalCollected += LevelCoins();
  if (coinTxt) coinTxt->SetAmt(gv::score);
  K::Show(coinGotTxt ? &coinGotTxt->gameObject() : nullptr, false);
  pd::save();
  if (save) {
    if (save->ballXP > 3) save->ballXP = 0;
    // A win with three keys in hand leads to the chests instead and adds no step toward the ball.
    if (save->keys <= 2) save->ballXP = Util::AddClamped(save->ballXP, 1);
    // currentLevel is already the raised one. At level 5 with ballXP 1 the ball is due at 5 + 4 -
    // 1 = 8, and after the next ordinary win 6 + 4 - 2 is still 8. The sums are 64-bit because a
    // level near the int32 limit would overflow.
    const int64_t newBallAt = int64_t{save->currentLevel} + 4 - save->ballXP, next = int64_t{save->currentLevel} + 1;
    K::KeyedNumber(newBallLvl, "LVL_NUMBER", "LVL " + std::to_string(newBallAt), newBallAt);
    K::KeyedNumber(currentLvlTxt, "LVL_NUMBER", "LVL " + std::to_string(next), next);
  }
  K::Show(arrow, false);
  K::TakeEscape(backEntry_, gameObject(), arrow);  // "next" declines the coins ad
  FillXP();
  Invoke("CheckCompleteBall", kCheckBallAfter, [this] { CheckCompleteBall(); });
  // The button is active but scaled to nothing until ShowArrow grows it.
  K::SetScale(doubleXPBtn, 0);
  Invoke("ShowArrow", kArrowAfter, [this] { ShowArrow(); });
  if (keyDisplay) {
    K::SetScale(&keyDisplay->gameObject(), 0.5f);
    // ContinueKey2 lowers and rescales the display, so each opening puts it back.
    K::SetLocalY(&keyDisplay->gameObject(), kKeysHigh);
  }
  if (lightning) lightning->Stop();
  if (keys > 2) {
    willShowKeyBtn = true;
    gv::forceKey = true;
  }
  if (core) core->OpenBowl("complete");
  K::Show(ballLevelBar, false);
}

void LevelComplete::PopTitle() {
  // The two title words spring in one after the other.
  double delay = 0;
  for (plk::Text* t : {title0Txt, title1Txt}) {
    if (!t) continue;
    GameObject* o = &t->gameObject();
    // A title still moving from an earlier showing would fight the new tween over the scale.
    plk::Tween::Cancel(o);
    K::SetScale(o, kTitleFrom);
    plk::Tween::Scale(o, {1, 1, 1}, kTitleSeconds, K::Eased(plk::Ease::OutBack, delay));
    // The delay grows per word shown, so a missing first word doesn't hold up the second.
    delay += kTitleStagger;
  }
}

// Animates the bar and its particle over the last third gained. With ballXP 2 the fill runs from
// 1/3 to 2/3, and the particle from x -78 to 107 in the same second.
void LevelComplete::FillXP() {
  SaveData* save = pd::saveData.get();
  const int32_t xp = save ? save->ballXP : 0;
  percToNewBall = static_cast<float>(xp) / 3.0f;
  const bool full = percToNewBall >= 1;
  if (currentLvlTxt) currentLvlTxt->gameObject().SetActive(!full);
  if (highlightBarImg) highlightBarImg->gameObject().SetActive(!full);
  // The next ball starts from zero, but percToNewBall keeps its 1, which is how CheckCompleteBall
  // still knows the bar filled.
  if (full && save) save->ballXP = 0;
  const float start = static_cast<float>(xp - 1) / 3.0f;
  if (plk::Image* bar = fillBar) {
    plk::Tween::Cancel(&bar->gameObject());
    bar->fillAmount = start;
    // The tween's callback holds a Handle and tests it, so it doesn't write to an image that has
    // since been destroyed.
    plk::Handle<plk::Image> h(bar);
    plk::Tween::Value(&bar->gameObject(), start, percToNewBall, 1.0, [h](float v) {
      if (h) h->fillAmount = v;
    });
  }
  if (fillParticle) {
    GameObject* p = &fillParticle->gameObject();
    plk::Tween::Cancel(p);
    plk::Vec3 at = p->localPosition();
    p->SetLocalPosition({start * kBarWidth + kBarLeft, at.y, at.z});
    plk::Tween::MoveLocalAxis(p, 0, percToNewBall * kBarWidth + kBarLeft, 1.0);
    fillParticle->Play();
  }
}

// Runs on a delay after FillXP and celebrates only a full bar, that is ballXP 3.
void LevelComplete::CheckCompleteBall() {
  if (percToNewBall < 1) return;
  gv::gotChest = true;
  if (starExplosion) starExplosion->Play();
  plk::Sfx::Play(plk::audio::SoundId::Sparkle);
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
}

void LevelComplete::ShowArrow() {
  if (PlayControls::RewardAvailable() && !isMaxed) K::Show(doubleXPBtn, true);
  // Grows from the zero scale set in Open to 0.8, the size Pulse then starts from.
  if (doubleXPBtn) plk::Tween::Scale(doubleXPBtn, {0.8f, 0.8f, 0.8f}, 0.5, K::Eased(plk::Ease::OutBack));
  // Waits out the half-second growth, so the pulse and this tween don't drive the scale together.
  Invoke("Pulse", 0.5, [this] { Pulse(); });
  // This delay counts from ShowArrow, not from Open, so the next button appears after the coins
  // offer has begun to grow.
  Invoke("ShowNextBtn", kNextBtnAfter, [this] { ShowNextBtn(); });
}

void LevelComplete::ShowNextBtn() { K::Show(arrow, true); }

void LevelComplete::Pulse() {
  K::RepeatPulse(*this, "Pulse", doubleXPBtn, 0.8f, 0.85f, [this] { Pulse(); });
}

// Has its own name, apart from Pulse, so that each repeating call can be cancelled by itself.
void LevelComplete::PulseChest() {
  K::RepeatPulse(*this, "PulseChest", chestRoomBtn, 1, 1.1f, [this] { PulseChest(); });
}

void LevelComplete::KillPulse() {
  K::StopPulse(*this, "Pulse", doubleXPBtn);
  K::StopPulse(*this, "PulseChest", chestRoomBtn);
}

// Adds two shares to the one Open already paid, making three. totalCollected follows the gold, so
// ContinueKey shows the whole sum.
void LevelComplete::TriggerDoubleXP() {
  for (int i = 0; i < 2; ++i) {
    if (pd::saveData) pd::saveData->gold = Util::AddClamped(pd::saveData->gold, LevelCoins());
    totalCollected += LevelCoins();
  }
}

void LevelComplete::ContinueKey() {
  plk::BackStack::Pop(backEntry_);  // past the offer: the chest-room button is no decline
  K::Show(keyDisplay ? &keyDisplay->gameObject() : nullptr, false);
  K::Show(doubleXPBtn, false);
  K::Show(arrow, false);
  if (gv::core) gv::core->CloseBowl();
  if (coinBlaster) coinBlaster->Play();
  plk::Sfx::Play(plk::audio::SoundId::Coin);
  plk::Sfx::Play(plk::audio::SoundId::Sparkle, 0.6f);
  if (coinGotTxt) {
    GameObject* o = &coinGotTxt->gameObject();
    coinGotTxt->SetAmt(totalCollected);
    o->SetActive(true);
    // A pop still running from an earlier showing is dropped before the scale goes back to zero.
    plk::Tween::Cancel(o);
    K::SetScale(o, 0);
    plk::Tween::Scale(o, {2, 2, 2}, 1, K::Eased(plk::Ease::OutBack));
  }
  Util::Vibrate(plk::HapticPattern::HeavyImpact);
  // The same threshold as in Open, but read afresh from the save. Either way the collected coins
  // stay up for kContinueAfter first.
  if (pd::saveData && pd::saveData->keys >= 3) Invoke("ContinueKey2", kContinueAfter, [this] { ContinueKey2(); });
  else Invoke("InterstitialGo", kContinueAfter, [this] { InterstitialGo(); });
}

void LevelComplete::InterstitialGo() {
  // Set ahead of the ad call, so the flag is already up for whatever that call leads to.
  gv::freshLevel = true;
  if (gv::core) gv::core->ShowInterstitial(false, false);
}

void LevelComplete::ContinueKey2() {
  K::Show(keyDisplay ? &keyDisplay->gameObject() : nullptr, true);
  K::Show(coinGotTxt ? &coinGotTxt->gameObject() : nullptr, false);
  // The reveals queued by Open and ShowArrow may still be pending; left alone, they would bring
  // the next button or the coins offer back over the chest step.
  CancelInvoke("ShowNextBtn");
  CancelInvoke("CheckCompleteBall");
  CancelInvoke("ShowArrow");
  KillPulse();
  if (lightning) lightning->Play();
  if (keyDisplay) {
    GameObject* o = &keyDisplay->gameObject();
    plk::Tween::Cancel(o);
    // Drops from triple size to normal in half a second, and the chest button follows at the
    // moment it settles.
    K::SetScale(o, 3);
    plk::Tween::Scale(o, {1, 1, 1}, 0.5, K::Eased(plk::Ease::OutQuad));
    K::SetLocalY(o, kKeysLow);
  }
  Invoke("ShowChestBtn", 0.5, [this] { ShowChestBtn(); });
}

void LevelComplete::ShowChestBtn() {
  K::Show(chestRoomBtn, true);
  PulseChest();
}

void LevelComplete::Close() {
  plk::BackStack::Pop(backEntry_);
  // Open displays this score, so it is cleared only when the screen goes away.
  gv::score = 0;
  // The particle loops, so it runs until stopped here.
  if (fillParticle) fillParticle->Stop();
  PlayControls::Meter(true);
  PlayControls::Touch(true);
  KillPulse();
  gameObject().SetActive(false);
  if (gv::core) gv::core->CloseBowl();
}

LevelComplete* LevelComplete::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("LevelComplete", canvas);
  root->SetActive(false);
  LevelComplete* lc = root->AddComponent<LevelComplete>();
  // Light enough for the bowl's value and badge below to keep their colours.
  plk::Image* dim = K::Backdrop(root);
  dim->color = {K::kDim.r, K::kDim.g, K::kDim.b, 0.3f};
  dim->gameObject().GetComponent<PopupBackdrop>()->coversStage = false;
  lc->starBurst = K::StarBurst(root, {0, 560}, 520);
  lc->title0Txt = K::Title("Title0", root, {0, 700}, "LEVEL", K::kTitleSize);
  lc->title1Txt = K::Title("Title1", root, {0, 570}, "COMPLETE", K::kTitleSize * 0.9f, K::kGold);
  // The level's score: the balls its stages scored, with a ball beside it (the coins come below).
  lc->coinTxt = CoinText::Build("Score", root, {0, 410}, 84, CoinText::Icon::Ball);

  GameObject* bar = UiBuilder::Element("BallLevelBar", root, {0, 250}, {820, 200});
  lc->ballLevelBar = bar;
  // The fill is centred at 14.5, so it spans 14.5 - 278.5 = -264 to 14.5 + 278.5 = 293, the range
  // the particle travels. The track is 24 wider, leaving 12 at each end.
  UiBuilder::Panel("Track", bar, {14.5f, 0}, {kBarWidth + 24, 74}, K::kInk, 37);
  lc->fillBar = UiBuilder::Panel("Fill", bar, {14.5f, 0}, {kBarWidth, 50}, K::kGold, 25);
  lc->fillBar->fillMethod = plk::UiFillMethod::Horizontal;
  lc->fillBar->fillAmount = 0;
  lc->highlightBarImg = UiBuilder::Panel("Highlight", bar, {14.5f, 9}, {kBarWidth - 30, 12}, {1, 1, 1, 0.35f}, 6);
  lc->circle0 = UiBuilder::Panel("Circle0", bar, {340, 0}, {170, 170}, K::kPink);
  lc->circle0->shape = plk::UiShape::Circle;
  K::GiftBox("Present", bar, {340, 6}, 140);
  lc->currentLvlTxt = UiBuilder::Label("CurrentLvl", bar, {-250, 75}, {260, 60}, "LVL 2", K::kSmallSize, K::kWhite);
  lc->newBallLvl = UiBuilder::Label("NewBallLvl", bar, {340, -100}, {260, 60}, "LVL 4", K::kSmallSize, K::kGold);
  lc->fillParticle = UiBurst::Build("FillParticle", bar, {kBarLeft, 0},
                                    {.icon = "", .color = {1, 0.95f, 0.6f, 1}, .size = 22, .distance = 70, .lifetime = 0.4f,
                                     .count = 6});
  lc->fillParticle->loop = true;
  lc->starExplosion = UiBurst::Build("StarExplosion", bar, {340, 0},
                                     {.icon = "", .color = K::kGold, .size = 46, .distance = 420, .lifetime = 0.9f, .count = 22});

  lc->keyDisplay = KeyDisplay::Build(root, {0, kKeysHigh}, 130);
  lc->lightning = UiBurst::Build("Lightning", root, {0, kKeysLow},
                                 {.icon = "", .color = {0.7f, 0.95f, 1, 1}, .size = 30, .distance = 300, .lifetime = 0.5f, .count = 12});
  // Loops from ContinueKey2 on; the next Open stops it.
  lc->lightning->loop = true;
  lc->coinGotTxt = CoinText::Build("CoinGot", root, {0, 40}, 56);
  lc->coinBlaster = UiBurst::Build("CoinBlaster", root, {0, 40},
                                   {.icon = "coin", .size = 64, .distance = 520, .lifetime = 1.0f, .gravity = 160,
                                    .count = 18});

  lc->doubleXPBtn = K::PillButton("doubleXP", root, {0, -300}, {700, 190}, "TRIPLE COINS", K::kGo, K::kGoDark, "video");
  lc->chestRoomBtn = K::PillButton("chestRoom", root, {0, -300}, {700, 190}, "OPEN CHESTS", K::kGold, K::kGoldDark,
                                   "chest");
  // Stands in the same spot as the coins button, so only one of the two may show; ContinueKey
  // hides that one before ShowChestBtn brings this one up.
  lc->chestRoomBtn->SetActive(false);
  lc->arrow = K::PillButton("next", root, {0, -540}, {440, 140}, "NEXT", K::kNext, K::kNextDark);
  PopIn::OnButton(lc->arrow);
  // Over everything else on the screen, from just above its top edge down past the bottom.
  lc->confetti = UiBurst::Build("Confetti", root, {0, 1000},
                                {.size = 34,
                                 .distance = 170,
                                 .lifetime = 2.4f,
                                 .gravity = 2150,
                                 .count = 60,
                                 .colors = {K::kPink, K::kGold, K::kGo, K::kNext, K::kCardTop, K::kWhite},
                                 .aspect = 0.55f,
                                 .spin = 720,
                                 .width = 1180});
  return lc;
}

void LevelComplete::RegisterCommands() {
  ButtonCommands::Register("chestRoom", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    // Close turns touch and the meter back on, so it runs before the chest popup opens and not
    // over it.
    if (c.levelComplete) c.levelComplete->Close();
    if (c.pickChestPopup) c.pickChestPopup->Open();
  });
  ButtonCommands::Register("next", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    // The screen isn't closed here; the controller decides what comes next.
    c.CheckHasKeys();
  });
  ButtonCommands::Register("doubleXP", ButtonCommands::Reward("doubleXP"));
}
