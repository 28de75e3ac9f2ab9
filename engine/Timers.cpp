#include "engine/Timers.h"

#include <algorithm>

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
  Timers::Callback fn;
};
}  // namespace detail

bool Timer::active() const { return state_ && !state_->done; }
bool Timer::paused() const { return state_ && !state_->done && state_->paused; }

Timer Timers::performWithDelay(double delay_ms, Callback fn, int iterations) {
  auto s = std::make_shared<detail::TimerState>();
  s->delay = std::max(0.0, delay_ms);
  s->due = now_ms_ + s->delay;
  s->iterations = iterations;
  s->fn = std::move(fn);
  timers_.push_back(s);
  return Timer(s);
}

Timer Timers::performWithDelay(double delay_ms, std::function<void()> fn, int iterations) {
  return performWithDelay(delay_ms, Callback([fn = std::move(fn)](const TimerEvent&) { fn(); }), iterations);
}

double Timers::remaining(const Timer& t) const {
  const auto& s = t.state_;
  if (!s || s->done) return 0;
  if (s->paused) return s->remaining_when_paused;
  return std::max(0.0, s->due - now_ms_);
}

double Timers::cancel(const Timer& t) {
  const double left = remaining(t);
  if (t.state_ && !t.state_->done) {
    t.state_->done = true;
    t.state_->fn = nullptr;  // release captures at once
  }
  return left;
}

double Timers::pause(const Timer& t) {
  const auto& s = t.state_;
  if (!s || s->done || s->paused) return remaining(t);
  s->remaining_when_paused = std::max(0.0, s->due - now_ms_);
  s->paused = true;
  return s->remaining_when_paused;
}

double Timers::resume(const Timer& t) {
  const auto& s = t.state_;
  if (!s || s->done || !s->paused) return remaining(t);
  s->paused = false;
  s->due = now_ms_ + s->remaining_when_paused;
  return s->remaining_when_paused;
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

std::size_t Timers::active_count() const {
  return static_cast<std::size_t>(
      std::count_if(timers_.begin(), timers_.end(), [](const auto& s) { return !s->done; }));
}

void Timers::update(double now_ms) {
  now_ms_ = now_ms;
  // Timers made by a callback wait for the next frame: iterate over a snapshot of the count.
  const std::size_t n = timers_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = timers_[i];
    // A microsecond of slack: frame times are sums of 1000/60 and drift by rounding.
    if (s->done || s->paused || s->due > now_ms_ + 1e-3) continue;
    ++s->count;
    const bool last = s->iterations > 0 && s->count >= s->iterations;
    if (last) {
      s->done = true;
    } else {
      s->due += s->delay;
      if (s->due <= now_ms_ && s->delay <= 0) s->due = now_ms_;  // a zero delay fires once a frame
    }
    auto fn = last ? std::move(s->fn) : s->fn;
    if (last) s->fn = nullptr;
    const TimerEvent ev{s->count};
    if (fn) errors_.guard("timer", [&] { fn(ev); });
  }
  std::erase_if(timers_, [](const auto& s) { return s->done; });
}

}  // namespace engine
