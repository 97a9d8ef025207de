#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace plk {

// The outcome of one GET. Exactly one of the three cases holds once `done` is set: a network
// error (no answer: refused, unreachable, certificate rejected, timed out, cancelled), an HTTP
// error (an answer with status 400 or above), or success.
struct HttpResult {
  bool done = false;
  bool networkError = false;
  bool httpError = false;
  long status = 0;    // 0 without an answer
  std::string body;   // the answer's body, also for HTTP errors
  std::string error;  // why it failed: the transfer's reason, or the status line ("HTTP/1.1 404 Not Found")
};

// HTTPS GET requests, verified against the system's certificate authorities (or the bundle set
// in the options). Transfers run on one worker thread; results are handed over on the thread
// that calls Poll or Wait (the main thread), never from the worker.
class Http {
 public:
  using RequestId = uint64_t;
  using Callback = std::function<void(const HttpResult&)>;

  struct Options {
    std::string caBundle;               // PEM file of trusted authorities; empty: the system's
    double attemptTimeoutSeconds = 10;  // whole transfer, connect included
    double connectTimeoutSeconds = 5;
    size_t maxBodyBytes = 4 << 20;  // a longer answer is dropped as a network error
  };
  static void SetOptions(const Options& options);  // applies to requests started afterwards
  static const Options& GetOptions();

  // Starts a GET of an https:// URL. `done` runs in a later Poll or Wait, once.
  static RequestId Get(const std::string& url, Callback done = nullptr);
  static RequestId Get(const std::string& url, Callback done, const Options& options);
  // Delivers every finished result (its callback runs here). Call once a frame.
  static void Poll();
  // The result as last delivered by Poll; `done` stays false until then. Unknown ids read as
  // not done.
  static HttpResult Result(RequestId id);
  static bool IsDone(RequestId id) { return Result(id).done; }
  // Forgets a delivered request, or stops one in flight without calling its callback. Results
  // stay until disposed.
  static void Dispose(RequestId id);

  // Polls until `id` is delivered or `maxSeconds` of real time pass, calling `pump` (the
  // window's event and splash step) between polls, about once a frame. On the deadline the
  // request is stopped and a network error "Timed out waiting for the answer" is delivered.
  static HttpResult Wait(RequestId id, double maxSeconds, const std::function<void()>& pump);

  // Answers requests without the network, for the headless harness: the result for a URL, or
  // nothing for a service that never answers. An empty function restores the network.
  using Simulator = std::function<std::optional<HttpResult>(const std::string& url)>;
  static void SetSimulator(Simulator simulator);

  // Percent-encodes everything but letters, digits and "-._~", so a value cannot end its query
  // pair or start another.
  static std::string EncodeQueryValue(std::string_view value);

  // Blocks until a finished transfer waits for the next Poll, or `realSeconds` pass; true if one
  // waits. Nothing is delivered. Tests, to catch the moment an answer is in but not yet handed over.
  static bool AwaitFinished(double realSeconds);

  // Stops every transfer and the worker; the next Get starts it again. Tests and exit.
  static void Shutdown();
};

}  // namespace plk
