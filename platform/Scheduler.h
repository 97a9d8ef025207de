#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Time.h"

namespace plk {

// Named delayed and repeating calls per component, on the game clock. A call scheduled during a
// frame runs on a later frame even with zero delay; the list is re-read after every call because
// a call may schedule or cancel others.
class Scheduler {
 public:
  // `due` is a time on `clock`.
  void Add(ObjectId owner, const std::string& name, double due, double rate, std::function<void()> call,
           Clock clock = Clock::Game);
  void Cancel(ObjectId owner, const std::string& name);
  void CancelAll(ObjectId owner);
  bool IsScheduled(ObjectId owner, const std::string& name) const;
  size_t PendingCount() const;
  // Runs every call due by now on its clock that was scheduled before frame `frame` began.
  void Run(int64_t frame);
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    ObjectId owner;
    std::string name;
    double due;
    double rate;  // < 0: once
    uint64_t order;
    int64_t frameAdded;
    Clock clock;
    bool dead = false;
    std::function<void()> call;
  };
  std::vector<Entry> entries_;
  uint64_t nextOrder_ = 0;
};

// A timed sequence owned by a component: steps that wait a time, a number of frames or a
// condition, and actions. Stops when its owner is destroyed.
class Sequence {
 public:
  Sequence& Wait(double seconds);
  Sequence& WaitFrames(int frames);
  Sequence& WaitUntil(std::function<bool()> condition);
  Sequence& Do(std::function<void()> action);
  bool finished() const { return next_ >= steps_.size(); }

 private:
  friend class Scene;
  struct Step {
    enum Kind { Time, Frames, Until, Action } kind;
    double seconds = 0;
    int frames = 0;
    std::function<bool()> until = {};
    std::function<void()> action = {};
  };
  bool Advance(double now);  // true when finished
  ObjectId owner_;
  Clock clock_ = Clock::Game;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool stepStarted_ = false;
  double stepStart_ = 0;
  int framesLeft_ = 0;
  bool stopped_ = false;
};

}  // namespace plk
