#include "monetisation/ConsentPopup.h"

#include <functional>
#include <string>
#include <utility>

#include "common/GameSettings.h"
#include "common/UiBuilder.h"
#include "common/gv.h"
#include "monetisation/ConsentToggle.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/PersistentData.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using plk::Color;
using plk::GameObject;
using plk::Vec2;

namespace {
const Color kInk{0.16f, 0.18f, 0.24f, 1};
const Color kSoftInk{0.36f, 0.39f, 0.46f, 1};
const Color kBoard{0.98f, 0.97f, 0.94f, 1};
const Color kPrimary{0.16f, 0.52f, 0.96f, 1};
const Color kSecondary{0.88f, 0.90f, 0.94f, 1};
const Color kWhite{1, 1, 1, 1};
const Vec2 kBoardSize{920, 1240};
const Vec2 kWide{680, 130};

// Every text of the popup is under the string service by its key, and shows the English table's
// text until a table is loaded.
struct Words {
  const char* key;
  const char* english;
};

plk::Text* Keyed(plk::Text* t, const Words& w) {
  if (gv::links.localizeText) gv::links.localizeText(t, w.key);
  return t;
}

GameObject* Button(const char* name, GameObject* parent, Vec2 pos, Vec2 size, const Words& caption, Color fill,
                   Color ink, std::function<void()> action) {
  GameObject* b = UiBuilder::ActionButton(name, parent, pos, size, caption.english, fill, ink, std::move(action));
  Keyed(b->FindChild("Caption")->GetComponent<plk::Text>(), caption);
  return b;
}

// A page's body: the type of every other screen's body, smaller where a language needs the room.
constexpr float kBodySize = 50;
constexpr float kSmallestBody = 24;

// A screen of the board: the title at the top (room for two lines: some languages need them),
// then the body from just below it, `bodyHeight` tall, its type fitted to the language shown, up
// to `largest`.
GameObject* Screen(const char* name, GameObject* board, const Words& title, const Words& body,
                   float bodyHeight = 580, float largest = kBodySize) {
  GameObject* w = UiBuilder::Stretched(name, board);
  // Centred a little above the body's top, so a title that wraps to two lines keeps clear of it.
  Keyed(UiBuilder::Label("Title", w, {0, 510}, {820, 150}, title.english, 56, kInk), title);
  plk::Text* text = Keyed(UiBuilder::Label("Body", w, {0, 420 - bodyHeight / 2}, {800, bodyHeight}, body.english,
                                           largest, kSoftInk, plk::TextAlign::UpperCenter),
                          body);
  text->minFontSize = kSmallestBody;
  return w;
}

// A labelled switch row: the text on the left, the switch on the right.
// The personalised-ads row's label follows its switch (ConsentToggle::Redraw).
ConsentToggle* SwitchRow(const char* name, GameObject* parent, float y, const Words& text, PersistentData* data,
                         ConsentToggle::Choice choice, const char* command) {
  GameObject* row = UiBuilder::Element(name, parent, {0, y}, {800, 170});
  plk::Text* label = Keyed(
      UiBuilder::Label("Label", row, {-110, 0}, {560, 170}, text.english, 38, kInk, plk::TextAlign::MiddleLeft),
      text);
  GameObject* sw = UiBuilder::CommandButton(command, row, {290, 0}, {170, 96}, "", kSecondary, kWhite);
  ConsentToggle* t = sw->AddComponent<ConsentToggle>();
  t->choice = choice;
  t->persistantData = data;
  t->background = sw->GetComponent<plk::Image>();
  plk::Image* knob = UiBuilder::Panel("Handle", sw, t->handleOff, {80, 80}, kWhite, 40);
  knob->raycastTarget = false;
  t->handle = &knob->gameObject();
  if (choice == ConsentToggle::Choice::PersonalisedAds) t->label = label;
  return t;
}
}  // namespace

GDPRManager* ConsentPopup::Build(GameObject& root) {
  plk::Canvas* canvas = root.AddComponent<plk::Canvas>();
  canvas->sortingOrder = 100;  // above every screen of the game
  GDPRManager* m = root.AddComponent<GDPRManager>();
  PersistentData* data = root.AddComponent<PersistentData>();
  data->canvas = canvas;
  m->persistantData = data;
  m->privacyPolicyUrl = GameSettings::Get().privacyPolicyUrl;

  // The dimmer catches every touch, so nothing behind the popup reacts while it is open.
  plk::Image* dim = UiBuilder::Panel("Dimmer", &root, {0, 0}, {0, 0}, {0.05f, 0.06f, 0.10f, 0.72f});
  plk::RectTransform::Of(dim->gameObject()).Stretch();
  GameObject* frame = UiBuilder::Element("Frame", &root, {0, 0}, kBoardSize);
  m->boardBkgd = &UiBuilder::Panel("Board", frame, {0, 0}, kBoardSize, kBoard, 48)->gameObject();

  m->window0 = Screen("Welcome", frame, {"CONSENT_WELCOME_TITLE", "Welcome to Plinkra!"},
                      {"CONSENT_WELCOME_MESSAGE",
                       "Plinkra is free to play because it shows ads.\n\n"
                       "To keep it running we use some data from your device: to show you ads and to see "
                       "how the game is played, so we can make it better.\n\n"
                       "You can change your choices at any time in Settings."});
  Button("consentPlay", m->window0, {0, -330}, kWide, {"CONSENT_ACCEPT", "Accept and Play"}, kPrimary, kWhite,
         [m] { m->PlayBtn(); });
  Button("consentMoreInfo", m->window0, {0, -490}, kWide, {"CONSENT_MORE_INFO", "More information"}, kSecondary,
         kInk, [m] { m->MoreInfoBtn(); });

  m->window1 =
      Screen("Information", frame, {"CONSENT_INFO_TITLE", "Your privacy"},
             {"CONSENT_INFO_MESSAGE",
              "We and our partners collect an identifier of your device and how you play: the levels "
              "you reach, how long you play and the ads you see.\n\n"
              "We use it to find out what works in the game. Our ad partners use it to choose the ads "
              "you see and to pay for them.\n\n"
              "Our privacy policy explains what is collected, who receives it and how to have it deleted."});
  Button("consentPrivacy", m->window1, {0, -250}, kWide, {"CONSENT_PRIVACY_LINK", "Read our privacy policy here"},
         kSecondary, kPrimary, [m] { m->HereBtn(); });
  Button("consentOptions", m->window1, {0, -400}, kWide, {"CONSENT_OPTIONS", "Options"}, kPrimary, kWhite,
         [m] { m->MoreInfoBtn2(); });
  Button("consentBack", m->window1, {0, -535}, {320, 110}, {"CONSENT_BACK", "Back"}, kSecondary, kInk,
         [m] { m->BackBtn(); });
  m->window1->SetActive(false);

  m->window2 = Screen("Options", frame, {"CONSENT_OPTIONS_TITLE", "Privacy options"},
                      {"CONSENT_OPTIONS_MESSAGE",
                       "Switch off what you don't want. You can come back here from Settings at any time."},
                      180, 40);  // no larger than the switches' labels
  m->analyticsToggle =
      SwitchRow("AnalyticsRow", m->window2, 120, {"CONSENT_ANALYTICS", "Share gameplay analytics"}, data,
                ConsentToggle::Choice::Analytics, "toggleAnalytics");
  m->personalToggle = SwitchRow("PersonalisedRow", m->window2, -80,
                                {"CONSENT_PERSONALISED_ON", "See ads tailored by your interests"}, data,
                                ConsentToggle::Choice::PersonalisedAds, "togglePersonalized");
  m->toggleTxt = m->personalToggle->label;
  m->personalToggle->Redraw();
  m->analyticsToggle->Redraw();
  Button("consentOptionsPlay", m->window2, {0, -420}, kWide, {"CONSENT_SAVE", "Save and Play"}, kPrimary, kWhite,
         [m] { m->PlayBtn2(); });
  m->window2->SetActive(false);

  m->window3 =
      Screen("Warning", frame, {"CONSENT_WARNING_TITLE", "Are you sure?"},
             {"CONSENT_WARNING_MESSAGE",
              "Without knowing how the game is played, we can't tell which levels are too hard or where "
              "something goes wrong, so we can't fix them for you.\n\n"
              "With this switched off, no statistics about your play are sent."});
  Button("consentFix", m->window3, {0, -330}, kWide, {"CONSENT_LET_ME_FIX", "Let me fix it"}, kPrimary, kWhite,
         [m] { m->LetMeFixBtn(); });
  Button("consentUnderstand", m->window3, {0, -490}, kWide, {"CONSENT_UNDERSTAND", "I understand"}, kSecondary,
         kInk, [m] { m->understandBtn(); });
  m->window3->SetActive(false);

  root.SetActive(false);
  return m;
}
