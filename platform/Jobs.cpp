#include "platform/Jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace plk {
namespace {

thread_local bool insideChunk = false;

// A page built without threads runs everything on its one thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr int kMaxThreads = 1;
#else
constexpr int kMaxThreads = 64;
#endif

// The cores this process may run on (a process pinned to some cores sees only those).
int UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, int(std::thread::hardware_concurrency()));
}

int DefaultThreads() {
  if (const char* env = std::getenv("PLINKRA_THREADS"); env && *env) return std::clamp(std::atoi(env), 1, kMaxThreads);
  const int cores = UsableCores();
  return std::clamp(cores - 1, 1, std::min(4, kMaxThreads));
}

// Workers sleep on a condition variable between batches; a batch hands out chunk indices from
// one counter, and the caller takes chunks too, then waits for the last one to finish.
class Pool {
 public:
  // Workers look for the next batch before sleeping only when each has a core of its own: on
  // fewer cores their looking would take the time of the thread that is to give them work.
  explicit Pool(int threads) : spins_(threads <= UsableCores() ? kSpins : 0) {
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { Serve(); });
  }
  ~Pool() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
  }
  int threads() const { return int(workers_.size()) + 1; }

  void Run(size_t chunks, const std::function<void(size_t)>& fn) {
    bool sleeping = false;
    {
      // A worker woken for the last batch after it was done may still be looking at its counter:
      // it must be gone before the counter is reset, or it would take a chunk of this batch
      // with the last batch's function.
      std::unique_lock<std::mutex> lock(mutex_);
      done_.wait(lock, [this] { return active_ == 0; });
      fn_ = &fn;
      chunks_ = chunks;
      next_.store(0);
      left_.store(chunks);
      batch_.fetch_add(1, std::memory_order_release);
      sleeping = sleepers_ > 0;  // the others are looking for the batch and find it
    }
    if (sleeping) wake_.notify_all();
    Work(&fn, chunks);
    // No worker may still be taking chunks when the next batch resets the counter.
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return left_.load() == 0 && active_ == 0; });
  }

 private:
  void Serve() {
    uint64_t seen = 0;
    for (;;) {
      // Batches come close together (a solver's iterations): a worker looks for the next one for
      // a moment before it sleeps, since waking it takes longer than many a batch lasts.
      for (int i = 0; i < spins_ && batch_.load(std::memory_order_acquire) == seen; ++i) Relax();
      std::unique_lock<std::mutex> lock(mutex_);
      ++sleepers_;
      wake_.wait(lock, [&] { return stopping_ || batch_.load() != seen; });
      --sleepers_;
      if (stopping_) return;
      seen = batch_.load();
      const std::function<void(size_t)>* fn = fn_;
      const size_t chunks = chunks_;
      ++active_;
      lock.unlock();
      Work(fn, chunks);
      lock.lock();
      if (--active_ == 0) done_.notify_all();
    }
  }

  static void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
  }
  static constexpr int kSpins = 20000;  // about 50 us of pauses
  const int spins_;

  void Work(const std::function<void(size_t)>* fn, size_t chunks) {
    insideChunk = true;
    for (size_t i; (i = next_.fetch_add(1)) < chunks;) {
      (*fn)(i);
      if (left_.fetch_sub(1) == 1) {
        std::lock_guard<std::mutex> lock(mutex_);
        done_.notify_all();
      }
    }
    insideChunk = false;
  }

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  const std::function<void(size_t)>* fn_ = nullptr;
  size_t chunks_ = 0;
  std::atomic<size_t> next_{0}, left_{0};
  std::atomic<uint64_t> batch_{0};
  int active_ = 0;    // workers inside Work
  int sleepers_ = 0;  // workers waiting on wake_ (or about to)
  bool stopping_ = false;
};

struct State {
  int threads = DefaultThreads();
  std::unique_ptr<Pool> pool;
  std::mutex mutex;  // one batch at a time
};

State& S() {
  static State s;
  return s;
}

}  // namespace

int Jobs::Threads() { return S().threads; }

void Jobs::SetThreads(int threads) {
  State& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.threads = std::clamp(threads, 1, kMaxThreads);
  s.pool.reset();
}

void Jobs::ParallelFor(size_t chunks, const std::function<void(size_t)>& fn) {
  State& s = S();
  if (chunks == 0) return;
  if (chunks == 1 || s.threads == 1 || insideChunk) {
    for (size_t i = 0; i < chunks; ++i) fn(i);
    return;
  }
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.pool) s.pool = std::make_unique<Pool>(s.threads);
  s.pool->Run(chunks, fn);
}

}  // namespace plk
