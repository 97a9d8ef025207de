#pragma once
#include <string>

#include "platform/TextTarget.h"

// The string service's four font resources and the installed font faces they stand for.
class Fonts {
 public:
  static const std::string Base;  // "eng", "fr", "de", "es", "ru" and any other language
  static const std::string ZH;
  static const std::string JP;
  static const std::string KR;

  // The resource for a language code; an unknown or empty code gets Base.
  static const std::string& ForLanguage(const std::string& code);

  // The face a resource stands for, or an empty face when the resource is not a font or its
  // file is not installed.
  static plk::FontFace Load(const std::string& resourcePath);

  // Points a resource at another face (another platform's fonts, tests); Reset restores the defaults.
  static void SetFace(const std::string& resourcePath, const plk::FontFace& face);
  static void Reset();

  static constexpr const char* kLatinFontFile = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
  static constexpr const char* kCjkFontFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
  // Face order inside the CJK collection.
  static constexpr int kCjkJapaneseFace = 0;
  static constexpr int kCjkKoreanFace = 1;
  static constexpr int kCjkSimplifiedChineseFace = 2;
};
