#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ui/UiDrawList.h"

namespace plk {

// Immediate-mode labels for read-outs: drawn this frame only, on top of every canvas. Rectangles
// are screen pixels measured like an immediate-mode GUI: origin at the top-left corner, y down.
class Gui {
 public:
  struct Style {
    float fontSize = 24;  // pixels
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::UpperLeft;
    std::string font;
  };
  static void Label(float x, float y, float width, float height, const std::string& text, const Style& style);
  static void Label(float x, float y, float width, float height, const std::string& text) {
    Label(x, y, width, height, text, Style{});
  }

  // The UI system appends this frame's labels to the draw list, then clears them before the next.
  static void AppendTo(UiDrawList& list);
  static void BeginFrame() { labels_.clear(); }
  static size_t count() { return labels_.size(); }
  static void Reset() { labels_.clear(); }

 private:
  struct Entry {
    float x, y, w, h;
    std::string text;
    Style style;
  };
  static inline std::vector<Entry> labels_;
};

}  // namespace plk
