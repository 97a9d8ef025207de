/*
 * Stores labels as they are requested and later turns them into text runs, in call order.
 */
#include "platform/ui/Gui.h"

#include "platform/ui/Input.h"

namespace plk {

void Gui::Label(float x, float y, float width, float height, const std::string& text, const Style& style) {
  labels_.push_back({x, y, width, height, text, style});
}

void Gui::AppendTo(UiDrawList& list) {
  const float screenH = static_cast<float>(Input::screenHeight());
  for (const Entry& e : labels_) {
    UiTextRun& t = list.AddText();
    // Flips y down into y up: on a 1920-pixel-high screen, y = 10 with height 30 gives top 1910
    // and bottom 1880.
    float bottom = screenH - (e.y + e.h), top = screenH - e.y;
    t.corners[0] = {e.x, bottom};
    t.corners[1] = {e.x, top};
    t.corners[2] = {e.x + e.w, top};
    t.corners[3] = {e.x + e.w, bottom};
    t.size = {e.w, e.h};
    t.text = e.text;
    t.font = e.style.font;
    t.fontSize = e.style.fontSize;
    t.color = e.style.color;
    t.alignment = e.style.alignment;
    t.wordWrap = false;
  }
}

}  // namespace plk
