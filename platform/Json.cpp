/*
 * Turns JSON text into Json values and back, and looks up and compares those values;
 * nlohmann::json does the tokenizing and the printing. Incoming text first passes a depth scan,
 * then the parser's events drive a builder that keeps one stack frame per open array or object and
 * hands each finished value to its parent. Going out, a value is copied whole into the library's
 * ordered type and then printed. Members sit in a vector in document order, so a look-up by key
 * scans them one by one.
 */
#include "platform/Json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

namespace plk {

namespace {
using Ordered = nlohmann::ordered_json;

Ordered ToNlohmann(const Json& j) {
  switch (j.type()) {
    case Json::Type::Null: return nullptr;
    case Json::Type::Bool: return j.asBool();
    case Json::Type::Int: return j.asInt();
    // JSON has no spelling for NaN or infinity, so both go out as null.
    case Json::Type::Float: return std::isfinite(j.asDouble()) ? Ordered(j.asDouble()) : Ordered(nullptr);
    case Json::Type::String: return j.asString();
    case Json::Type::Array: {
      Ordered a = Ordered::array();
      for (const Json& v : j.items()) a.push_back(ToNlohmann(v));
      return a;
    }
    case Json::Type::Object: {
      Ordered o = Ordered::object();
      // Members are unique already: appended without the linear look-up of operator[].
      auto& members = o.get_ref<Ordered::object_t&>();
      members.reserve(j.members().size());
      for (const auto& [k, v] : j.members()) members.emplace_back(k, ToNlohmann(v));
      return o;
    }
  }
  return nullptr;
}
}  // namespace

// Builds the value straight from the parser's events. A repeated key keeps its first place and
// takes the last value, found through an index so that an object of n members costs O(n).
class JsonBuilder : public nlohmann::json_sax<Ordered> {
 public:
  bool null() override { return Add(Json()); }
  bool boolean(bool v) override { return Add(Json(v)); }
  bool number_integer(number_integer_t v) override { return Add(Json(static_cast<int64_t>(v))); }
  bool number_unsigned(number_unsigned_t u) override {
    // Past int64 the value is kept as a decimal rather than wrapped.
    return Add(u > static_cast<uint64_t>(INT64_MAX) ? Json(static_cast<double>(u)) : Json(static_cast<int64_t>(u)));
  }
  bool number_float(number_float_t v, const string_t&) override { return Add(Json(static_cast<double>(v))); }
  bool string(string_t& v) override { return Add(Json(std::move(v))); }
  bool binary(binary_t&) override { return Add(Json()); }
  bool start_object(std::size_t) override {
    stack_.push_back({Json::Object(), {}, {}});
    return true;
  }
  bool key(string_t& k) override {
    stack_.back().key = std::move(k);
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override {
    stack_.push_back({Json::Array(), {}, {}});
    return true;
  }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    error_ = e.what();
    return false;
  }

  Json root;
  std::string error_;

 private:
  // One array or object still being read; key and index are used only for objects.
  struct Frame {
    Json value;
    std::string key;  // of the member whose value comes next
    std::unordered_map<std::string, size_t> index;
  };
  bool Close() {
    // The value is moved out before the pop destroys its frame, so that Add then sees the parent
    // on top, or an empty stack for the root.
    Json done = std::move(stack_.back().value);
    stack_.pop_back();
    return Add(std::move(done));
  }
  bool Add(Json v) {
    if (stack_.empty()) {
      root = std::move(v);
      return true;
    }
    Frame& f = stack_.back();
    if (f.value.isArray()) {
      f.value.items_.push_back(std::move(v));
      return true;
    }
    // try_emplace copies the key, leaving f.key intact for the move below. In {"a":1,"b":2,"a":3}
    // the second "a" finds index 0, giving a=3, b=2.
    auto [it, fresh] = f.index.try_emplace(f.key, f.value.members_.size());
    if (fresh) f.value.members_.emplace_back(std::move(f.key), std::move(v));
    else f.value.members_[it->second].second = std::move(v);
    return true;
  }
  std::vector<Frame> stack_;
};

namespace {
// Deeper documents are refused before parsing: converting and destroying them recurses.
constexpr int kMaxDepth = 256;

// Counts open brackets outside strings: 256 levels pass, the 257th fails. Mismatched brackets are
// left for the parser to reject.
bool WithinDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string.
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
    JsonBuilder builder;
    if (!Ordered::sax_parse(text.begin(), text.end(), &builder)) {
      if (error) *error = builder.error_;
      return std::nullopt;
    }
    return std::move(builder.root);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string Json::Dump(int indent) const {
  // Invalid UTF-8 is replaced with U+FFFD; the library's default handler would throw.
  return ToNlohmann(*this).dump(indent, ' ', false, Ordered::error_handler_t::replace);
}

std::string Json::ScalarText() const {
  switch (type_) {
    case Type::Null: return "null";
    case Type::Bool: return b_ ? "true" : "false";
    case Type::Int: return std::to_string(i_);
    // Printed by the library so that a decimal keeps its point: 30.0 gives "30.0", not "30".
    case Type::Float: return ToNlohmann(*this).dump();
    case Type::String: return s_;
    default: return Dump();
  }
}

const Json* Json::Find(std::string_view key) const {
  for (const auto& m : members_)
    if (m.first == key) return &m.second;
  return nullptr;
}

// Makes this value an object whatever it was before. The returned reference lasts only until
// another member is added, which may move the vector's storage.
Json& Json::operator[](std::string_view key) {
  type_ = Type::Object;
  for (auto& m : members_)
    if (m.first == key) return m.second;
  members_.emplace_back(std::string(key), Json());
  return members_.back().second;
}

// Walks "balls[3].x" as key "balls", index 3, key "x". An empty path gives this value itself; a
// missing key, a wrong container type or an index past the end gives null. Keys containing '.' or
// '[' cannot be reached, since those characters end a name.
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
      // "[]", "[-1]" and numbers too large for size_t all fail in from_chars.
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
  // Integers and decimals compare by value, so 30 equals 30.0; the switch below therefore never
  // sees two numbers.
  if (isNumber() && o.isNumber()) return asDouble() == o.asDouble();
  if (type_ != o.type_) return false;
  switch (type_) {
    case Type::Null: return true;
    case Type::Bool: return b_ == o.b_;
    case Type::String: return s_ == o.s_;
    case Type::Array: return items_ == o.items_;
    // Order counts: {"a":1,"b":2} differs from {"b":2,"a":1}.
    case Type::Object: return members_ == o.members_;
    default: return false;
  }
}

}  // namespace plk
