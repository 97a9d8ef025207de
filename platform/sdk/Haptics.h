#pragma once
#include <functional>
#include <string>
#include <vector>

namespace plk {

enum class HapticPattern { Selection, LightImpact, HeavyImpact, Success };
const char* HapticPatternName(HapticPattern pattern);  // "selection", "light impact", ...

// The haptics plugin of a desktop: every pattern played is recorded (and logged when asked);
// an output, such as a game controller's rumble, may be attached to feel it.
class Haptics {
 public:
  struct Played {
    double t;
    HapticPattern pattern;
  };

  void Update(double nowSeconds) { now_ = nowSeconds; }
  void Reset();
  void Play(HapticPattern pattern);
  void SetLogging(bool log) { log_ = log; }
  void SetOutput(std::function<void(HapticPattern)> output) { output_ = std::move(output); }
  const std::vector<Played>& History() const { return played_; }
  std::string DumpJson() const;

  static constexpr size_t kHistoryMax = 4000;

 private:
  double now_ = 0;
  bool log_ = false;
  std::function<void(HapticPattern)> output_;
  std::vector<Played> played_;
};

}  // namespace plk
