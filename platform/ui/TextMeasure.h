#pragma once
#include <functional>
#include <string>

#include "platform/Math.h"

namespace plk {

struct TextMeasureRequest {
  const std::string* text = nullptr;
  const std::string* font = nullptr;  // file; null or empty for the default face
  float fontSize = 36;
  float characterSpacing = 0;  // hundredths of an em
  float lineSpacing = 0;       // hundredths of an em
  int fontFaceIndex = 0;       // the face inside the font file
  float wrapWidth = 0;         // lines break to stay within it (0: only at "\n"); fontSize's units
};

// Size of laid-out text, in the units of fontSize. The renderer installs the real measurement
// from its font atlas; until then (and headless) a per-character estimate stands in.
class TextMeasure {
 public:
  using Fn = std::function<Vec2(const TextMeasureRequest&)>;
  static void Install(Fn fn) { fn_ = std::move(fn); }
  static void Reset() { fn_ = nullptr; }
  static Vec2 Measure(const TextMeasureRequest& r) { return fn_ ? fn_(r) : Estimate(r); }
  // 0.55 em per character (UTF-8 code points), 1.2 em from line to line and 1 em for the last,
  // spacing added; wrapped as the renderer wraps.
  static Vec2 Estimate(const TextMeasureRequest& r);

 private:
  static inline Fn fn_;
};

}  // namespace plk
