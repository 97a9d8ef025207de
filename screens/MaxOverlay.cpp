#include "screens/MaxOverlay.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/ButtonCommands.h"
#include "common/ButtonCore.h"
#include "common/CoreApi.h"
#include "common/PopupBackdrop.h"
#include "common/SaveData.h"
#include "common/ScreenKit.h"
#include "common/UiBuilder.h"
#include "common/Util.h"
#include "common/gv.h"
#include "common/pd.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"
#include "platform/audio/Sfx.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/DebugLayer.h"
#include "screens/DebugMenu.h"

using plk::GameObject;
namespace K = ScreenKit;

namespace {
constexpr float kGearBackAlpha = 0.45f;
constexpr uint64_t kUnread = ~uint64_t{0};
// The gear is tinted near-white so it reads over the sky and over the light board alike.
constexpr plk::Color kGearInk = {0.11f, 0.12f, 0.24f, 1.0f};
constexpr plk::Color kGearFace = {0.97f, 0.97f, 1.0f, 1.0f};
// The settings card: its centre with every row shown (its top edge stays when rows hide), the
// title's distance below that edge, the room under the last row.
constexpr plk::Vec2 kCardCentre = {0, 40};
constexpr float kTitleBelowTop = 80;
constexpr float kRoomBelowLast = 120;
}  // namespace

void MaxOverlay::Open() { gameObject().SetActive(true); }

// What hides the overlay (a wait layer, the consent choices, the collection) closes its window.
void MaxOverlay::Close(bool closeWindow) {
  if (closeWindow && settingsWindow && settingsWindow->activeSelf()) Toggle(false);
  gameObject().SetActive(false);
}

void MaxOverlay::Toggle(bool on) {
  K::Show(settingsWindow, on);
  if (on) LayOutSettings();
  if (on && settingsWindow) K::TakeEscape(backEntry_, *settingsWindow, closeBtn);
  else plk::BackStack::Pop(backEntry_);
  if (debugMenuToggle) debugMenuToggle(on);
  backdropsAtOpen_ = kUnread;  // read after the frame, once its own dim and the debug menu's are in
}

void MaxOverlay::LateUpdate() {
  if (!settingsWindow || !settingsWindow->activeSelf()) return;
  if (backdropsAtOpen_ == kUnread) backdropsAtOpen_ = PopupBackdrop::shownSerial();
  CoreApi* core = gv::core;
  const bool fullScreen = core && (core->ConsentShown() || core->RewardScreenShown());
  if (PopupBackdrop::shownSerial() != backdropsAtOpen_ || fullScreen) Toggle(false);
}

void MaxOverlay::Toggle() { Toggle(!(settingsWindow && settingsWindow->activeSelf())); }

void MaxOverlay::UpdateAudio() {
  // Missing save data counts as sound off, so the game is muted until a save exists and this runs
  // again.
  const bool on = pd::saveData && pd::saveData->audioEnabled;
  plk::Sfx::SetMuted(!on);
  if (noteButton) {
    noteButton->color = Util::GetColor("FFFFFF", on ? 1.0f : 0.5f);
    noteButton->icon = on ? "soundOn" : "soundOff";
  }
}

void MaxOverlay::UpdateHaptics() {
  const bool on = pd::saveData && pd::saveData->haptics;
  // Only the opacity tells the state: 1.0 when on, 0.5 when off or without save data. The icon
  // itself stays the same, unlike the sound one.
  if (hapticsButton) hapticsButton->color = Util::GetColor("3A3A3A", on ? 1.0f : 0.5f);
}

void MaxOverlay::Update() {
  if (!gearBack || !gearIcon) return;
  // The settings window has a backdrop of its own, so without the second test opening it would
  // hide the gear as well. Both colours are written in full each frame, so a gear colour set
  // elsewhere lasts only until the next Update.
  const bool covered = PopupBackdrop::AnyShown() && !(settingsWindow && settingsWindow->activeSelf());
  gearBack->color = {kGearInk.r, kGearInk.g, kGearInk.b, covered ? 0.0f : kGearBackAlpha};
  gearIcon->color = {kGearFace.r, kGearFace.g, kGearFace.b, covered ? 0.0f : 1.0f};
}

void MaxOverlay::KillAds() {
  K::Show(removeAdsBtn, false);
  LayOutSettings();
}

void MaxOverlay::LayOutSettings() {
  if (!settingsContent || !settingsTitle_) return;
  float drop = kTitleBelowTop;  // from the card's top edge to the centre of the row placed last
  std::vector<std::pair<GameObject*, float>> placed{{settingsTitle_, drop}};
  for (const SettingsRow& row : settingsRows_) {
    if (!row.object->activeSelf()) continue;
    drop += row.pitch;
    placed.push_back({row.object, drop});
  }
  const float height = drop + kRoomBelowLast;
  K::SetCardHeight(settingsContent, height);
  for (const auto& [object, below] : placed)
    plk::RectTransform::Of(*object).SetAnchoredPosition({0, height * 0.5f - below});
}

void MaxOverlay::toggleBtns(bool on) {
  // Repeated calls with the same value must not restart the fade, which begins from a fixed 0 or 1
  // and would make the buttons blink.
  if (on == buttonVis) return;
  buttonVis = on;
  // Build leaves retryBtn and homeBtn null; buttonVis is still recorded then, but nothing fades.
  if (!retryBtn) return;
  // Both buttons fade in one tween owned by retryBtn's object, so this one cancel stops an
  // opposite fade for the two of them.
  plk::Tween::Cancel(&retryBtn->gameObject());
  plk::Image* retry = retryBtn;
  plk::Image* home = homeBtn;
  plk::Tween::Value(&retryBtn->gameObject(), on ? 0.0f : 1.0f, on ? 1.0f : 0.0f, 0.2, [retry, home](float a) {
    retry->color = Util::GetColor("FFFFFF", a);
    if (home) home->color = Util::GetColor("FFFFFF", a);
  });
}

namespace {
constexpr plk::Color kPinkDark{0.74f, 0.18f, 0.45f, 1};

// A settings row: a round light button with its icon and a caption to its right; returns the icon.
plk::Image* ToggleRow(const char* command, GameObject* row, const char* icon, const char* caption) {
  GameObject* b = UiBuilder::Element(command, row, {-220, 0}, {150, 150});
  plk::Image* face = b->AddComponent<plk::Image>();
  face->shape = plk::UiShape::Circle;
  face->color = K::kNext;  // mid-tone: the white sound icon and the dark vibration icon both read
  b->AddComponent<plk::Button>()->pressedScale = 0.9f;
  b->AddComponent<ButtonCore>()->buttonID = command;
  plk::Image* glyph = K::Icon("Icon", b, icon, {0, 0}, 100, {1, 1, 1, 1});
  plk::Text* t = UiBuilder::Label("Caption", row, {110, 0}, {420, 90}, caption, K::kBodySize, K::kInk,
                                  plk::TextAlign::MiddleLeft);
  t->wordWrap = false;
  return glyph;
}
}  // namespace

MaxOverlay* MaxOverlay::Build(GameObject* canvas) {
  GameObject* root = UiBuilder::Stretched("MaxOverlay", canvas);
  MaxOverlay* m = root->AddComponent<MaxOverlay>();
  // Under the level meter and the coin row, at the left edge.
  GameObject* gear = UiBuilder::Element("settings", root, {-450, 590}, {120, 120});
  m->gearBack = gear->AddComponent<plk::Image>();
  m->gearBack->shape = plk::UiShape::Circle;
  m->gearBack->color = {kGearInk.r, kGearInk.g, kGearInk.b, kGearBackAlpha};
  gear->AddComponent<plk::Button>()->pressedScale = 0.9f;
  gear->AddComponent<ButtonCore>()->buttonID = "settings";
  m->gearIcon = K::Icon("Gear", gear, "gear", {0, 0}, 96);
  m->gearIcon->tintIcon = true;
  m->gearIcon->color = kGearFace;
  // Over the ball-menu button: it opens the collection even where the button's art is thin.
  m->InvisibleBallBtn = UiBuilder::Element("InvisibleBallBtn", root, {-380, -680}, {220, 220});
  m->InvisibleBallBtn->AddComponent<plk::Image>()->color = {0, 0, 0, 0};
  m->InvisibleBallBtn->AddComponent<plk::Button>();
  m->InvisibleBallBtn->AddComponent<ButtonCore>()->buttonID = "ballsMenuOpen";

  m->settingsWindow = UiBuilder::Stretched("SettingsWindow", root);
  K::Backdrop(m->settingsWindow);
  // Rows are placed by LayOutSettings; the card's size here is its size with every row shown.
  GameObject* card = K::Card("Card", m->settingsWindow, kCardCentre, {820, 1240});
  m->settingsContent = card;
  m->settingsTitle_ = &K::Title("Title", card, {0, 0}, "SETTINGS", K::kHeadingSize)->gameObject();
  GameObject* soundRow = UiBuilder::Element("SoundRow", card, {0, 0}, {820, 150});
  m->noteButton = ToggleRow("audio", soundRow, "soundOn", "Sound");
  GameObject* vibrationRow = UiBuilder::Element("VibrationRow", card, {0, 0}, {820, 150});
  m->hapticsButton = ToggleRow("haptics", vibrationRow, "vibration", "Vibration");
  // The language in its own name; each press moves on to the next of the eight.
  m->languageBtn = K::PillButton("language", card, {0, 0}, {620, 130}, "English", K::kGo, K::kGoDark);
  m->removeAdsBtn = K::PillButton("removeAds", card, {0, 0}, {620, 160}, "REMOVE ADS", K::kPink, kPinkDark,
                                  "removeAds");
  // Quiet links under the buttons.
  GameObject* privacy = K::TextButton("gdprPopup", card, {0, 0}, "Privacy choices");
  m->restoreBtn = K::TextButton("restore", card, {0, 0}, "Restore purchases");
  for (GameObject* link : {privacy, m->restoreBtn})
    if (plk::Text* t = link->GetComponentInChildren<plk::Text>()) t->color = {0.36f, 0.38f, 0.52f, 1};
  m->closeBtn = K::PillButton("settings", card, {0, 0}, {420, 130}, "CLOSE", K::kNext, K::kNextDark);
  m->settingsRows_ = {{soundRow, 180},          {vibrationRow, 170}, {m->languageBtn, 160},
                      {m->removeAdsBtn, 160},   {privacy, 135},      {m->restoreBtn, 100},
                      {m->closeBtn, 135}};
  m->LayOutSettings();
  m->settingsWindow->SetActive(false);
  root->SetActive(false);
  m->UpdateHaptics();
  return m;
}

void MaxOverlay::RegisterCommands() {
  ButtonCommands::Register("settings", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    if (c.debugLayer) c.debugLayer->counter = 0;
    if (c.maxOverlay) c.maxOverlay->Toggle();
  });
  ButtonCommands::Register("audio", [](CoreApi& c, ButtonCore*) {
    ButtonCommands::Tap();
    pd::saveData->audioEnabled = !pd::saveData->audioEnabled;
    if (c.maxOverlay) c.maxOverlay->UpdateAudio();
    pd::save();
  });
  ButtonCommands::Register("haptics", [](CoreApi& c, ButtonCore*) {
    pd::saveData->haptics = !pd::saveData->haptics;
    if (c.maxOverlay) c.maxOverlay->UpdateHaptics();
    ButtonCommands::Tap();  // after the flip: felt only when vibration was just switched on
    pd::save();
  });
  // The eight languages in turn, from the one shown.
  ButtonCommands::Register("language", [](CoreApi&, ButtonCore*) {
    ButtonCommands::Tap();
    const auto& codes = gv::kLanguages;
    const std::string now = pd::saveData->activeLanguage ? *pd::saveData->activeLanguage : "eng";
    const size_t i = std::find(codes.begin(), codes.end(), now) - codes.begin();
    gv::SetLanguage(codes[(i + 1) % codes.size()]);
  });
}
