#pragma once
#include <cstdint>
#include <vector>

namespace plk {

// What a long session watches for leaks and stalls: the process's resident memory, and the
// wall time of each frame (the scene's tick and the work before it, no drawing) since the last
// `measure`.
class ProcessStats {
 public:
  // Resident set and its peak in KiB, from /proc/self; 0 where it cannot be read.
  static int64_t ResidentKiB();
  static int64_t PeakResidentKiB();
  // The heap in use (allocated and not yet freed) in KiB: unlike the resident set, it falls when
  // memory is freed, so it shows a leak under the allocator's high-water mark.
  static int64_t HeapInUseKiB();

  // Called by the frame loop with the milliseconds one frame took.
  static void RecordFrame(double ms);
  // Starts a new measuring window.
  static void Restart();

  struct Frames {
    int64_t count = 0;
    double medianMs = 0, p95Ms = 0, maxMs = 0;
  };
  // The frames recorded since the last Restart (or the start).
  static Frames Window();

  static void Reset() { Restart(); }
};

}  // namespace plk
