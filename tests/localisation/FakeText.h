/*
 * Stands in for an on-screen text in the string service tests: it keeps the last text, font and
 * spacings written to it, so a test can read them back without rendering.
 */
#pragma once
#include <string>

#include "platform/TextTarget.h"

// A text that records what the string service did to it.
class FakeText : public plk::TextTarget {
 public:
  FakeText(float charSpacing = 0, float lineSpacing = 0) : charSpacing(charSpacing), lineSpacing(lineSpacing) {}

  void SetText(const std::string& value) override { text = value; }
  void SetFont(const plk::FontFace& face) override {
    font = face;
    // Counted for an empty face too, which tells a cleared font from one never set.
    ++fontSets;
  }
  float CharacterSpacing() const override { return charSpacing; }
  float LineSpacing() const override { return lineSpacing; }
  void SetCharacterSpacing(float spacing) override { charSpacing = spacing; }
  void SetLineSpacing(float spacing) override { lineSpacing = spacing; }

  std::string text;
  plk::FontFace font;
  int fontSets = 0;
  float charSpacing;
  float lineSpacing;
};
