/*
 * Carries out GET requests on a background curl thread and hands the results back on the thread
 * that polls. Get records a Request in the shared State and queues a Transfer for the Worker, or
 * queues the simulator's answer instead. The worker's loop runs the transfers and collects
 * finished results under its mutex; Poll takes them and passes each through Deliver, which stores
 * the result and runs the callback. Poll also ends overdue attempts, and Wait is a loop around
 * Poll. The State is used without a lock, so the public functions belong on one thread; only the
 * Worker's queues are shared.
 */
#include "platform/Http.h"

#include "platform/App.h"
#include "platform/WaitClock.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include "platform/web/FetchWorker.h"
#else
#include <curl/curl.h>

namespace plk {
namespace {

constexpr long kMaxRedirects = 5;
constexpr int kWorkerPollMs = 500;          // idle wait of the worker; new requests wake it at once
constexpr double kPumpInterval = 1.0 / 60;  // Wait runs the pump about once a frame

// One transfer, owned by the worker thread while it runs.
struct Transfer {
  Http::RequestId id = 0;
  std::string url;
  Http::Options options;
  CURL* easy = nullptr;
  std::string body;
  std::string statusLine;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

// Returning a count other than the one offered makes curl fail the transfer, which is how an
// oversized answer stops early. The limit is inclusive: with 4194304 bytes allowed, a body of
// exactly that size passes and one more byte aborts.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > t->options.maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

// Curl passes one complete header line per call, without a terminating zero, so the length has to
// come from the arguments. Trailing blanks go too, because an HTTP/2 status line has no reason
// phrase and may end in a space.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string line(data, size * count);
  if (line.rfind("HTTP/", 0) == 0) {  // a new status line: after a redirect the last one counts
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
      line.pop_back();
    t->statusLine = line;
  }
  return size * count;
}

// Needs the easy handle still alive for the status code, so it has to run before Drop. It moves
// the body out of the transfer.
HttpResult Finish(Transfer& t, CURLcode code) {
  HttpResult r;
  r.done = true;
  if (code != CURLE_OK) {
    r.networkError = true;
    // Checked first because curl itself would report only a write error for the abort made in
    // OnBody.
    if (t.tooLarge)
      r.error = "Answer longer than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    else
      r.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
    return r;
  }
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
  r.body = std::move(t.body);
  if (r.status >= 400) {
    r.httpError = true;
    r.error = t.statusLine.empty() ? "HTTP " + std::to_string(r.status) : t.statusLine;
  }
  return r;
}

// Curl keeps raw pointers to the transfer and its error buffer, so the Transfer must not move or
// die before Drop. Holding it by unique_ptr keeps the address fixed while the pointer passes from
// the queue to the map.
void Configure(Transfer& t) {
  CURL* e = curl_easy_init();
  t.easy = e;
  curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!t.options.caBundle.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, t.options.caBundle.c_str());
  // Curl takes whole milliseconds: 2.5 seconds becomes 2500. Zero means no limit here, which
  // matches Get setting no deadline for it.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(t.options.attemptTimeoutSeconds * 1000));
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(t.options.connectTimeoutSeconds * 1000));
  // One connection per request: curl would silently resend on a reused connection that died.
  curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
  curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we run on a thread
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  // Lets Run get from a finished curl handle back to its Transfer.
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

// The transfer thread: a curl multi handle fed through a queue, results handed back under the lock.
class Worker {
 public:
  // The thread starts in the body, not in the initialiser list, because Run uses the mutex and
  // queues declared after thread_, and multi_ must exist by then.
  Worker() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    thread_ = std::thread([this] { Run(); });
  }
  // The join has to come before the multi handle is cleaned up, since Run still removes its
  // remaining transfers from that handle on the way out.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
  }

  void Start(std::unique_ptr<Transfer> t) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(t));
    }
    // Among the multi functions this is the one curl allows from another thread during a poll. A
    // wake-up sent while the worker is busy is kept and ends its next poll at once.
    curl_multi_wakeup(multi_);
  }
  void Cancel(Http::RequestId id) {
    {
      std::lock_guard lock(mutex_);
      cancels_.push_back(id);
    }
    curl_multi_wakeup(multi_);
  }
  std::vector<std::pair<Http::RequestId, HttpResult>> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }
  // Sleeps until a result is waiting or `seconds` pass; true if one waits.
  bool WaitForResult(double seconds) {
    std::unique_lock lock(mutex_);
    return finishedCv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return !finished_.empty(); });
  }

 private:
  // Only this thread touches the easy handles and the active map; other threads leave requests in
  // the two queues. The lock is held just for the swaps, so callers never wait on network work.
  void Run() {
    std::map<Http::RequestId, std::unique_ptr<Transfer>> active;
    for (;;) {
      std::deque<std::unique_ptr<Transfer>> incoming;
      std::vector<Http::RequestId> cancels;
      {
        std::lock_guard lock(mutex_);
        if (stop_) break;
        incoming.swap(incoming_);
        cancels.swap(cancels_);
      }
      for (auto& t : incoming) {
        Configure(*t);
        curl_multi_add_handle(multi_, t->easy);
        active[t->id] = std::move(t);
      }
      // Handled after the new transfers, so a Start and a Cancel picked up in the same round still
      // meet. An id that has already finished is no longer in the map and is skipped.
      for (Http::RequestId id : cancels) {
        auto it = active.find(id);
        if (it == active.end()) continue;
        Drop(*it->second);
        active.erase(it);
      }
      int running = 0;
      curl_multi_perform(multi_, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // The result and the id are copied out first: removing the handle invalidates msg, and the
        // erase destroys the transfer.
        HttpResult result = Finish(*t, msg->data.result);
        Http::RequestId id = t->id;
        Drop(*t);
        active.erase(id);
        {
          std::lock_guard lock(mutex_);
          finished_.emplace_back(id, std::move(result));
        }
        finishedCv_.notify_all();
      }
      curl_multi_poll(multi_, nullptr, 0, kWorkerPollMs, nullptr);
    }
    for (auto& [id, t] : active) Drop(*t);
  }
  // Curl requires a handle to leave the multi before it is cleaned up.
  void Drop(Transfer& t) {
    curl_multi_remove_handle(multi_, t.easy);
    curl_easy_cleanup(t.easy);
    t.easy = nullptr;
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable finishedCv_;
  bool stop_ = false;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::vector<Http::RequestId> cancels_;
  std::vector<std::pair<Http::RequestId, HttpResult>> finished_;
};

}  // namespace
}  // namespace plk
#endif

namespace plk {
namespace {

using Clock = std::chrono::steady_clock;

// Main-thread bookkeeping of the requests that were started and not yet disposed.
struct Request {
  HttpResult result;
  Http::Callback callback;
  double deadline = 0;  // on the wait clock; 0: none (a simulated answer)
  double timeoutSeconds = 0;
};

struct State {
  Http::Options options;
  Http::Simulator simulator;
  std::vector<std::pair<Http::RequestId, HttpResult>> simulated;  // answered at the next Poll
  std::unique_ptr<Worker> worker;
  std::unordered_map<Http::RequestId, Request> requests;
  Http::RequestId nextId = 1;
};

State& S() {
  static State state;
  return state;
}

// Created on first use, so runs answered only by a simulator need no thread. Code that must not
// start one tests the pointer in the State instead.
Worker& TheWorker() {
  if (!S().worker) S().worker = std::make_unique<Worker>();
  return *S().worker;
}

// The first result for an id wins. A cancelled transfer may still have finished on the worker, and
// its late result is dropped here. The callback is moved out of the request before it runs, so it
// cannot run twice.
void Deliver(Http::RequestId id, HttpResult result) {
  auto it = S().requests.find(id);
  if (it == S().requests.end() || it->second.result.done) return;  // disposed or timed out meanwhile
  it->second.result = std::move(result);
  Http::Callback cb = std::move(it->second.callback);
  HttpResult copy = it->second.result;  // the callback may dispose of the request
  if (cb) cb(copy);
}

HttpResult NetworkFailure(std::string error) {
  HttpResult r;
  r.done = true;
  r.networkError = true;
  r.error = std::move(error);
  return r;
}

// Ends the transfers whose attempt has run out; a callback may start requests, so ids first.
void ExpireOverdue() {
  const double now = WaitClock::Now();
  std::vector<std::pair<Http::RequestId, double>> overdue;
  for (const auto& [id, request] : S().requests)
    if (!request.result.done && request.deadline > 0 && now >= request.deadline)
      overdue.emplace_back(id, request.timeoutSeconds);
  // The map has no useful order; sorting by id delivers the time-outs in the order the requests
  // were started.
  std::sort(overdue.begin(), overdue.end());
  for (const auto& [id, seconds] : overdue) {
    S().worker->Cancel(id);
    Deliver(id, NetworkFailure("Operation timed out after " + std::to_string(std::lround(seconds * 1000)) +
                               " milliseconds"));
  }
}

}  // namespace

void Http::SetOptions(const Options& options) {
  S().options = options;
}
const Http::Options& Http::GetOptions() {
  return S().options;
}

Http::RequestId Http::Get(const std::string& url, Callback done) {
  return Get(url, std::move(done), S().options);
}

// Ids start at 1 and grow, so 0 is never handed out. A simulated answer is queued rather than
// delivered here, which keeps the callback from running before the caller has the id. A silent
// simulated request gets no deadline, so Poll never ends it; Wait or Dispose must.
Http::RequestId Http::Get(const std::string& url, Callback done, const Options& options) {
  RequestId id = S().nextId++;
  S().requests[id].callback = std::move(done);
  if (S().simulator) {
    // A simulated service answers without the network; no answer at all is silence.
    if (std::optional<HttpResult> r = S().simulator(url)) {
      r->done = true;
      S().simulated.emplace_back(id, std::move(*r));
    }
    return id;
  }
  // The transfer's own time-out is the backstop; the attempt ends on the wait clock.
  if (options.attemptTimeoutSeconds > 0) {
    S().requests[id].deadline = WaitClock::Now() + options.attemptTimeoutSeconds;
    S().requests[id].timeoutSeconds = options.attemptTimeoutSeconds;
  }
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->url = url;
  t->options = options;
  TheWorker().Start(std::move(t));
  return id;
}

void Http::Poll() {
  std::vector<std::pair<RequestId, HttpResult>> simulated;
  // Callbacks may call Get and add to the queue, so the loop runs over a swapped-out copy; answers
  // added meanwhile wait for the next Poll.
  simulated.swap(S().simulated);
  for (auto& [id, result] : simulated) Deliver(id, std::move(result));
  if (!S().worker) return;
  for (auto& [id, result] : S().worker->TakeFinished()) Deliver(id, std::move(result));
  // Runs after the finished results, so an answer already in when its deadline passes still
  // counts.
  ExpireOverdue();
}

HttpResult Http::Result(RequestId id) {
  auto it = S().requests.find(id);
  return it == S().requests.end() ? HttpResult{} : it->second.result;
}

// Erasing the entry is what silences the callback: a result still queued for this id finds no
// request in Deliver.
void Http::Dispose(RequestId id) {
  auto it = S().requests.find(id);
  if (it == S().requests.end()) return;
  if (!it->second.result.done && S().worker) S().worker->Cancel(id);
  S().requests.erase(it);
}

// Polls before looking at the time, so a finished answer is returned even with a limit of zero.
// Callbacks of other requests run in here too.
HttpResult Http::Wait(RequestId id, double maxSeconds, const std::function<void()>& pump) {
  assert(S().requests.count(id) && "Wait on a request that was never started or was disposed");
  const double deadline = WaitClock::Now() + std::max(0.0, maxSeconds);
  for (;;) {
    Poll();
    if (IsDone(id)) return Result(id);
    const double left = deadline - WaitClock::Now();
    if (left <= 0) break;
    // Never sleeps past the deadline: with 0.005 seconds left the step is 0.005, not a sixtieth.
    const double step = WaitClock::RealSeconds(std::min(left, kPumpInterval));
    if (S().simulator) {
      std::this_thread::sleep_for(std::chrono::duration<double>(step));
    } else {
      TheWorker().WaitForResult(step);
    }
    if (pump) pump();
    if (App::quitRequested()) break;  // a signal or a closed window: the launch gives up waiting
  }
  // Reached by the deadline and by a quit request alike, so both end with the same error.
  if (S().worker) S().worker->Cancel(id);
  Deliver(id, NetworkFailure("Timed out waiting for the answer"));
  return Result(id);
}

// With neither a queued simulated answer nor a worker it returns false at once, without sleeping.
bool Http::AwaitFinished(double realSeconds) {
  if (!S().simulated.empty()) return true;
  return S().worker && S().worker->WaitForResult(realSeconds);
}

// Answers queued by the previous simulator are discarded, so their requests stay not done.
void Http::SetSimulator(Simulator simulator) {
  S().simulator = std::move(simulator);
  S().simulated.clear();
}

// Works byte by byte, so a space becomes "%20" and a two-byte UTF-8 letter becomes two groups. The
// loop variable is unsigned because a negative char would give a negative index into the digits.
std::string Http::EncodeQueryValue(std::string_view value) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Resetting the worker joins its thread before the requests go. Pending callbacks are dropped
// without being called, and ids continue from where they were.
void Http::Shutdown() {
  S().worker.reset();
  S().requests.clear();
}

}  // namespace plk
