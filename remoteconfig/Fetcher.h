#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace NBSDK {

// Web requests to the configuration service: up to three attempts while the network fails, then
// one Response to the deliverer.
class Fetcher : public plk::Component {
 public:
  // errorCode -1: success, message is the body; 0: network failure after every attempt
  // ("NETWORK_ERROR"); otherwise the HTTP status, message "{error text} ({body})".
  struct Response {
    explicit Response(std::string message) : errorCode(-1), message(std::move(message)) {}
    Response(int errorCode, std::string message) : errorCode(errorCode), message(std::move(message)) {}
    const int errorCode;
    const std::string message;
  };
  using HTTPResponseDeliverer = std::function<void(const Response&)>;

  // The hidden system object's fetcher; lives until the process ends, outside every scene.
  static Fetcher* instance;

  // Holds the calling (main) thread until delivered, running the wait pump about once a frame.
  // An exception from the deliverer propagates after the request is disposed.
  static void BlockingFetch(const std::string& url, const HTTPResponseDeliverer& deliverer);
  // The same attempts without blocking; the result arrives from the frame loop's polling.
  static void Fetch(const std::string& url, HTTPResponseDeliverer deliverer);
  static void SpawnInstanceIfNeeded();

  // The launch's bounds: the window's pump during a blocking wait, the time-out of one attempt,
  // and a deadline after which no attempt starts and a running one is cut off.
  static void SetWaitPump(std::function<void()> pump);
  static void SetAttemptTimeout(double seconds);
  static void SetDeadline(std::optional<double> deadline);  // plk::WaitClock seconds
  static void Reset();  // no instance, no pump or deadline, default time-out; for tests

 private:
  static plk::GameObject* systemObject_;  // never destroyed but by Reset
};

}  // namespace NBSDK
