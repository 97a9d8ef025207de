/*
 * Runs a Python script as a child process, learns its port from the first line it prints, and from
 * then on talks to it through files in a temporary folder: the plan goes in, the request log comes
 * out. The constructor reports no error; if the folder, the pipe or the child cannot be made,
 * port_ stays 0 and running() is false.
 */
#include "tests/tools/ConfigServer.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/FileIO.h"

namespace plk::test {
namespace {
constexpr int kStartupTimeoutMs = 30000;
constexpr const char* kServerLifetimeSeconds = "120";  // it exits by itself if a test dies
}  // namespace

ConfigServer::ConfigServer() {
  char pattern[] = "/tmp/plinkra-config-XXXXXX";
  if (!mkdtemp(pattern)) return;
  folder_ = pattern;
  int out[2];
  if (pipe(out) != 0) return;
  std::string script = std::string(PLINKRA_SOURCE_DIR) + "/tools/config_server.py";
  std::string fixtures = std::string(PLINKRA_SOURCE_DIR) + "/tests/remoteconfig/fixtures";
  // posix_spawn, not fork: the process may already run the HTTP worker thread.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = {"python3",    script,   "--dir",     folder_,
                                   "--fixtures", fixtures, "--timeout", kServerLifetimeSeconds};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn call
  // returns.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), environ) == 0) pid_ = pid;
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds this write end, a child that dies early gives no end of file, and the
  // loop below would wait out its full timeout.
  close(out[1]);
  std::string line;
  pollfd p{out[0], POLLIN, 0};
  while (line.find('\n') == std::string::npos && poll(&p, 1, kStartupTimeoutMs) > 0) {
    char buffer[64];
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<size_t>(n));
  }
  close(out[0]);
  // "PORT 8443" gives 8443, as the number starts after five characters; any other line leaves
  // port_ at 0.
  if (line.rfind("PORT ", 0) == 0) port_ = std::atoi(line.c_str() + 5);
}

ConfigServer::~ConfigServer() {
  // pid_ is -1 when nothing was started, and kill() with -1 would signal every process it may
  // reach.
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (!folder_.empty()) {
    // The overload with an error code does not throw on a failed removal, which would end the
    // program in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
}

void ConfigServer::SetPlan(const std::string& planJson) {
  FileIO::WriteAtomic(folder_ + "/plan.json", planJson);
}

std::vector<Json> ConfigServer::Requests() const {
  std::vector<Json> out;
  // With no log file yet the list is empty, and lines that do not parse are skipped.
  std::istringstream lines(FileIO::ReadText(folder_ + "/requests.jsonl").value_or(""));
  for (std::string line; std::getline(lines, line);)
    if (auto j = Json::Parse(line)) out.push_back(*j);
  return out;
}

std::vector<std::string> ConfigServer::RequestPaths() const {
  std::vector<std::string> out;
  for (const Json& r : Requests()) out.push_back(r.Find("path")->asString());
  return out;
}

}  // namespace plk::test
