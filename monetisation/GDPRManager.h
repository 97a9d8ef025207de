#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/ui/BackStack.h"

namespace plk {
class GameObject;
class Text;
}  // namespace plk
class ConsentToggle;
class PersistentData;

// The consent popup: welcome, information, options and warning screens. A first-time ask ends
// only through the welcome screen's play button; an options visit from the settings ends through
// the options screen or the warning. Choices reach the save record and the ad SDK on commit.
// Escape goes back where a screen has a way back (information: "Back", warning: "Let me change
// it"); the welcome and options screens have none, so Escape leaves them alone.
class GDPRManager : public plk::Component {
 public:
  static void RegisterCommands();  // what the command names its buttons send do
  plk::GameObject* window0 = nullptr;  // welcome
  plk::GameObject* window1 = nullptr;  // information, with the privacy-policy link
  plk::GameObject* window2 = nullptr;  // options: the two switches
  plk::GameObject* window3 = nullptr;  // warning when analytics is off
  plk::Text* toggleTxt = nullptr;
  plk::GameObject* boardBkgd = nullptr;
  ConsentToggle* personalToggle = nullptr;
  ConsentToggle* analyticsToggle = nullptr;
  bool optionMode = false;
  bool firstAsk = false;
  bool didClickPrivacy = false;
  PersistentData* persistantData = nullptr;
  std::string privacyPolicyUrl;  // from the game's settings asset

  void Begin();
  void BeginOptions();
  void PlayBtn();
  void MoreInfoBtn();
  void HereBtn();
  void BackBtn();
  void MoreInfoBtn2();
  void PlayBtn2();
  void LetMeFixBtn();
  void understandBtn();
  void UpdateSaveDataSettings();
  void EndGDPRPopup();
  void UpdatePersonalizedTxt(bool state);

  bool isShown() const;
  // Which screen shows: 0-3, or -1 when the popup is hidden.
  int shownWindow() const;
  void Hide();

 private:
  // Escape presses the button named `back` while `window` shows.
  void TakeEscape(plk::GameObject* window, const char* back);
  plk::BackStack::Entry backEntry_ = 0;
};
