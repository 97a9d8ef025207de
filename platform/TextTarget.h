#pragma once
#include <memory>
#include <string>

namespace plk {

// A font file and the face inside it (collections such as .ttc hold several). An empty file
// means no font.
struct FontFace {
  std::string file;
  int faceIndex = 0;

  bool Empty() const { return file.empty(); }
  bool operator==(const FontFace&) const = default;
};

// The part of an on-screen text that the string service drives: its text, font and spacing.
// The UI text component implements it. Spacing is in the text component's own units.
class TextTarget {
 public:
  TextTarget() : life_(std::make_shared<char>()) {}
  virtual ~TextTarget() = default;
  TextTarget(const TextTarget&) = delete;
  TextTarget& operator=(const TextTarget&) = delete;

  virtual void SetText(const std::string& text) = 0;
  virtual void SetFont(const FontFace& font) = 0;
  virtual float CharacterSpacing() const = 0;
  virtual float LineSpacing() const = 0;
  virtual void SetCharacterSpacing(float spacing) = 0;
  virtual void SetLineSpacing(float spacing) = 0;
  // The size a one-line caption is set at, which the service may scale per script; 0 (and
  // SetCaptionSize ignored) for wrapped running text and for targets without a size of their own.
  virtual float CaptionSize() const { return 0; }
  virtual void SetCaptionSize(float /*size*/) {}

  // Expires when this text is destroyed, so anyone holding it can tell.
  std::weak_ptr<void> Life() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

// A reference to a text that reads as empty once the text is destroyed.
class TextHandle {
 public:
  TextHandle() = default;
  explicit TextHandle(TextTarget* text) : text_(text), life_(text != nullptr ? text->Life() : std::weak_ptr<void>()) {}

  TextTarget* Get() const { return life_.expired() ? nullptr : text_; }
  bool Refers(const TextTarget* text) const { return text != nullptr && Get() == text; }

 private:
  TextTarget* text_ = nullptr;
  std::weak_ptr<void> life_;
};

}  // namespace plk
