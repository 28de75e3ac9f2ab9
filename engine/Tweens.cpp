/*
 * Moves display-object properties, or a plain value handed to a setter, from start to end values
 * as the clock advances. to(), from() and value() each fill a shared state that start() completes
 * and queues; update() then adds the time since the last step, waits out the delay, reads the
 * start values once and writes eased values. Cancelling only marks a state as done, and update()
 * erases it after its loop. Callbacks may start or cancel tweens, so done is checked again after
 * them.
 */
#include "engine/Tweens.h"

#include <algorithm>
#include <array>

#include "engine/Errors.h"

namespace engine {

namespace {
constexpr double kSlackMs = 1e-3;

// The order matters twice: as_array() lists the fields in it, and corner() counts from X1, so that
// Y2 gives index 3. A new property needs a place here, in as_array() and in read() and write().
enum Prop { X, Y, XScale, YScale, Rotation, Alpha, Width, Height, X1, Y1, X2, Y2, X3, Y3, X4, Y4, PropCount };

std::array<std::optional<double>, PropCount> as_array(const TweenProps& p) {
  return {p.x,  p.y,  p.xScale, p.yScale, p.rotation, p.alpha, p.width, p.height,
          p.x1, p.y1, p.x2,     p.y2,     p.x3,       p.y3,    p.x4,    p.y4};
}

// Null when the object has no painted part; read() then yields nothing and write() does nothing,
// so corner properties are skipped on it.
QuadPath* quad_of(DisplayObject& o) {
  auto* painted = o.painted();
  return painted ? &painted->quad : nullptr;
}

double* corner(QuadPath& q, int prop) {
  std::array<double*, 8> c = {&q.x1, &q.y1, &q.x2, &q.y2, &q.x3, &q.y3, &q.x4, &q.y4};
  return c[static_cast<std::size_t>(prop - X1)];
}

std::optional<double> read(DisplayObject& o, int prop) {
  switch (prop) {
    case X:
      return o.x;
    case Y:
      return o.y;
    case XScale:
      return o.xScale;
    case YScale:
      return o.yScale;
    case Rotation:
      return o.rotation;
    case Alpha:
      return o.alpha;
    case Width:
      return o.width();
    case Height:
      return o.height();
    default:
      if (auto* q = quad_of(o)) return *corner(*q, prop);
      return std::nullopt;
  }
}

void write(DisplayObject& o, int prop, double v) {
  switch (prop) {
    case X:
      o.x = v;
      break;
    case Y:
      o.y = v;
      break;
    case XScale:
      o.xScale = v;
      break;
    case YScale:
      o.yScale = v;
      break;
    case Rotation:
      o.rotation = v;
      break;
    case Alpha:
      // An easing may go below 0 or above 1, and alpha must stay in range even so.
      o.alpha = std::clamp(v, 0.0, 1.0);
      break;
    case Width:
      o.setWidth(v);
      break;
    case Height:
      o.setHeight(v);
      break;
    default:
      if (auto* q = quad_of(o)) {
        *corner(*q, prop) = v;
        o.touchRevision();
      }
  }
}
}  // namespace

namespace detail {
struct TweenState {
  std::weak_ptr<DisplayObject> target;
  Owner owner;  // the target, or what a value tween is bound to
  bool is_value = false;
  std::function<void(double)> set;
  double value_from = 0, value_to = 0;

  std::array<std::optional<double>, PropCount> props;  // targets, or deltas when opts.delta
  // Filled when the delay is over, not when the tween is made; entries without a value in props
  // stay unused.
  std::array<double, PropCount> start{};
  std::array<double, PropCount> end{};
  bool from_mode = false;
  TweenOptions opts;
  double elapsed = 0;
  double last_ms = 0;
  bool started = false;
  bool paused = false;
  bool done = false;
  int iteration = 0;

  bool targetGone() const { return owner.ended(); }
};
}  // namespace detail

bool Tween::active() const { return state_ && !state_->done; }
bool Tween::paused() const { return state_ && !state_->done && state_->paused; }

Tween Tweens::start(std::shared_ptr<detail::TweenState> s) {
  // Time counts from the latest update(), so a tween made in a callback takes its first step on
  // the next frame, with that frame's full length.
  s->last_ms = now_ms_;
  if (s->opts.time < 0) s->opts.time = 0;
  if (s->opts.delay < 0) s->opts.delay = 0;
  if (!s->opts.easing) s->opts.easing = easing::linear;
  tweens_.push_back(s);
  return Tween(s);
}

// Nothing is read from the object yet: the start values are those it has when the delay ends.
Tween Tweens::to(const ObjectPtr& obj, const TweenProps& props, TweenOptions opts) {
  auto s = std::make_shared<detail::TweenState>();
  s->target = obj;
  s->owner = obj;
  s->props = as_array(props);
  s->opts = std::move(opts);
  return start(std::move(s));
}

Tween Tweens::from(const ObjectPtr& obj, const TweenProps& props, TweenOptions opts) {
  auto s = std::make_shared<detail::TweenState>();
  s->target = obj;
  s->owner = obj;
  s->from_mode = true;
  s->opts = std::move(opts);
  const auto given = as_array(props);
  // The current values become the ends; the given ones are shown at once.
  for (int p = 0; p < PropCount; ++p) {
    if (!given[p] || !obj) continue;
    auto cur = read(*obj, p);
    if (!cur) continue;
    // With x at 100 and a given x of 0, props holds 100 and the object jumps to 0; update() later
    // reads the start value from the object, normally that 0.
    s->props[p] = *cur;
    write(*obj, p, *given[p]);
  }
  return start(std::move(s));
}

Tween Tweens::value(Owner owner, double from, double to, std::function<void(double)> set, TweenOptions opts) {
  auto s = std::make_shared<detail::TweenState>();
  s->is_value = true;
  s->owner = std::move(owner);
  s->set = std::move(set);
  s->value_from = from;
  s->value_to = to;
  s->opts = std::move(opts);
  return start(std::move(s));
}

void Tweens::cancel(const Tween& t) {
  if (!t.state_ || t.state_->done) return;
  // Set first, so that a cancel of the same tween from inside onCancel returns at once.
  t.state_->done = true;
  if (t.state_->opts.onCancel) {
    auto fn = std::move(t.state_->opts.onCancel);
    errors_.guard("tween cancel", t.state_->opts.tag, fn);
  }
}

void Tweens::pause(const Tween& t) {
  if (t.state_ && !t.state_->done) t.state_->paused = true;
}

void Tweens::resume(const Tween& t) {
  if (!t.state_ || t.state_->done || !t.state_->paused) return;
  t.state_->paused = false;
  // Leaves the paused span out: without this the next update() would add all of it to elapsed.
  t.state_->last_ms = now_ms_;
}

template <class Pred, class Op>
void Tweens::each(Pred pred, Op op) {
  // A snapshot: cancel callbacks may start or cancel other tweens.
  auto snapshot = tweens_;
  for (auto& s : snapshot)
    if (!s->done && pred(*s)) op(Tween(s));
}

void Tweens::cancel(const std::string& tag) {
  // An empty tag would otherwise match the untagged tweens.
  if (tag.empty()) return;
  each([&](const detail::TweenState& s) { return s.opts.tag == tag; }, [&](const Tween& t) { cancel(t); });
}
void Tweens::pause(const std::string& tag) {
  if (tag.empty()) return;
  each([&](const detail::TweenState& s) { return s.opts.tag == tag; }, [&](const Tween& t) { pause(t); });
}
void Tweens::resume(const std::string& tag) {
  if (tag.empty()) return;
  each([&](const detail::TweenState& s) { return s.opts.tag == tag; }, [&](const Tween& t) { resume(t); });
}

namespace {
bool targets(const detail::TweenState& s, const DisplayObject* obj) {
  // Value tweens never match, even when bound to the object. A null obj is turned away because an
  // expired target also locks to null.
  return !s.is_value && obj && s.target.lock().get() == obj;
}
}  // namespace

void Tweens::cancel(const DisplayObject* obj) {
  each([&](const detail::TweenState& s) { return targets(s, obj); }, [&](const Tween& t) { cancel(t); });
}
void Tweens::pause(const DisplayObject* obj) {
  each([&](const detail::TweenState& s) { return targets(s, obj); }, [&](const Tween& t) { pause(t); });
}
void Tweens::resume(const DisplayObject* obj) {
  each([&](const detail::TweenState& s) { return targets(s, obj); }, [&](const Tween& t) { resume(t); });
}
void Tweens::cancelAll() {
  each([](const detail::TweenState&) { return true; }, [&](const Tween& t) { cancel(t); });
}
void Tweens::pauseAll() {
  each([](const detail::TweenState&) { return true; }, [&](const Tween& t) { pause(t); });
}
void Tweens::resumeAll() {
  each([](const detail::TweenState&) { return true; }, [&](const Tween& t) { resume(t); });
}

std::size_t Tweens::activeCount() const {
  return static_cast<std::size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->done; }));
}

void Tweens::update(double now_ms) {
  now_ms_ = now_ms;
  // Tweens started by a callback lie beyond n and wait for the next frame.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto s = tweens_[i];
    if (s->done || s->paused) continue;
    if (s->targetGone()) {
      s->done = true;  // silently: the object is gone
      continue;
    }
    s->elapsed += now_ms_ - s->last_ms;
    s->last_ms = now_ms_;
    // A microsecond of slack, as for timers: frame times are sums of 1000/60 and drift by rounding.
    const double elapsed = s->elapsed + kSlackMs;
    if (elapsed < s->opts.delay) continue;
    auto obj = s->target.lock();
    const auto owner = s->owner.hold();  // held while the callbacks run
    if (!s->started) {
      s->started = true;
      if (!s->is_value) {
        for (int p = 0; p < PropCount; ++p) {
          if (!s->props[p]) continue;
          auto cur = read(*obj, p);
          if (!cur) {
            s->props[p].reset();
            continue;
          }
          s->start[p] = *cur;
          // With x at 100, a prop of 30 ends at 30, or at 130 with delta. from() stored the end
          // values themselves, so delta is not applied to them.
          s->end[p] = s->opts.delta && !s->from_mode ? *cur + *s->props[p] : *s->props[p];
        }
      }
      if (s->opts.onStart) errors_.guard("tween start", s->opts.tag, s->opts.onStart);
      // onStart may have cancelled the tween or ended its owner; nothing more is written then.
      if (s->done || s->targetGone()) continue;
    }
    const double run = elapsed - s->opts.delay;
    const double time = s->opts.time;
    const bool for_ever = s->opts.iterations <= 0;
    // Whole iterations run so far; the last one ends exactly at its end values.
    double progress = time <= 0 ? 1.0 : run / time;
    bool finished = false;
    // Leaving the slack aside, with a time of 200 and 2 iterations a run of 250 gives 1.25, which
    // is 0.25 of the second pass; a run of 500 gives 2.5, which finishes at exactly 1.
    if (!for_ever && progress >= s->opts.iterations) {
      progress = 1.0;
      finished = true;
    } else if (progress >= 1.0) {
      progress -= static_cast<int>(progress);
      // An endless tween without duration was just reduced to 0; it shows its end values instead.
      if (time <= 0) progress = 1.0;
    }
    const double eased = s->opts.easing(std::clamp(progress, 0.0, 1.0));
    if (s->is_value) {
      if (s->set) {
        const double v = s->value_from + (s->value_to - s->value_from) * eased;
        errors_.guard("tween", s->opts.tag, [&] { s->set(v); });
      }
    } else {
      for (int p = 0; p < PropCount; ++p)
        if (s->props[p]) write(*obj, p, s->start[p] + (s->end[p] - s->start[p]) * eased);
    }
    // The setter may have cancelled the tween, and then onComplete must not run.
    if (finished && !s->done) {
      s->done = true;
      if (s->opts.onComplete && !s->targetGone()) {
        // Moved out, so its captures go when the call is over, even if a handle still keeps the
        // state.
        auto fn = std::move(s->opts.onComplete);
        errors_.guard("tween complete", s->opts.tag, fn);
      }
    }
  }
  std::erase_if(tweens_, [](const auto& s) { return s->done; });
}

}  // namespace engine
