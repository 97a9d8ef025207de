#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace NBSDK {

// A named value with a built-in default that the configuration service may override. Each value
// type has its own registry; the variables themselves are owned by their declarer (DVR) and a
// registry only refers to them.
template <typename T>
class DynamicVariable {
 public:
  static constexpr const char* SAVE_KEY_FORMAT = "DV_{0}";
  // Turns a stored text back into a value; nullopt rejects it.
  using ParseMethod = std::function<std::optional<T>(const std::string&)>;

  // Registration order, which is also the order of RestoreAll.
  class Registry {
   public:
    DynamicVariable* Find(const std::string& name) const;
    const std::vector<DynamicVariable*>& InOrder() const { return order_; }
    size_t size() const { return order_.size(); }

   private:
    friend class DynamicVariable;
    std::vector<DynamicVariable*> order_;
    std::unordered_map<std::string, DynamicVariable*> byName_;
  };

  DynamicVariable(std::string name, T defaultValue);
  ~DynamicVariable();  // a variable that dies early (tests) leaves its registry
  DynamicVariable(const DynamicVariable&) = delete;
  DynamicVariable& operator=(const DynamicVariable&) = delete;

  operator T() const { return value; }
  const std::string& Name() const { return name_; }
  const T& Default() const { return default_; }
  std::string ToString() const;

  static Registry& dynamicVariables();
  static void Update(const std::string& name, const T& newValue);
  static void RestoreAll(const ParseMethod& parse);
  static std::string SaveKey(const std::string& name) { return "DV_" + name; }

  T value;

 private:
  std::string name_;
  T default_;
  bool registered_ = false;
};

// Value texts: the inverse pairs of ToString used when restoring persisted values.
std::string ValueText(bool v);
std::string ValueText(int64_t v);
std::string ValueText(double v);
std::string ValueText(const std::string& v);
std::optional<bool> ParseBool(const std::string& text);      // "True"/"False", any case
std::optional<int64_t> ParseLong(const std::string& text);   // whole decimal text only; no exponent
std::optional<double> ParseDouble(const std::string& text);  // finite decimal text, "." separator
std::optional<std::string> ParseString(const std::string& text);

// How a number written in a configuration answer is typed: digits with an optional sign are
// whole numbers; anything with a decimal point or an exponent (1e3) is a decimal number, so it
// can only reach a decimal variable.
enum class NumberKind { Whole, Decimal, NotANumber };
NumberKind ClassifyNumberText(const std::string& text);

// Updates `name` from a number as the answer wrote it: a whole number goes to the integer
// registry, a decimal one (or a whole number too big for 64 bits) to the double registry, where
// an integer variable's name is unknown and draws the usual warning. False for a non-number.
bool UpdateFromNumberText(const std::string& name, const std::string& text);

extern template class DynamicVariable<bool>;
extern template class DynamicVariable<int64_t>;
extern template class DynamicVariable<double>;
extern template class DynamicVariable<std::string>;

}  // namespace NBSDK
