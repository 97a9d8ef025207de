#pragma once
// The browser's form of Http.cpp's transfer worker, included by Http.cpp alone: the page's
// fetch (through emscripten_fetch) in place of curl on a thread. A page has no threads without
// cross-origin isolation and never blocks; the browser runs each transfer and calls back on the
// main thread between frames, and the results wait there for the next Poll, as on the desktop.
// A service on another origin must answer with CORS headers (docs/web.md).
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace plk {
namespace {

constexpr double kPumpInterval = 1.0 / 60;

struct Transfer {
  Http::RequestId id = 0;
  std::string url;
  Http::Options options;
  emscripten_fetch_t* fetch = nullptr;
};

class Worker;
Worker* theWorker = nullptr;  // the callbacks find the worker through it

class Worker {
 public:
  Worker() { theWorker = this; }
  ~Worker() {
    for (auto& [id, t] : active_)
      if (t->fetch) emscripten_fetch_close(t->fetch);  // aborts a transfer in flight, no callback
    theWorker = nullptr;
  }

  void Start(std::unique_ptr<Transfer> t) {
    // As on the desktop, only https is spoken.
    if (t->url.rfind("https://", 0) != 0) {
      HttpResult r;
      r.done = true;
      r.networkError = true;
      r.error = "Protocol not supported or disabled";
      finished_.emplace_back(t->id, std::move(r));
      return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t->options.attemptTimeoutSeconds * 1000);
    attr.onsuccess = OnDone;
    attr.onerror = OnDone;
    attr.userData = reinterpret_cast<void*>(static_cast<uintptr_t>(t->id));
    Transfer* raw = t.get();
    active_[t->id] = std::move(t);
    raw->fetch = emscripten_fetch(&attr, raw->url.c_str());
  }
  void Cancel(Http::RequestId id) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    if (it->second->fetch) emscripten_fetch_close(it->second->fetch);
    active_.erase(it);
  }
  std::vector<std::pair<Http::RequestId, HttpResult>> TakeFinished() { return std::exchange(finished_, {}); }
  // A page cannot sleep, and no answer arrives while it holds the thread: Http::Wait has no use
  // in a page (the launch there runs through Config's non-blocking form).
  bool WaitForResult(double) { return !finished_.empty(); }

 private:
  static void OnDone(emscripten_fetch_t* fetch) {
    const auto id = static_cast<Http::RequestId>(reinterpret_cast<uintptr_t>(fetch->userData));
    if (theWorker) theWorker->Finish(id, fetch);
    emscripten_fetch_close(fetch);
  }
  void Finish(Http::RequestId id, emscripten_fetch_t* fetch) {
    auto it = active_.find(id);
    if (it == active_.end()) return;
    const Transfer& t = *it->second;
    HttpResult r;
    r.done = true;
    if (fetch->status == 0) {
      // No answer: refused, unreachable, blocked by CORS, or the attempt's time-out.
      r.networkError = true;
      r.error = fetch->readyState == 4 && fetch->statusText[0] ? fetch->statusText : "No answer from " + t.url;
    } else if (fetch->numBytes > t.options.maxBodyBytes) {
      r.networkError = true;
      r.error = "Answer longer than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    } else {
      r.status = fetch->status;
      r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
      if (r.status >= 400) {
        r.httpError = true;
        r.error = "HTTP/1.1 " + std::to_string(r.status) + (fetch->statusText[0] ? " " : "") + fetch->statusText;
      }
    }
    active_.erase(it);
    finished_.emplace_back(id, std::move(r));
  }

  std::map<Http::RequestId, std::unique_ptr<Transfer>> active_;
  std::vector<std::pair<Http::RequestId, HttpResult>> finished_;
};

}  // namespace
}  // namespace plk
