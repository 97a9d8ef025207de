/*
 * Starts programs directly and waits for them in batches. RunAll keeps up to the allowed number
 * running, and each exit frees a slot for the next command.
 */
#include "platform/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <map>

extern char** environ;

namespace plk {

std::string ChildProcess::SelfPath() {
  char buf[PATH_MAX];
  // readlink adds no terminator, so the string is built from the returned length.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

namespace {
pid_t Spawn(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  // The pointers borrow from command, which must outlive the spawn call.
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // The children's own output would interleave unreadably; they write what matters to files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}
}  // namespace

std::vector<int> ChildProcess::RunAll(const std::vector<std::vector<std::string>>& commands, int parallel,
                                      const std::function<void(size_t, int)>& done) {
  std::vector<int> status(commands.size(), -1);
  std::map<pid_t, size_t> running;
  size_t next = 0;
  // With a limit of 0 nothing would start and the loop below would never end.
  if (parallel < 1) parallel = 1;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && static_cast<int>(running.size()) < parallel) {
      pid_t pid = Spawn(commands[next]);
      if (pid > 0) {
        running[pid] = next;
      } else if (done) {
        // The status is already -1 from the initial fill; only the listener needs telling.
        done(next, -1);
      }
      ++next;
    }
    if (running.empty()) continue;
    int ws = 0;
    pid_t pid = waitpid(-1, &ws, 0);
    if (pid < 0) break;
    auto it = running.find(pid);
    // waitpid(-1) can return a child started elsewhere in the process; it is skipped.
    if (it == running.end()) continue;
    size_t index = it->second;
    running.erase(it);
    // An exit code of 3 is stored as 3; death by signal becomes -1.
    status[index] = WIFEXITED(ws) ? WEXITSTATUS(ws) : -1;
    if (done) done(index, status[index]);
  }
  return status;
}

}  // namespace plk
