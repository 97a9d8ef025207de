#include "localisation/TextReference.h"

#include <cassert>
#include <utility>

#include "localisation/Fonts.h"

TextReference::TextReference(plk::TextTarget* text, std::string key, std::string num)
    : reference(text), key(std::move(key)), num(std::move(num)) {
  assert(text != nullptr && "a text reference needs a text");
  charSpacing = text->CharacterSpacing();
  lineSpacing = text->LineSpacing();
}

void TextReference::Update(const std::string& newKey, const std::string& newNum) {
  key = newKey;
  num = newNum;
}

void TextReference::ApplyLanguage(const std::string& activeLanguage) {
  plk::TextTarget* text = reference.Get();
  if (text == nullptr) return;
  bool english = activeLanguage == "eng";
  text->SetCharacterSpacing(english ? charSpacing : 0);
  text->SetLineSpacing(english ? lineSpacing : 0);
  // The languages set in the CJK face are the ones its captions are scaled for.
  const bool cjk = Fonts::ForLanguage(activeLanguage) != Fonts::Base;
  const float scale = cjk ? kCjkCaptionScale : 1.0f;
  // Relative to the size set now, so a size the screen changed since is kept.
  if (const float size = text->CaptionSize(); size > 0 && scale != captionScale) {
    text->SetCaptionSize(size / captionScale * scale);
    captionScale = scale;
  }
}
