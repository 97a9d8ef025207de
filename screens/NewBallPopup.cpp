/*
 * Presents the skin that is now active with its picture, section name, burst and sound, then
 * offers a special ball or the way on. Open fills the screen and starts the delayed ShowNext and a
 * pulse that keeps restarting itself. Both ways out, the next button's command and GotReward, go
 * through Close, which stops those two and gives up the Escape entry.
 */
#include "screens/NewBallPopup.h"

#include "common/BallImage.h"
#include "common/BallType.h"
#include "common/BallTypes.h"
#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "common/PopIn.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/UiBurst.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
constexpr float kRevealDim = 1;  // the new ball shows on its own
}  // namespace

void NewBallPopup::Open() {
  gameObject().SetActive(true);
  // ShowNext leaves this button active, so each opening hides it again and the ad button stands
  // alone for the first 0.5 seconds.
  if (arrow) arrow->SetActive(false);
  Invoke("ShowNext", kShowNextAfter, [this] { ShowNext(); });
  K::TakeEscape(backEntry_, gameObject(), arrow);  // "next" declines the special ball
  Pulse();
  if (blaster) blaster->Play();
  plk::Sfx::Play(plk::audio::SoundId::Sparkle, 0.8f);
  const BallType* skin = BallTypes::GetActiveBall();
  if (picture) picture->SetType(skin);
  // With no active ball the caption keeps whatever text it had before.
  if (nameTxt && skin) {
    const auto [key, english] = CategoryCaption(skin->_category);
    K::Keyed(nameTxt, key, english);  // the section's name in the player's language
  }
}

std::pair<std::string, std::string> NewBallPopup::CategoryCaption(const std::string& category) {
  if (category == "fancy") return {"FANCY_BALL", "FANCY BALL"};
  if (category == "key") return {"CHEST_BALL", "CHEST BALL"};
  if (category == "reward") return {"BONUS_BALL", "BONUS BALL"};
  // Every other category lands here, an empty or unknown one included, so a new section needs its
  // own line above.
  return {"BASIC_BALL", "BASIC BALL"};
}

void NewBallPopup::ShowNext() {
  if (arrow) arrow->SetActive(true);
}

void NewBallPopup::Close() {
  plk::BackStack::Pop(backEntry_);
  KillPulse();
  // A close within the first 0.5 seconds would otherwise leave ShowNext pending, and it could
  // bring the button up early in a quick reopening.
  CancelInvoke("ShowNext");
  gameObject().SetActive(false);
}

void NewBallPopup::GotReward() {
  if (pd::saveData) pd::saveData->isPremiumBall = 1;
  Close();
}

void NewBallPopup::Pulse() {
  // The callback starts the next beat, so the pulse runs until KillPulse stops it; both must use
  // the same "Pulse" name and the same button.
  K::RepeatPulse(*this, "Pulse", arrow, 1, 1.1f, [this] { Pulse(); });
}

void NewBallPopup::KillPulse() {
  K::StopPulse(*this, "Pulse", arrow);
}

NewBallPopup* NewBallPopup::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("NewBallPopup", canvas);
  root->SetActive(false);
  NewBallPopup* p = root->AddComponent<NewBallPopup>();
  root->AddComponent<PopIn>();  // the whoosh as it shows
  // Opaque: it opens over the chest room or the collection, whose own title and prize
  // would read through a lighter dim round its title and ball.
  K::Backdrop(root, kRevealDim);
  K::StarBurst(root, {0, 260}, 520);
  K::Title("Title", root, {0, 720}, "NEW BALL!", K::kTitleSize);
  p->picture = BallImage::Build("Ball", root, {0, 260}, 340);
  p->picture->turnSpeed = 1.5f;
  p->nameTxt = K::Title("Name", root, {0, 20}, "", K::kHeadingSize, K::kGold);
  p->blaster = UiBurst::Build("Blaster", root, {0, 260},
                              {.icon = "", .color = K::kGold, .size = 40, .distance = 480, .lifetime = 1.0f, .count = 24});
  K::PillButton("getSpecialBall", root, {0, -250}, {700, 190}, "SPECIAL BALL", K::kGo, K::kGoDark, "video");
  p->arrow = K::PillButton("nextNewBall", root, {0, -480}, {440, 140}, "NEXT", K::kNext, K::kNextDark);
  return p;
}

void NewBallPopup::RegisterCommands() {
  ButtonCommands::Register("nextNewBall", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.newBallPopup) c.newBallPopup->Close();
  });
  ButtonCommands::Register("getSpecialBall", ButtonCommands::Reward("specialBall"));
}
