/*
 * Reads typed, range-checked values out of JSON objects and keeps the first failure as a message
 * naming the file and the place in it. The keyed readers share one contract: a missing key returns
 * true and leaves `out` alone, so the caller's default stands, and a bad value returns false with
 * `out` still unchanged. Rotation and Scale accept two notations and hand the array form to Vec3
 * through a scratch reader.
 */
#include "playfield/StageFields.h"

#include <algorithm>
#include <cmath>
#include <sstream>

using plk::Json;

// Only the first error is kept, so later failures cannot hide the cause. Returning false lets a
// reader report and leave in one statement. The result reads like "World0a.json: pieces[3].size:
// expected ...".
bool StageFields::Fail(const std::string& path, const std::string& what) {
  if (error_.empty()) error_ = file_ + ": " + (path.empty() ? "" : path + ": ") + what;
  return false;
}

// An empty path means the top of the file, so "world" stays "world", while "size" under
// "pieces[3]" becomes "pieces[3].size".
std::string StageFields::Member(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string StageFields::Item(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// Stream formatting drops trailing zeros, so a limit of 20 reads "20" in a message, where
// std::to_string would give "20.000000".
std::string StageFields::Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Refusing unknown keys matters because the readers treat a missing key as fine: without this
// check a misspelt field would silently keep its default. It does not check that known fields are
// present.
bool StageFields::Object(const Json& j, const std::string& path,
                         std::initializer_list<std::string_view> known) {
  if (!j.isObject()) return Fail(path, "expected an object");
  for (const auto& [key, value] : j.members()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    std::string list;
    for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    return Fail(Member(path, key), list.empty() ? "unknown field (this takes none)"
                                                : "unknown field (known here: " + list + ")");
  }
  return true;
}

bool StageFields::Int(const Json& obj, std::string_view key, const std::string& path, int lo, int hi,
                      int& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  if (!v->isInt() || v->asInt() < lo || v->asInt() > hi)
    return Fail(Member(path, key),
                "expected an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
  // The cast comes after the range check, so a value too large for int is refused, not narrowed.
  out = static_cast<int>(v->asInt());
  return true;
}

namespace {
// Both limits are inside the range; NaN and infinities are refused.
bool NumberIn(const Json& v, float lo, float hi) {
  if (!v.isNumber()) return false;
  double d = v.asDouble();
  return std::isfinite(d) && d >= lo && d <= hi;
}
}  // namespace

bool StageFields::Float(const Json& obj, std::string_view key, const std::string& path, float lo, float hi,
                        float& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  if (!NumberIn(*v, lo, hi))
    return Fail(Member(path, key), "expected a number from " + Number(lo) + " to " + Number(hi));
  out = static_cast<float>(v->asDouble());
  return true;
}

bool StageFields::Bool(const Json& obj, std::string_view key, const std::string& path, bool& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  if (!v->isBool()) return Fail(Member(path, key), "expected true or false");
  out = v->asBool();
  return true;
}

// An empty text is refused; leaving the key out is the way to have none.
bool StageFields::Text(const Json& obj, std::string_view key, const std::string& path, size_t maxLength,
                       std::string& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  if (!v->isString() || v->asString().empty() || v->asString().size() > maxLength)
    return Fail(Member(path, key), "expected a text of 1 to " + std::to_string(maxLength) + " characters");
  out = v->asString();
  return true;
}

// Takes either letter case and writes `out` only once all six digits have parsed. "FF671F" gives
// 255, 103 and 31, each then divided by 255.
bool StageFields::ParseHexColor(const std::string& text, plk::Color& out) {
  if (text.size() != 6) return false;
  int rgb[3];
  for (int i = 0; i < 3; ++i) {
    int byte = 0;
    for (int k = 0; k < 2; ++k) {
      char c = text[i * 2 + k];
      int d = (c >= '0' && c <= '9')   ? c - '0'
              : (c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                       : -1;
      if (d < 0) return false;
      // The first digit of a pair is the high one: "67" runs 6, then 6 * 16 + 7 = 103.
      byte = byte * 16 + d;
    }
    rgb[i] = byte;
  }
  out = {rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1};
  return true;
}

bool StageFields::Color(const Json& obj, std::string_view key, const std::string& path, plk::Color& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  if (!v->isString() || !ParseHexColor(v->asString(), out))
    return Fail(Member(path, key), "expected a 6-digit hex colour without \"#\", such as \"FF671F\"");
  return true;
}

bool StageFields::Vec3(const Json& obj, std::string_view key, const std::string& path, float limit,
                       bool allowXZ, plk::Vec3& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  std::string what = std::string(allowXZ ? "expected [x, z] or [x, y, z]" : "expected [x, y, z]") +
                     " with numbers from " + Number(-limit) + " to " + Number(limit);
  if (!v->isArray() || !(v->size() == 3 || (allowXZ && v->size() == 2))) return Fail(Member(path, key), what);
  // Every element is checked before `out` is touched, so the conversions below need no checks of
  // their own.
  for (const Json& item : v->items())
    if (!NumberIn(item, -limit, limit)) return Fail(Member(path, key), what);
  auto at = [&](size_t i) { return static_cast<float>((*v)[i].asDouble()); };
  // The short form is [x, z] and keeps the caller's y: [0.2, 0.5] over a default at the surface
  // height moves the piece across the board without lifting it.
  if (v->size() == 2)
    out = {at(0), out.y, at(1)};
  else
    out = {at(0), at(1), at(2)};
  return true;
}

bool StageFields::Rotation(const Json& obj, std::string_view key, const std::string& path, plk::Vec3& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  constexpr float kLimit = 3600;
  // A lone number turns about y and sets x and z to zero, so 90 becomes {0, 90, 0}.
  if (NumberIn(*v, -kLimit, kLimit)) {
    out = {0, static_cast<float>(v->asDouble()), 0};
    return true;
  }
  plk::Vec3 euler;
  // Since the first error wins, calling Vec3 on this reader would lock in its message, which
  // mentions only the array form. The scratch reader swallows that one, and the Fail below
  // describes both notations.
  StageFields inner(file_);
  if (!v->isArray() || !inner.Vec3(obj, key, path, kLimit, false, euler))
    return Fail(Member(path, key),
                "expected degrees about y, or [x, y, z] Euler degrees, from -3600 to 3600");
  out = euler;
  return true;
}

bool StageFields::Scale(const Json& obj, std::string_view key, const std::string& path, plk::Vec3& out) {
  const Json* v = obj.Find(key);
  if (!v) return true;
  constexpr float kLimit = 20;
  const std::string what = "expected a number or [x, y, z], each from -20 to 20 and not 0";
  plk::Vec3 s;
  // A lone number scales all axes alike: 2 becomes {2, 2, 2}. Negative values pass and mirror the
  // piece.
  if (NumberIn(*v, -kLimit, kLimit)) {
    float f = static_cast<float>(v->asDouble());
    s = {f, f, f};
  } else {
    StageFields inner(file_);
    if (!v->isArray() || !inner.Vec3(obj, key, path, kLimit, false, s)) return Fail(Member(path, key), what);
  }
  // Covers both notations, because a zero on one axis would flatten the piece. Testing the
  // converted floats also catches a number so small that it rounds to 0.
  if (s.x == 0 || s.y == 0 || s.z == 0) return Fail(Member(path, key), what);
  out = s;
  return true;
}
