/*
 * Remembers a text's key, number and designed spacing, so that spacing can be zeroed for other
 * languages and restored for English. The constructor alone captures the spacing, before
 * ApplySpacing first changes it; Update leaves it untouched.
 */
#include "localisation/TextReference.h"

#include <cassert>
#include <utility>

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

void TextReference::ApplySpacing(const std::string& activeLanguage) const {
  plk::TextTarget* text = reference.Get();
  if (text == nullptr) return;
  bool english = activeLanguage == "eng";
  text->SetCharacterSpacing(english ? charSpacing : 0);
  text->SetLineSpacing(english ? lineSpacing : 0);
}
