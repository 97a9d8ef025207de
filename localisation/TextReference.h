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

  bool Refers(const plk::TextTarget* text) const { return reference.Refers(text); }
  bool Alive() const { return reference.Get() != nullptr; }
  void Update(const std::string& newKey, const std::string& newNum);
  // Designed spacing in English; every other language renders with none.
  void ApplySpacing(const std::string& activeLanguage) const;
};
