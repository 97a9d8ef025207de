// The controller's button dispatch: every button of every screen sends its command name here; the
// screens registered what each one does (ButtonCommands).
#include "collection/BallMenu.h"
#include "common/ButtonCommands.h"
#include "game/Core.h"
#include "monetisation/GDPRManager.h"
#include "monetisation/StoreCore.h"
#include "platform/Log.h"
#include "screens/ChestPopup.h"
#include "screens/DebugLayer.h"
#include "screens/DebugMenu.h"
#include "screens/DoubleMultipliers.h"
#include "screens/LevelComplete.h"
#include "screens/MaxOverlay.h"
#include "screens/NeedGoldPopup.h"
#include "screens/NewBallPopup.h"
#include "screens/OutOfBalls.h"
#include "screens/PickChestPopup.h"
#include "screens/RemoveAdsPopup.h"
#include "screens/SkipLevelBtn.h"

// The log line comes before the dispatch, so a press is on record ahead of whatever its command
// logs. The source button is optional and is handed on as it came, null included.
void Core::ButtonClick(const std::string& command, ButtonCore* source) {
  plk::Log::Message("Button Clicked: " + command);
  ButtonCommands::Run(*this, command, source);
}

// Needs no controller instance, because ButtonClick supplies one when a command runs. It has to be
// called before the first button press, or the names sent by these screens have nothing registered
// here to answer them. A new screen with its own commands needs a line in this list.
void Core::RegisterButtonCommands() {
  GDPRManager::RegisterCommands();
  MaxOverlay::RegisterCommands();
  DebugLayer::RegisterCommands();
  StoreCore::RegisterCommands();
  SkipLevelBtn::RegisterCommands();
  BallMenu::RegisterCommands();
  NeedGoldPopup::RegisterCommands();
  ChestPopup::RegisterCommands();
  LevelComplete::RegisterCommands();
  PickChestPopup::RegisterCommands();
  OutOfBalls::RegisterCommands();
  NewBallPopup::RegisterCommands();
  DoubleMultipliers::RegisterCommands();
  RemoveAdsPopup::RegisterCommands();
  DebugMenu::RegisterCommands();
}
