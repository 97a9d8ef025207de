#pragma once
#include <string>

#include "platform/TextTarget.h"

// One on-screen text that the string service has filled, with the spacing it was designed with
// (captured when it was first registered) so English can get it back after another language.
class TextReference {
 public:
  TextReference(plk::TextTarget* text, std::string key, std::string num);

  plk::TextHandle reference;
  std::string key;
  std::string num;
  float charSpacing = 0;
  float lineSpacing = 0;
  // How much larger than designed the caption is set now (1 until a CJK language scales it).
  float captionScale = 1;

  bool Refers(const plk::TextTarget* text) const { return reference.Refers(text); }
  bool Alive() const { return reference.Get() != nullptr; }
  void Update(const std::string& newKey, const std::string& newNum);
  // Designed spacing in English; every other language renders with none. A one-line caption in
  // Chinese, Japanese or Korean is set kCjkCaptionScale larger: the CJK face's glyphs take less of
  // its line than the Latin face's capitals and their strokes are finer, so at the same size a
  // badge's "次へ" read small and thin beside "NEXT". Shrinking to fit still keeps it in its box.
  void ApplyLanguage(const std::string& activeLanguage);
  static constexpr float kCjkCaptionScale = 1.3f;
};
