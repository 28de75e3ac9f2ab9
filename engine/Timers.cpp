/*
 * Keeps a list of shared timer states and fires the due ones on each update(). The
 * performWithDelay overloads all end in start(), which sets the due time from the clock value of
 * the latest update(); the handle given back shares its state with the list. Cancelling, or the
 * end of an owner, only marks a state as done, and the entry leaves the list at the end of an
 * update(). Callbacks run inside update() and may start, pause or cancel timers, their own
 * included.
 */
#include "engine/Timers.h"

#include <algorithm>

#include "engine/Display.h"
#include "engine/Errors.h"

namespace engine {

namespace detail {
struct TimerState {
  double delay = 0;
  double due = 0;
  double remaining_when_paused = 0;
  int iterations = 1;  // <= 0: for ever
  int count = 0;
  bool paused = false;
  bool done = false;
  Owner owner;
  Timers::Callback fn;

  // Finished, cancelled or ended with its owner; the callback's captures go at once.
  bool over() {
    // An ended owner is noticed only when someone asks, so even a plain query such as remaining()
    // can finish the timer and free its callback.
    if (!done && owner.ended()) {
      done = true;
      fn = nullptr;
    }
    return done;
  }
};
}  // namespace detail

bool Timer::active() const { return state_ && !state_->over(); }
bool Timer::paused() const { return active() && state_->paused; }

Timer Timers::start(std::shared_ptr<detail::TimerState> s) {
  // A negative delay counts as 0. Between frames now_ms_ is still the last frame's time, so the
  // delay runs from there.
  s->delay = std::max(0.0, s->delay);
  s->due = now_ms_ + s->delay;
  timers_.push_back(s);
  return Timer(std::move(s));
}

Timer Timers::performWithDelay(double delay_ms, Callback fn, int iterations) {
  return performWithDelay(Owner{}, delay_ms, std::move(fn), iterations);
}

Timer Timers::performWithDelay(double delay_ms, std::function<void()> fn, int iterations) {
  return performWithDelay(delay_ms, Callback([fn = std::move(fn)](const TimerEvent&) { fn(); }), iterations);
}

Timer Timers::performWithDelay(Owner owner, double delay_ms, Callback fn, int iterations) {
  auto s = std::make_shared<detail::TimerState>();
  s->delay = delay_ms;
  s->iterations = iterations;
  s->owner = std::move(owner);
  s->fn = std::move(fn);
  return start(std::move(s));
}

Timer Timers::performWithDelay(Owner owner, double delay_ms, std::function<void()> fn, int iterations) {
  return performWithDelay(std::move(owner), delay_ms,
                          Callback([fn = std::move(fn)](const TimerEvent&) { fn(); }), iterations);
}

double Timers::remaining(const Timer& t) const {
  const auto& s = t.state_;
  if (!s || s->over()) return 0;
  if (s->paused) return s->remaining_when_paused;
  return std::max(0.0, s->due - now_ms_);
}

double Timers::cancel(const Timer& t) {
  // Read before done is set, since remaining() gives 0 for a finished timer.
  const double left = remaining(t);
  if (t.state_ && !t.state_->over()) {
    t.state_->done = true;
    t.state_->fn = nullptr;  // release captures at once
  }
  return left;
}

double Timers::pause(const Timer& t) {
  const auto& s = t.state_;
  // A second pause must not measure again: due no longer tells the time left.
  if (!s || s->over() || s->paused) return remaining(t);
  s->remaining_when_paused = std::max(0.0, s->due - now_ms_);
  s->paused = true;
  return s->remaining_when_paused;
}

double Timers::resume(const Timer& t) {
  const auto& s = t.state_;
  if (!s || s->over() || !s->paused) return remaining(t);
  s->paused = false;
  // Due at 500 and paused at 200, a timer keeps 300; resumed at 1000, it is due at 1300.
  s->due = now_ms_ + s->remaining_when_paused;
  return s->remaining_when_paused;
}

template <class Op>
void Timers::each_of(const DisplayObject* owner, Op op) {
  if (!owner) return;
  for (auto& s : timers_)
    if (s->owner.object() == owner) op(Timer(s));
}

void Timers::cancel(const DisplayObject* owner) {
  each_of(owner, [this](const Timer& t) { cancel(t); });
}
void Timers::pause(const DisplayObject* owner) {
  each_of(owner, [this](const Timer& t) { pause(t); });
}
void Timers::resume(const DisplayObject* owner) {
  each_of(owner, [this](const Timer& t) { resume(t); });
}

void Timers::cancelAll() {
  for (auto& s : timers_) cancel(Timer(s));
}
void Timers::pauseAll() {
  for (auto& s : timers_) pause(Timer(s));
}
void Timers::resumeAll() {
  for (auto& s : timers_) resume(Timer(s));
}

std::size_t Timers::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& s) { return !s->over(); }));
}

std::vector<Timers::Listing> Timers::list() const {
  std::vector<Listing> out;
  for (std::size_t i = 0; i < timers_.size(); ++i) {
    const auto& s = timers_[i];
    if (s->over()) continue;
    // The key also counts finished entries not yet erased, so keys can skip numbers.
    out.push_back(
        {i + 1, s->delay, s->iterations, s->count, remaining(Timer(s)), s->paused, s->owner.bound()});
  }
  return out;
}

void Timers::update(double now_ms) {
  now_ms_ = now_ms;
  // Timers made by a callback wait for the next frame: iterate over a snapshot of the count.
  const std::size_t n = timers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A copy of the pointer, because a callback that starts a timer can reallocate timers_.
    auto s = timers_[i];
    // A microsecond of slack: frame times are sums of 1000/60 and drift by rounding.
    if (s->over() || s->paused || s->due > now_ms_ + 1e-3) continue;
    ++s->count;
    const bool last = s->iterations > 0 && s->count >= s->iterations;
    if (last) {
      // Set before the call, so the callback of the last firing already sees its timer as
      // inactive.
      s->done = true;
    } else {
      // Started at 0 with a delay of 50 and fired by a frame at 66, a timer is next due at 100,
      // not 116. One that is several periods late catches up by one firing a frame.
      s->due += s->delay;
      if (s->due <= now_ms_ && s->delay <= 0) s->due = now_ms_;  // a zero delay fires once a frame
    }
    // Moved out rather than copied; a repeating timer gets its closure back unless the call ended it.
    Callback fn = std::move(s->fn);
    // Empty while the call runs, so cancelling from inside the callback can't destroy the closure
    // being executed.
    s->fn = nullptr;
    const TimerEvent ev{s->count};
    const auto owner = s->owner.hold();
    if (fn) errors_.guard("timer", [&] { fn(ev); });
    if (!s->over()) s->fn = std::move(fn);
  }
  std::erase_if(timers_, [](const auto& s) { return s->over(); });
}

}  // namespace engine
