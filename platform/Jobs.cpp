#include "platform/Jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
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

  // Hands `fn` to the first worker free; Wait() returns once it has run.
  void Start(const std::function<void()>& fn) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      task_ = &fn;
      taskDone_ = false;
      tasks_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return taskDone_; });
  }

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
    uint64_t seen = 0, seenTasks = 0;
    for (;;) {
      // Batches come close together (a solver's iterations): a worker looks for the next one for
      // a moment before it sleeps, since waking it takes longer than many a batch lasts.
      for (int i = 0; i < spins_ && batch_.load(std::memory_order_acquire) == seen &&
                      tasks_.load(std::memory_order_acquire) == seenTasks;
           ++i)
        Relax();
      std::unique_lock<std::mutex> lock(mutex_);
      ++sleepers_;
      wake_.wait(lock, [&] { return stopping_ || batch_.load() != seen || task_ != nullptr; });
      --sleepers_;
      if (stopping_) return;
      if (const std::function<void()>* task = std::exchange(task_, nullptr)) {
        seenTasks = tasks_.load();
        lock.unlock();
        insideChunk = true;  // its own parallel loops run in place: the pool may be busy with the caller's
        (*task)();
        insideChunk = false;
        lock.lock();
        taskDone_ = true;
        done_.notify_all();
        continue;  // a batch begun meanwhile is found on the next round
      }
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
  const std::function<void()>* task_ = nullptr;  // started, not yet taken by a worker
  std::atomic<uint64_t> tasks_{0};               // tasks started, for the workers' look before sleeping
  bool taskDone_ = true;
  int active_ = 0;    // workers inside Work
  int sleepers_ = 0;  // workers waiting on wake_ (or about to)
  bool stopping_ = false;
};

// One thread of its own for Beside's side job, apart from the pool: it takes the cores' idle
// time while the caller's work runs loops of its own on the pool.
class Side {
 public:
  Side() : thread_([this] { Serve(); }) {}
  ~Side() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Start(const std::function<void()>& fn) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      task_ = &fn;
      done_ = false;
    }
    wake_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [this] { return done_; });
  }

 private:
  void Serve() {
    insideChunk = true;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stopping_ || task_; });
      if (stopping_) return;
      const std::function<void()>* task = std::exchange(task_, nullptr);
      lock.unlock();
      (*task)();
      lock.lock();
      done_ = true;
      finished_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void()>* task_ = nullptr;
  bool done_ = true;
  bool stopping_ = false;
  std::thread thread_;
};

struct State {
  int threads = DefaultThreads();
  std::unique_ptr<Pool> pool;
  std::unique_ptr<Side> side;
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

void Jobs::Beside(const std::function<void()>& side, const std::function<void()>& work) {
  State& s = S();
  if (s.threads == 1 || insideChunk) {
    side();
    work();
    return;
  }
  static const bool own = [] {
    const char* e = std::getenv("PLINKRA_BESIDE_THREAD");
    return e && std::string(e) == "own";
  }();
  if (own) {
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (!s.side) s.side = std::make_unique<Side>();
    }
    s.side->Start(side);
    work();
    s.side->Wait();
    return;
  }
  Pool* pool;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.pool) s.pool = std::make_unique<Pool>(s.threads);
    pool = s.pool.get();
  }
  pool->Start(side);
  work();
  pool->Wait();
}

}  // namespace plk
