/*
 * Walks the members of an answer's result object and hands their values to the DynamicVariable
 * registry that matches the JSON type, under the upper-cased member name. Apply throws ApplyError
 * to end the walk; the public method catches it, logs it and still returns the identifier gathered
 * so far.
 */
#include "remoteconfig/JSONUtils.h"

#include <cstdint>
#include <stdexcept>

#include "platform/Json.h"
#include "platform/Log.h"
#include "remoteconfig/Constants.h"
#include "remoteconfig/DynamicVariable.h"

namespace NBSDK {
namespace {

constexpr size_t kLoggedBodyMax = 1000;  // characters of an answer (or a reason) quoted in a log line

// A failure that stops the processing, with where it happened.
struct ApplyError : std::runtime_error {
  ApplyError(const std::string& what, std::string where)
      : std::runtime_error(what), where(std::move(where)) {}
  std::string where;
};

std::string ForLog(const std::string& body) {
  if (body.size() <= kLoggedBodyMax) return body;
  return body.substr(0, kLoggedBodyMax) + "... (" + std::to_string(body.size()) + " characters)";
}

// Changes ASCII letters only, whatever the locale, so new_ball_cost becomes NEW_BALL_COST.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

const char* TypeName(plk::Json::Type type) {
  switch (type) {
    case plk::Json::Type::Array:
      return "Array";
    case plk::Json::Type::Object:
      return "Object";
    default:
      return "Unknown";
  }
}

void Apply(const std::string& name, const plk::Json& value, std::string& id) {
  // Compared as received, before upper-casing, and kept out of the registries.
  if (name == Constants::S_ID) {
    if (!value.isString()) throw ApplyError("\"s_id\" is not a string", "res.s_id");
    id = value.asString();
    return;
  }
  std::string key = Upper(name);
  switch (value.type()) {
    // A quoted number is a text: "12" reaches the string registry only.
    case plk::Json::Type::String:
      DynamicVariable<std::string>::Update(key, value.asString());
      break;
    case plk::Json::Type::Bool:
      DynamicVariable<bool>::Update(key, value.asBool());
      break;
    // 5 goes to the integer registry and 5.0 to the double one. An unreadable number stops the
    // walk, whereas a name without a variable draws just a warning inside Update.
    case plk::Json::Type::Int:
    case plk::Json::Type::Float:
      // The registry follows how the number is written: one rule with the stored values' parsers.
      if (!UpdateFromNumberText(key, value.ScalarText()))
        throw ApplyError("unreadable number", "res." + name);
      break;
    case plk::Json::Type::Null:
      throw ApplyError("the value of \"" + name + "\" is null", "res." + name);
    // An array or object is skipped with a warning and the walk goes on, unlike null, which ends
    // it.
    default:
      plk::Log::Warning(std::string("Cannot recognize standard type ") + TypeName(value.type()) +
                        " : please get in touch with your publishing manager.");
  }
}

}  // namespace

std::string JSONUtils::ExtractIDAndUpdateDynamicVariables(const std::string& json) {
  // Passed to Apply by reference: if s_id precedes a failing member it is still returned, and if
  // it follows one, "000" is.
  std::string id = "000";
  try {
    std::string parseError;
    std::optional<plk::Json> root = plk::Json::Parse(json, &parseError);
    if (!root) throw ApplyError(parseError, "reading the body");
    if (!root->isObject()) throw ApplyError("the body is not a JSON object", "the body");
    const plk::Json* result = root->Find(Constants::RESULT_FIELD);
    if (!result) {
      plk::Log::Error("Result field \"res\" could not be found in the JSON string. JSON string given : " +
                      ForLog(json));
      return "000";
    }
    if (!result->isObject()) throw ApplyError("\"res\" is not a JSON object", "res");
    for (const auto& [name, value] : result->members()) Apply(name, value, id);
  } catch (const ApplyError& e) {
    // This handler has to stand before the std::exception one, which would also match and lose the
    // place.
    plk::Log::Error("There was an error trying to parse json \"" + ForLog(json) + "\". Error was " +
                    ForLog(e.what()) + " (at " + e.where + ")");
  } catch (const std::exception& e) {
    plk::Log::Error("There was an error trying to parse json \"" + ForLog(json) + "\". Error was " +
                    ForLog(e.what()) + " (at res)");
  }
  return id;
}

}  // namespace NBSDK
