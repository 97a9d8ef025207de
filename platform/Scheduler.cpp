/*
 * Holds timed calls and step-by-step sequences, both driven once a frame by the scene. Run
 * repeatedly picks the most overdue live entry and calls it until none is due; Advance moves one
 * sequence through its waits and actions. Cancelling marks entries dead and Run erases them at its
 * end, so callbacks may cancel or add calls while it is working.
 */
#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Time.h"

namespace plk {

namespace {
constexpr double kDueSlack = 1e-9;  // whole-tick delays must fire on their tick despite rounding
}

void Scheduler::Add(ObjectId owner, const std::string& name, double due, double rate,
                    std::function<void()> call, Clock clock) {
  entries_.push_back({owner, name, due, rate, nextOrder_++, Time::frameCount(), clock, false, std::move(call)});
}

void Scheduler::Cancel(ObjectId owner, const std::string& name) {
  for (Entry& e : entries_)
    if (e.owner == owner && e.name == name) e.dead = true;
}

void Scheduler::CancelAll(ObjectId owner) {
  for (Entry& e : entries_)
    if (e.owner == owner) e.dead = true;
}

bool Scheduler::IsScheduled(ObjectId owner, const std::string& name) const {
  for (const Entry& e : entries_)
    if (!e.dead && e.owner == owner && e.name == name) return true;
  return false;
}

size_t Scheduler::PendingCount() const {
  return std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; });
}

void Scheduler::Run(int64_t frame) {
  for (;;) {
    // Earliest due call that was scheduled before this frame; calls on different clocks are
    // ordered by how far past due they are.
    Entry* best = nullptr;
    double bestLate = 0;
    for (Entry& e : entries_) {
      if (e.dead || e.frameAdded >= frame) continue;
      const double late = Time::Now(e.clock) - e.due;
      if (late < -kDueSlack) continue;
      // A call 0.3 s overdue runs before one 0.1 s overdue, whichever clock each uses; equal
      // lateness falls back to the order of adding.
      if (!best || late > bestLate || (late == bestLate && e.order < best->order)) {
        best = &e;
        bestLate = late;
      }
    }
    if (!best) break;
    if (!Object::Resolve(best->owner)) {
      best->dead = true;
      continue;
    }
    // Copied, because the call may add entries and move the storage that best points into.
    std::function<void()> call = best->call;
    if (best->rate < 0) {
      best->dead = true;
    } else {
      // Counts from the old due time, not from now, so lateness doesn't build up: due 1.0 with
      // rate 0.5, run at 1.03, is next due at 1.5.
      best->due += std::max(best->rate, 1e-6);
      best->frameAdded = frame;  // a repeating call runs at most once a frame
    }
    call();  // may add or cancel entries: `best` is not used after this
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                 entries_.end());
}

Sequence& Sequence::Wait(double seconds) {
  Step s{Step::Time};
  s.seconds = seconds;
  steps_.push_back(std::move(s));
  return *this;
}

Sequence& Sequence::WaitFrames(int frames) {
  Step s{Step::Frames};
  s.frames = frames;
  steps_.push_back(std::move(s));
  return *this;
}

Sequence& Sequence::WaitUntil(std::function<bool()> condition) {
  Step s{Step::Until};
  s.until = std::move(condition);
  steps_.push_back(std::move(s));
  return *this;
}

Sequence& Sequence::Do(std::function<void()> action) {
  Step s{Step::Action};
  s.action = std::move(action);
  steps_.push_back(std::move(s));
  return *this;
}

bool Sequence::Advance(double now) {
  while (!stopped_ && next_ < steps_.size()) {
    Step& s = steps_[next_];
    if (!stepStarted_) {
      stepStarted_ = true;
      stepStart_ = now;
      framesLeft_ = s.frames;
      if (s.kind != Step::Action) return false;  // waits begin counting from the next frame
    }
    switch (s.kind) {
      case Step::Action: {
        // The action is copied and the position moved on before the call, since the action may
        // append steps and so move the storage of steps_.
        auto action = s.action;
        ++next_;
        stepStarted_ = false;
        action();
        continue;
      }
      case Step::Time:
        if (now + kDueSlack < stepStart_ + s.seconds) return false;
        break;
      case Step::Frames:
        // WaitFrames(2) reached on frame 10 leaves 1 on frame 11 and ends on frame 12; 0 and 1
        // both end on the next frame.
        if (--framesLeft_ > 0) return false;
        break;
      case Step::Until:
        if (!s.until()) return false;
        break;
    }
    ++next_;
    stepStarted_ = false;
  }
  return true;
}

}  // namespace plk
