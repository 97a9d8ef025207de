#pragma once
#include <functional>
#include <string>
#include <vector>

namespace plk {

// Runs other programs directly (no shell), for the tools that fan work out over processes.
class ChildProcess {
 public:
  // The path of the running executable, for starting copies of it.
  static std::string SelfPath();
  // Runs every command line (argv[0] is the program) with at most `parallel` running at once;
  // returns each one's exit status in order (-1 when it could not start or was killed).
  // `done` hears each index as it finishes.
  static std::vector<int> RunAll(const std::vector<std::vector<std::string>>& commands, int parallel,
                                 const std::function<void(size_t index, int status)>& done = {});
};

}  // namespace plk
