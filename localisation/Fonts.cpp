/*
 * Chooses a font resource name for a language code and turns such a name into a font file and face
 * index. The two steps are separate calls: ForLanguage returns the name and Load looks it up in
 * one process-wide map, which SetFace edits and Reset rebuilds. The three CJK resources share one
 * collection file and differ only in face index.
 */
#include "localisation/Fonts.h"

#include <map>

#include "platform/FileIO.h"

const std::string Fonts::Base = "Fonts & Materials/MYRIADPRO-BLACKSEMICN_NEW SDF";
const std::string Fonts::ZH = "Fonts & Materials/NotoSansSC-Black SDF";
const std::string Fonts::JP = "Fonts & Materials/NotoSansJP-Black SDF";
const std::string Fonts::KR = "Fonts & Materials/NotoSansKR-Black SDF";

namespace {

std::map<std::string, plk::FontFace> DefaultFaces() {
  return {
      {Fonts::Base, {Fonts::kLatinFontFile, 0}},
      {Fonts::ZH, {Fonts::kCjkFontFile, Fonts::kCjkSimplifiedChineseFace}},
      {Fonts::JP, {Fonts::kCjkFontFile, Fonts::kCjkJapaneseFace}},
      {Fonts::KR, {Fonts::kCjkFontFile, Fonts::kCjkKoreanFace}},
  };
}

std::map<std::string, plk::FontFace>& Faces() {
  static std::map<std::string, plk::FontFace> faces = DefaultFaces();
  return faces;
}

}  // namespace

const std::string& Fonts::ForLanguage(const std::string& code) {
  if (code == "zh") return ZH;
  if (code == "ja") return JP;
  if (code == "ko") return KR;
  return Base;
}

plk::FontFace Fonts::Load(const std::string& resourcePath) {
  auto found = Faces().find(resourcePath);
  // The file is checked on every call, so a known resource whose file is absent gives the same
  // empty face as an unknown name.
  if (found == Faces().end() || !plk::FileIO::Exists(found->second.file)) return {};
  return found->second;
}

void Fonts::SetFace(const std::string& resourcePath, const plk::FontFace& face) { Faces()[resourcePath] = face; }

void Fonts::Reset() { Faces() = DefaultFaces(); }
