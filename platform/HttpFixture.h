#pragma once
#include <string>
#include <vector>

namespace plk {

// Scripted answers of web services for headless runs: a JSON file of answers by URL path,
// installed as the HTTP simulator. Requests are recorded for the harness dump (`http`).
//   {"answers": [{"path": "/nbappeverytime", "status": 200, "body": {"res": {...}}},
//                {"path": "/nbappfirsttime", "offline": true}, {"path": "/x", "silent": true}]}
// A body that is a string is sent as it stands (garbage tests); a path with several answers
// gives them in turn and repeats the last. A path with no answer is offline.
class HttpFixture {
 public:
  static bool Install(const std::string& path, std::string* error);
  static const std::vector<std::string>& Requests();
  static void Reset();
};

}  // namespace plk
