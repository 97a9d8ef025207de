/*
 * Converts between text and the Json tree, using nlohmann's ordered JSON for parsing and printing,
 * and provides lookup and comparison on the tree. Parse checks the nesting depth first, then
 * parses and copies the result into Json values; Dump copies the other way. Both copies recurse
 * once per level.
 */
#include "platform/Json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace plk {

namespace {
using Ordered = nlohmann::ordered_json;

Json FromNlohmann(const Ordered& n) {
  switch (n.type()) {
    case Ordered::value_t::null: return Json();
    case Ordered::value_t::boolean: return Json(n.get<bool>());
    case Ordered::value_t::number_integer: return Json(n.get<int64_t>());
    // 9223372036854775807 still fits as an integer; 9223372036854775808 becomes a decimal.
    case Ordered::value_t::number_unsigned: {
      uint64_t u = n.get<uint64_t>();
      // Past int64 the value is kept as a decimal rather than wrapped.
      return u > static_cast<uint64_t>(INT64_MAX) ? Json(static_cast<double>(u)) : Json(static_cast<int64_t>(u));
    }
    case Ordered::value_t::number_float: return Json(n.get<double>());
    case Ordered::value_t::string: return Json(n.get<std::string>());
    case Ordered::value_t::array: {
      Json a = Json::Array();
      for (const auto& v : n) a.push_back(FromNlohmann(v));
      return a;
    }
    case Ordered::value_t::object: {
      Json o = Json::Object();
      for (auto it = n.begin(); it != n.end(); ++it) o.Set(it.key(), FromNlohmann(it.value()));
      return o;
    }
    default: return Json();
  }
}

Ordered ToNlohmann(const Json& j) {
  switch (j.type()) {
    case Json::Type::Null: return nullptr;
    case Json::Type::Bool: return j.asBool();
    case Json::Type::Int: return j.asInt();
    // JSON has no form for NaN or infinity, so they are written as null.
    case Json::Type::Float: return std::isfinite(j.asDouble()) ? Ordered(j.asDouble()) : Ordered(nullptr);
    case Json::Type::String: return j.asString();
    case Json::Type::Array: {
      Ordered a = Ordered::array();
      for (const Json& v : j.items()) a.push_back(ToNlohmann(v));
      return a;
    }
    case Json::Type::Object: {
      Ordered o = Ordered::object();
      for (const auto& [k, v] : j.members()) o[k] = ToNlohmann(v);
      return o;
    }
  }
  return nullptr;
}
}  // namespace

namespace {
// Deeper documents are refused before parsing: converting and destroying them recurses.
constexpr int kMaxDepth = 256;

// Counts open brackets outside strings: 256 levels pass, the 257th is refused. It does not check
// that brackets match; that is left to the parser.
bool WithinDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so \" does not end the string.
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}
}  // namespace

std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
  if (!WithinDepth(text)) {
    if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
  }
  try {
    Ordered n = Ordered::parse(text.begin(), text.end());
    return FromNlohmann(n);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string Json::Dump(int indent) const {
  // Invalid UTF-8 in a string is replaced instead of throwing. An indent of -1 puts everything on
  // one line.
  return ToNlohmann(*this).dump(indent, ' ', false, Ordered::error_handler_t::replace);
}

std::string Json::ScalarText() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Bool: return b_ ? "true" : "false";
    case Type::Int: return std::to_string(i_);
    // Goes through the library's printer so that 30.0 reads "30.0"; std::to_string would give
    // "30.000000".
    case Type::Float: return ToNlohmann(*this).dump();
    case Type::String: return s_;
    default: return Dump();
  }
}

// A linear search, which returns null for a value without members. The pointer aims into this
// object, so inserting a member may invalidate it.
const Json* Json::Find(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

// Turns a value of another type into an object. The reference holds only until the next insertion,
// which may move the members.
Json& Json::operator[](std::string_view key) {
  type_ = Type::Object;
  for (auto& m : members_)
    if (m.first == key) return m.second;
  members_.emplace_back(std::string(key), Json());
  return members_.back().second;
}

// "balls[3].x" finds the member "balls", takes its item 3, skips the dot and finds "x". An empty
// path gives the value itself, and a step that does not fit the value's type gives null.
const Json* Json::At(std::string_view path) const {
  const Json* cur = this;
  size_t i = 0;
  while (cur && i < path.size()) {
    if (path[i] == '.') {
      ++i;
      continue;
    }
    if (path[i] == '[') {
      size_t close = path.find(']', i);
      if (close == std::string_view::npos || !cur->isArray()) return nullptr;
      size_t idx = 0;
      auto r = std::from_chars(path.data() + i + 1, path.data() + close, idx);
      // Refuses empty, negative and non-numeric indices as well as those past the end.
      if (r.ec != std::errc() || idx >= cur->items_.size()) return nullptr;
      cur = &cur->items_[idx];
      i = close + 1;
      continue;
    }
    size_t end = path.find_first_of(".[", i);
    if (end == std::string_view::npos) end = path.size();
    if (!cur->isObject()) return nullptr;
    cur = cur->Find(path.substr(i, end - i));
    i = end;
  }
  return cur;
}

bool Json::operator==(const Json& o) const {
  // Compares across the two number types, so 30 equals 30.0.
  if (isNumber() && o.isNumber()) return asDouble() == o.asDouble();
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return b_ == o.b_;
    case Type::String: return s_ == o.s_;
    case Type::Array: return items_ == o.items_;
    // Member order counts: the same members in another order are not equal.
    case Type::Object: return members_ == o.members_;
    // Only number types lack a case, and those were compared above.
    default: return false;
  }
}

}  // namespace plk
