#include "platform/ProcessStats.h"

#include <algorithm>
#include <fstream>
#include <string>

#include <malloc.h>
#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/heap.h>
#endif

namespace plk {

namespace {
// One frame's time a sample; a window longer than this keeps its first frames (an hour at 60 fps).
constexpr size_t kMaxFrames = 216000;

std::vector<double>& Samples() {
  static std::vector<double> s;
  return s;
}

double& Max() {
  static double m = 0;
  return m;
}

int64_t& Count() {
  static int64_t c = 0;
  return c;
}

#ifndef __EMSCRIPTEN__
// The value of a "Name:   123 kB" line of /proc/self/status.
int64_t StatusKiB(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, name.size() + 1, name + ":") == 0) return std::stoll(line.substr(name.size() + 1));
  return 0;
}
#endif

double At(std::vector<double> v, double fraction) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * fraction));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}
}  // namespace

#ifdef __EMSCRIPTEN__
// A page has no /proc: its memory is the WebAssembly memory, which only grows, so the
// resident and the peak figures are both its size.
int64_t ProcessStats::ResidentKiB() { return static_cast<int64_t>(emscripten_get_heap_size() / 1024); }
int64_t ProcessStats::PeakResidentKiB() { return ResidentKiB(); }
int64_t ProcessStats::HeapInUseKiB() {
  const struct mallinfo m = mallinfo();
  return static_cast<int64_t>((static_cast<size_t>(m.uordblks) + static_cast<size_t>(m.hblkhd)) / 1024);
}
#else
int64_t ProcessStats::ResidentKiB() {
  std::ifstream in("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(in >> size >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int64_t ProcessStats::PeakResidentKiB() { return StatusKiB("VmHWM"); }

int64_t ProcessStats::HeapInUseKiB() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<int64_t>((m.uordblks + m.hblkhd) / 1024);
}
#endif

void ProcessStats::RecordFrame(double ms) {
  ++Count();
  Max() = std::max(Max(), ms);
  // Once the samples are full, the count and maximum still follow every frame.
  if (Samples().size() < kMaxFrames) Samples().push_back(ms);
}

void ProcessStats::Restart() {
  Samples().clear();
  Max() = 0;
  Count() = 0;
}

ProcessStats::Frames ProcessStats::Window() {
  return {Count(), At(Samples(), 0.5), At(Samples(), 0.95), Max()};
}

}  // namespace plk
