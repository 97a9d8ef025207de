/*
 * Keeps named values in one registry per value type, lets a configuration answer override them,
 * and carries the overrides across runs as texts in the preferences. A constructor enters its
 * variable in the registry; Update then finds it by name, changes the value and stores its text
 * under SaveKey. On a later start RestoreAll walks the registry and feeds the stored texts to the
 * caller's parser, so ValueText and the Parse functions must agree on a format for each type.
 */
#include "remoteconfig/DynamicVariable.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/Log.h"
#include "platform/NumberText.h"
#include "platform/Prefs.h"

namespace NBSDK {
namespace {

// from_chars takes no leading "+"; a text with one sign left over is returned empty (rejected).
std::string_view WithoutPlus(std::string_view text) {
  // "+5" becomes "5", while "-5" passes unchanged because from_chars reads a minus itself. Without
  // the check for a second sign, "+-5" would be read as -5.
  if (text.empty() || text.front() != '+') return text;
  text.remove_prefix(1);
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) return {};
  return text;
}

}  // namespace

template <typename T>
DynamicVariable<T>* DynamicVariable<T>::Registry::Find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

template <typename T>
typename DynamicVariable<T>::Registry& DynamicVariable<T>::dynamicVariables() {
  // Variables with static storage register from their constructors, possibly before the statics of
  // this file are set up, so the registry is built on demand. Being complete before the variable's
  // constructor ends, it is also destroyed after that variable, whose destructor still uses it.
  static Registry registry;  // created on first use, never replaced
  return registry;
}

template <typename T>
DynamicVariable<T>::DynamicVariable(std::string name, T defaultValue)
    : value(defaultValue), name_(std::move(name)), default_(std::move(defaultValue)) {
  Registry& registry = dynamicVariables();
  // The first variable of a name keeps it. A duplicate stays usable with its default value but is
  // unregistered, so Update and RestoreAll do not reach it.
  if (registry.byName_.count(name_)) {
    plk::Log::Warning("A dynamic variable with name " + name_ +
                      " already exists. Please carefully remove any duplicate before going live.");
    return;
  }
  registry.byName_.emplace(name_, this);
  registry.order_.push_back(this);
  registered_ = true;
}

template <typename T>
DynamicVariable<T>::~DynamicVariable() {
  // A duplicate must not erase the name, which belongs to the variable registered first.
  if (!registered_) return;
  Registry& registry = dynamicVariables();
  registry.byName_.erase(name_);
  std::erase(registry.order_, this);
}

template <typename T>
std::string DynamicVariable<T>::ToString() const {
  return ValueText(value);
}

template <typename T>
void DynamicVariable<T>::Update(const std::string& name, const T& newValue) {
  DynamicVariable* variable = dynamicVariables().Find(name);
  if (!variable) {
    plk::Log::Warning("No dynamic variable named " + name +
                      ". Please click the \"Setup\" button in settings to update your dynamic variables.");
    return;
  }
  variable->value = newValue;
  plk::Prefs::SetString(SaveKey(name), variable->ToString());  // flushed by the launch sequence
}

// A stored text that does not parse is skipped with a warning, so one damaged value cannot stop
// the remaining variables (and the launch after them) from being restored.
template <typename T>
void DynamicVariable<T>::RestoreAll(const ParseMethod& parse) {
  for (DynamicVariable* variable : dynamicVariables().InOrder()) {
    std::string key = SaveKey(variable->name_);
    if (!plk::Prefs::HasKey(key)) continue;
    if (!plk::Prefs::HoldsString(key)) {  // values are stored as texts; another type is not ours
      plk::Log::Warning("Stored value of " + key + " is not a text; keeping " + variable->ToString() + ".");
      continue;
    }
    std::string stored = plk::Prefs::GetString(key);
    std::optional<T> parsed = parse(stored);
    if (!parsed) {
      plk::Log::Warning("Stored value \"" + stored + "\" of " + key + " could not be read; keeping " +
                        variable->ToString() + ".");
      continue;
    }
    variable->value = std::move(*parsed);
  }
}

std::string ValueText(bool v) {
  return v ? "True" : "False";
}
std::string ValueText(int64_t v) {
  return std::to_string(v);
}
std::string ValueText(const std::string& v) {
  return v;
}

// Up to 15 significant digits, exponent as "E+20" / "E-05", always "." as the separator.
std::string ValueText(double v) {
  // NaN and the infinities get names here, but ParseDouble accepts finite numbers only, so such a
  // stored text would be refused on restoring.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  std::string text = plk::NumberText::General(v, 15);
  size_t e = text.find('e');
  if (e == std::string::npos) return text;
  std::string mantissa = text.substr(0, e);
  std::string exponent = text.substr(e + 1);  // sign and at least two digits
  return mantissa + "E" + exponent;
}

std::optional<bool> ParseBool(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::optional<int64_t> ParseLong(const std::string& text) {
  std::string_view digits = WithoutPlus(text);
  if (digits.empty()) return std::nullopt;
  int64_t v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  // The whole text must be consumed: "12.5" stops at the point and is rejected, and so is
  // 9223372036854775808, one above the largest int64_t.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return v;
}

std::optional<double> ParseDouble(const std::string& text) {
  std::string_view digits = WithoutPlus(text);
  if (digits.empty()) return std::nullopt;
  double v = 0;
  auto [end, ec] = plk::NumberText::Parse(digits.data(), digits.data() + digits.size(), v);
  if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::optional<std::string> ParseString(const std::string& text) {
  return text;
}

NumberKind ClassifyNumberText(const std::string& text) {
  size_t i = 0, n = text.size();
  auto digitsFrom = [&](size_t& at) {
    size_t start = at;
    while (at < n && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
    return at - start;
  };
  if (i < n && text[i] == '-') ++i;
  size_t start = i;
  // A zero may lead only when it stands alone, so "0" and "-0.5" pass while "007" does not. The
  // digit count is tested first, which keeps text[start] inside the text.
  if (digitsFrom(i) == 0 || (text[start] == '0' && i - start > 1)) return NumberKind::NotANumber;
  bool decimal = false;
  if (i < n && text[i] == '.') {
    ++i;
    if (digitsFrom(i) == 0) return NumberKind::NotANumber;
    decimal = true;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    if (digitsFrom(i) == 0) return NumberKind::NotANumber;
    decimal = true;
  }
  if (i != n) return NumberKind::NotANumber;
  return decimal ? NumberKind::Decimal : NumberKind::Whole;
}

bool UpdateFromNumberText(const std::string& name, const std::string& text) {
  NumberKind kind = ClassifyNumberText(text);
  if (kind == NumberKind::NotANumber) return false;
  if (kind == NumberKind::Whole) {
    // 9223372036854775808 is Whole but too large for ParseLong, so it falls through to the double
    // registry below. True means that the text was a usable number, even where Update found no
    // variable of that name.
    if (std::optional<int64_t> whole = ParseLong(text)) {
      DynamicVariable<int64_t>::Update(name, *whole);
      return true;
    }
  }
  std::optional<double> decimal = ParseDouble(text);
  if (!decimal) return false;  // beyond the range of a double
  DynamicVariable<double>::Update(name, *decimal);
  return true;
}

// The header declares these instantiations extern, so a further value type needs a line in both
// places.
template class DynamicVariable<bool>;
template class DynamicVariable<int64_t>;
template class DynamicVariable<double>;
template class DynamicVariable<std::string>;

}  // namespace NBSDK
