// A page starts no programs: every command "could not start", as the interface allows.
#include "platform/ChildProcess.h"

namespace plk {

std::string ChildProcess::SelfPath() { return {}; }

std::vector<int> ChildProcess::RunAll(const std::vector<std::vector<std::string>>& commands, int,
                                      const std::function<void(size_t index, int status)>& done) {
  std::vector<int> status(commands.size(), -1);
  for (size_t i = 0; i < commands.size(); ++i)
    if (done) done(i, -1);
  return status;
}

}  // namespace plk
