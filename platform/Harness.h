#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Math.h"

namespace plk {

// The headless harness: runs a scenario script against the frame loop. Positions in scripts are
// in the 1080 x 1920 reference space, origin top-left. The language is documented in
// docs/scenarios.md and is relied on outside this repository: extend it, never change it.
class Harness {
 public:
  enum class PointerPhase { Down, Move, Up };
  using CommandHandler = std::function<bool(const std::vector<std::string>& args, std::string* error)>;

  // Loads a script; false with a message naming the line when it does not parse.
  static bool Load(const std::string& path, std::string* error);
  static bool LoadText(const std::string& text, const std::string& name, std::string* error);
  // Runs commands until the script waits; call once before each frame.
  static void Advance();
  static bool finished();
  static bool failed();
  static const std::string& failure();

  // Extension points for subsystems.
  static void RegisterCommand(const std::string& verb, CommandHandler handler);
  static void AddDumpSection(const std::string& name, std::function<Json()> build);
  static void SetPointerSink(std::function<void(PointerPhase, Vec2 referencePos)> sink);
  // Finds the shown button carrying a command; returns its centre in the reference space.
  // A shown button found by its command: where to press it, and how many seconds until a press
  // there counts as a click (a button just shown takes none yet).
  struct FoundButton {
    Vec2 at;
    double armsIn = 0;
  };
  static void SetButtonFinder(std::function<std::optional<FoundButton>(const std::string& command, int index)> f);

  static Json Dump();
  // Compares a dumped value with a script value; `op` is one of == != < <= > >= contains.
  static bool Compare(const Json* actual, const std::string& op, const std::string& expected, std::string* why);
  static void Reset();
};

}  // namespace plk
