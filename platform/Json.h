#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plk {

// A JSON value that keeps object members in document order. Integers and decimals stay apart:
// "1e3" and "30.0" are decimals, "30" is an integer.
class Json {
 public:
  enum class Type { Null, Bool, Int, Float, String, Array, Object };
  using Member = std::pair<std::string, Json>;

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : type_(Type::Bool), b_(b) {}
  Json(int v) : type_(Type::Int), i_(v) {}
  Json(int64_t v) : type_(Type::Int), i_(v) {}
  Json(uint32_t v) : type_(Type::Int), i_(v) {}
  Json(uint64_t v) : type_(Type::Int), i_(static_cast<int64_t>(v)) {}
  Json(double v) : type_(Type::Float), f_(v) {}
  Json(float v) : type_(Type::Float), f_(v) {}
  Json(const char* s) : type_(Type::String), s_(s) {}
  Json(std::string s) : type_(Type::String), s_(std::move(s)) {}
  static Json Array() { Json j; j.type_ = Type::Array; return j; }
  static Json Object() { Json j; j.type_ = Type::Object; return j; }

  // Parses a whole document; on failure returns nothing and fills `error` with the reason.
  static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
  std::string Dump(int indent = -1) const;

  Type type() const { return type_; }
  bool isNull() const { return type_ == Type::Null; }
  bool isBool() const { return type_ == Type::Bool; }
  bool isInt() const { return type_ == Type::Int; }
  bool isFloat() const { return type_ == Type::Float; }
  bool isNumber() const { return isInt() || isFloat(); }
  bool isString() const { return type_ == Type::String; }
  bool isArray() const { return type_ == Type::Array; }
  bool isObject() const { return type_ == Type::Object; }

  bool asBool() const { return b_; }
  int64_t asInt() const { return type_ == Type::Float ? static_cast<int64_t>(f_) : i_; }
  double asDouble() const { return type_ == Type::Int ? static_cast<double>(i_) : f_; }
  const std::string& asString() const { return s_; }
  // The text of a scalar as the document would show it ("3", "0.5", "true", the string itself).
  std::string ScalarText() const;

  // Arrays.
  const std::vector<Json>& items() const { return items_; }
  size_t size() const { return isArray() ? items_.size() : members_.size(); }
  void push_back(Json v) { type_ = Type::Array; items_.push_back(std::move(v)); }
  const Json& operator[](size_t i) const { return items_[i]; }

  // Objects, in document order.
  const std::vector<Member>& members() const { return members_; }
  const Json* Find(std::string_view key) const;
  bool Has(std::string_view key) const { return Find(key) != nullptr; }
  Json& operator[](std::string_view key);  // inserts null when missing
  void Set(std::string_view key, Json v) { (*this)[key] = std::move(v); }
  // A dotted path with array indices: "save.ballLoc", "balls[3].x".
  const Json* At(std::string_view path) const;

  bool operator==(const Json& o) const;

 private:
  friend class JsonBuilder;  // fills members without a look-up each, so a parse stays linear
  Type type_ = Type::Null;
  bool b_ = false;
  int64_t i_ = 0;
  double f_ = 0;
  std::string s_;
  std::vector<Json> items_;
  std::vector<Member> members_;
};

}  // namespace plk
