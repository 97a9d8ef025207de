#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/Json.h"
#include "platform/Math.h"

// Typed, range-checked reads of one JSON object's optional members that remember the first
// failure as "<file>: <field path>: <what was expected>". Absent members leave the target alone.
class StageFields {
 public:
  explicit StageFields(std::string file) : file_(std::move(file)) {}

  const std::string& error() const { return error_; }
  bool failed() const { return !error_.empty(); }
  // Records the first failure only; always returns false so callers can `return Fail(...)`.
  bool Fail(const std::string& path, const std::string& what);

  static std::string Member(const std::string& path, std::string_view key);
  static std::string Item(const std::string& path, size_t index);

  // `j` is an object whose member names are all in `known`.
  bool Object(const plk::Json& j, const std::string& path, std::initializer_list<std::string_view> known);

  bool Int(const plk::Json& obj, std::string_view key, const std::string& path, int lo, int hi, int& out);
  bool Float(const plk::Json& obj, std::string_view key, const std::string& path, float lo, float hi,
             float& out);
  bool Bool(const plk::Json& obj, std::string_view key, const std::string& path, bool& out);
  bool Text(const plk::Json& obj, std::string_view key, const std::string& path, size_t maxLength,
            std::string& out);
  bool Color(const plk::Json& obj, std::string_view key, const std::string& path, plk::Color& out);
  static bool ParseHexColor(const std::string& text, plk::Color& out);
  // Three numbers; with `allowXZ`, two numbers set x and z and leave y.
  bool Vec3(const plk::Json& obj, std::string_view key, const std::string& path, float limit, bool allowXZ,
            plk::Vec3& out);
  // One number is a turn about y; three are Euler degrees.
  bool Rotation(const plk::Json& obj, std::string_view key, const std::string& path, plk::Vec3& out);
  // One number scales all three axes; no axis may be 0.
  bool Scale(const plk::Json& obj, std::string_view key, const std::string& path, plk::Vec3& out);

  static std::string Number(float v);

 private:
  std::string file_;
  std::string error_;
};
