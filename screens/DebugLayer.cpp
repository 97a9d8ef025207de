/*
 * Shows the panel and sets its text if a text exists.
 */
#include "screens/DebugLayer.h"

#include "platform/GameObject.h"
#include "platform/ui/Text.h"

void DebugLayer::Show() { gameObject().SetActive(true); }

void DebugLayer::SetText(const std::string& summary) {
  if (txt) txt->text = summary;
}
