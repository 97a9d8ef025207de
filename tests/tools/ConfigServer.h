#pragma once
#include <string>
#include <vector>

#include "platform/Json.h"

namespace plk::test {

// tools/config_server.py for one test: started on 127.0.0.1 with its own certificate authority
// in a fresh temporary folder, stopped (and the folder removed) on destruction.
class ConfigServer {
 public:
  ConfigServer();
  ~ConfigServer();
  ConfigServer(const ConfigServer&) = delete;
  ConfigServer& operator=(const ConfigServer&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& pathAndQuery) const { return "https://" + host() + pathAndQuery; }
  const std::string& folder() const { return folder_; }
  std::string caBundle() const { return folder_ + "/ca.pem"; }
  std::string strangerCaBundle() const { return folder_ + "/stranger-ca.pem"; }

  // What to answer, in the script's plan format; takes effect with the next request.
  void SetPlan(const std::string& planJson);
  // Every request received so far: {"path", "query", "params": [[name, value], ...]}.
  std::vector<Json> Requests() const;
  std::vector<std::string> RequestPaths() const;

 private:
  std::string folder_;
  int pid_ = -1;
  int port_ = 0;
};

}  // namespace plk::test
