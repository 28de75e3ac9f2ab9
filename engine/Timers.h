#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Owner.h"

namespace engine {

class Errors;
class DisplayObject;

struct TimerEvent {
  int count = 0;  // how often this timer has fired, this firing included
};

namespace detail {
struct TimerState;
}

// A handle to a timer. Copies refer to the same timer; a default handle refers to none. Every operation
// on a finished or cancelled timer is harmless.
class Timer {
 public:
  Timer() = default;
  bool active() const;  // neither finished, cancelled nor ended with its owner
  bool paused() const;
  explicit operator bool() const { return state_ != nullptr; }
  bool operator==(const Timer& other) const { return state_ == other.state_; }

 private:
  friend class Timers;
  explicit Timer(std::shared_ptr<detail::TimerState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TimerState> state_;
};

// Delayed and repeating calls on the loop's clock. A timer fires at most once a frame, on the first frame
// at or after its due time; a repeating timer's next due time counts from the previous one. A timer bound
// to an owner (any shared object; a display object, whose removal ends it too) ends silently with it, as
// the owner's tweens and listeners do; removing the owner inside a callback ends it at once.
class Timers {
 public:
  using Callback = std::function<void(const TimerEvent&)>;

  explicit Timers(Errors& errors) : errors_(errors) {}

  // iterations: 1 for a one-shot, n for n firings, 0 or -1 for ever.
  Timer performWithDelay(double delay_ms, Callback fn, int iterations = 1);
  Timer performWithDelay(double delay_ms, std::function<void()> fn, int iterations = 1);
  Timer performWithDelay(Owner owner, double delay_ms, Callback fn, int iterations = 1);
  Timer performWithDelay(Owner owner, double delay_ms, std::function<void()> fn, int iterations = 1);

  // Returns the time that was left, or 0 for a timer that was not running.
  double cancel(const Timer& t);
  // Keeps the remaining time; resume() continues from it. Both return the remaining time.
  double pause(const Timer& t);
  double resume(const Timer& t);
  double remaining(const Timer& t) const;

  // Every timer of an owner display object.
  void cancel(const DisplayObject* owner);
  void pause(const DisplayObject* owner);
  void resume(const DisplayObject* owner);
  void cancelAll();
  void pauseAll();
  void resumeAll();
  std::size_t activeCount() const;
  // The running timers' fields, in the order they were made, for developer listings.
  struct Listing {
    std::size_t key = 0;  // its place among the timers kept now, from 1
    double delay_ms = 0;
    int iterations = 1;  // <= 0: for ever
    int count = 0;       // firings so far
    double remaining_ms = 0;
    bool paused = false;
    bool owned = false;  // ends with an owner
  };
  std::vector<Listing> list() const;

  // Called by the loop with the clock's time.
  void update(double now_ms);
  double nowMs() const { return now_ms_; }

 private:
  Errors& errors_;
  double now_ms_ = 0;
  Timer start(std::shared_ptr<detail::TimerState> s);
  template <class Op>
  void each_of(const DisplayObject* owner, Op op);

  std::vector<std::shared_ptr<detail::TimerState>> timers_;
};

}  // namespace engine
