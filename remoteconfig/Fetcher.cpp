#include "remoteconfig/Fetcher.h"

#include <algorithm>
#include <memory>

#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/WaitClock.h"
#include "remoteconfig/Constants.h"

namespace NBSDK {
namespace {

constexpr double kWaitGraceSeconds = 1;  // beyond the transfer's own time-out, for its clean-up

struct WaitRules {
  std::function<void()> pump;
  double attemptTimeout = Constants::ATTEMPT_TIMEOUT_SECONDS;
  std::optional<double> deadline;  // on the wait clock
};

WaitRules& Rules() {
  static WaitRules rules;
  return rules;
}

double SecondsLeft() {
  if (!Rules().deadline) return Rules().attemptTimeout + kWaitGraceSeconds;
  double left = *Rules().deadline - plk::WaitClock::Now();
  return std::min(left, Rules().attemptTimeout + kWaitGraceSeconds);
}

plk::Http::RequestId StartAttempt(const std::string& url, plk::Http::Callback done = nullptr) {
  plk::Http::Options options = plk::Http::GetOptions();
  options.attemptTimeoutSeconds = Rules().attemptTimeout;
  // Connecting is part of the attempt, so its limit may not exceed the attempt's own.
  options.connectTimeoutSeconds = std::min(options.connectTimeoutSeconds, Rules().attemptTimeout);
  return plk::Http::Get(url, std::move(done), options);
}

// The Response of a finished attempt, or nothing for a network error (try again).
std::optional<Fetcher::Response> Outcome(const plk::HttpResult& r) {
  // Only a network error is retried. An HTTP error means the server did answer, so it is delivered
  // at once with its status.
  if (r.networkError) return std::nullopt;
  if (r.httpError) return Fetcher::Response(static_cast<int>(r.status), r.error + " (" + r.body + ")");
  return Fetcher::Response(r.body);
}

Fetcher::Response NetworkError() {
  return Fetcher::Response(0, "NETWORK_ERROR");
}

// Releases the request on every way out of the scope, including an exception thrown by the
// deliverer.
struct Disposer {
  plk::Http::RequestId id;
  ~Disposer() { plk::Http::Dispose(id); }
};

// One asynchronous fetch: each attempt starts from the previous one's callback.
struct AsyncFetch : std::enable_shared_from_this<AsyncFetch> {
  std::string url;
  Fetcher::HTTPResponseDeliverer deliverer;
  int attempt = 0;
  plk::Http::RequestId request = 0;
  bool finished = false;

  void Next() {
    if (attempt++ >= Constants::TRIES_BEFORE_ABORTING) return Finish(NetworkError());
    if (Rules().deadline && SecondsLeft() <= 0) return Finish(NetworkError());  // the launch's cap
    auto self = shared_from_this();
    request = StartAttempt(url, [self](const plk::HttpResult& r) {
      Disposer done{self->request};
      if (auto response = Outcome(r)) return self->Finish(*response);
      self->Next();
    });
  }
  // The launch's cap passed with an attempt in flight: it is stopped, as a blocking wait stops it.
  void CutOffAtDeadline() {
    if (finished || !Rules().deadline || plk::WaitClock::Now() < *Rules().deadline) return;
    plk::Http::Dispose(request);
    Finish(NetworkError());
  }
  void Finish(const Fetcher::Response& response) {
    finished = true;
    if (deliverer) deliverer(response);
  }
};

}  // namespace

Fetcher* Fetcher::instance = nullptr;
plk::GameObject* Fetcher::systemObject_ = nullptr;

void Fetcher::BlockingFetch(const std::string& url, const HTTPResponseDeliverer& deliverer) {
  plk::Log::Message("URL FETCH : " + url);
  SpawnInstanceIfNeeded();
  for (int attempt = 0; attempt < Constants::TRIES_BEFORE_ABORTING; ++attempt) {
    // Leaving the loop here still delivers the network error below, so the caller gets an answer
    // even when no attempt was started.
    if (SecondsLeft() <= 0) break;
    Disposer request{StartAttempt(url)};
    plk::HttpResult result = plk::Http::Wait(request.id, SecondsLeft(), Rules().pump);
    if (auto response = Outcome(result)) {
      deliverer(*response);
      return;
    }
  }
  deliverer(NetworkError());
}

void Fetcher::Fetch(const std::string& url, HTTPResponseDeliverer deliverer) {
  SpawnInstanceIfNeeded();
  auto fetch = std::make_shared<AsyncFetch>();
  fetch->url = url;
  fetch->deliverer = std::move(deliverer);
  fetch->Next();
  // Without a running scene the owner of the frame loop polls Http itself.
  if (plk::Scene* scene = plk::Scene::Current())
    scene->StartSequence(instance).WaitUntil([fetch] {
      plk::Http::Poll();
      fetch->CutOffAtDeadline();
      return fetch->finished;
    });
}

void Fetcher::SpawnInstanceIfNeeded() {
  if (instance) return;
  // Kept outside every scene, so no scene load or unload can destroy it.
  systemObject_ = new plk::GameObject("NBSDK SYSTEM OBJECT Fetcher");
  instance = systemObject_->AddComponent<Fetcher>();
}

void Fetcher::SetWaitPump(std::function<void()> pump) {
  Rules().pump = std::move(pump);
}
void Fetcher::SetAttemptTimeout(double seconds) {
  Rules().attemptTimeout = seconds;
}
void Fetcher::SetDeadline(std::optional<double> deadline) {
  Rules().deadline = deadline;
}

void Fetcher::Reset() {
  Rules() = WaitRules();
  instance = nullptr;
  delete systemObject_;
  systemObject_ = nullptr;
}

}  // namespace NBSDK
