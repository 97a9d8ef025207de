#pragma once
#include <cstddef>
#include <functional>

namespace plk {

// A few worker threads for the data-parallel parts of a frame (the balls' narrow phase). Work
// is cut into chunks by the caller, never by the number of threads, and each chunk writes only
// its own results, so a run gives the same results on any number of cores.
class Jobs {
 public:
  // Threads that work on a ParallelFor, the caller included: 1 runs everything on the caller.
  // Defaults to PLINKRA_THREADS when set, else the cores the process may run on less one for
  // the rest of the system, at most 4.
  static int Threads();
  static void SetThreads(int threads);
  // fn(0) .. fn(chunks - 1), spread over the threads; returns once every call has returned.
  // Called from inside a chunk it runs on the calling thread.
  static void ParallelFor(size_t chunks, const std::function<void(size_t)>& fn);
};

}  // namespace plk
