/*
 * Counts presses of the debug button and turns the panel on at exactly the tenth; the count runs
 * on past it, so further presses change nothing.
 */
#include "screens/DebugLayer.h"

#include "common/ButtonCommands.h"
#include "common/CoreApi.h"
#include "platform/GameObject.h"
#include "platform/ui/Text.h"

void DebugLayer::Show() { gameObject().SetActive(true); }

void DebugLayer::SetText(const std::string& summary) {
  if (txt) txt->text = summary;
}

void DebugLayer::RegisterCommands() {
  ButtonCommands::Register("debug", [](CoreApi& c, ButtonCore*) {
    if (!c.debugLayer) return;
    if (++c.debugLayer->counter == kTapsToShow) c.debugLayer->Show();
  });
}
