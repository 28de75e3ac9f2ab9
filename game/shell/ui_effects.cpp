/*
 * Animates display objects by chaining tweens, each step starting the next when it ends. The
 * keyframe bounces check their tables, pack them into a shared Keyframes run and hand it to
 * run_step, which walks the steps. Shakes either run on a timer per step (shake) or on tween
 * completions in an object the caller owns (add_shake_effect). Running tweens and timers sit in
 * named fields of the object, and the keyframe and shake runs carry a serial from claiming their
 * name, checked before a step goes on. Runs refer to their object weakly, so an effect does not
 * itself keep a display object alive.
 */
#include "game/shell/ui_effects.h"

#include <map>
#include <random>

#include "engine/Engine.h"
#include "game/shell/fields.h"
#include "game/shell/object_fields.h"

namespace shell {

namespace {

// The easing of step i, or the engine's default for a missing or unknown name.
engine::Easing step_easing(const std::vector<std::string>& easings, std::size_t i) {
  // A name by_name does not know falls through to the default, as does a step beyond the end of
  // the list, so easings may be shorter than times.
  if (i < easings.size())
    if (auto e = engine::easing::by_name(easings[i])) return e;
  return engine::TweenOptions{}.easing;
}

// A removed object can still be held by a pointer somewhere, so a successful lock alone does not
// show that it may be animated.
bool alive(const engine::ObjectPtr& obj) { return obj && !obj->removed(); }

}  // namespace

// One running start of a keyframe effect: the steps' durations and where each step goes.
struct UiEffects::Keyframes {
  // Weak, because the run is held by its tween's callback and would otherwise keep the object
  // alive for as long as the effect loops.
  std::weak_ptr<engine::DisplayObject> obj;
  std::string name;
  std::vector<double> times;
  // Asked for the goal of a step when that step starts, not in advance, so a goal can depend on
  // where the object is by then.
  std::function<engine::TweenProps(const engine::DisplayObject&, std::size_t)> target;
  std::vector<std::string> easings;
  std::vector<Callback> step_callbacks;
  bool loop = false;
  Callback callback;
  // What claiming the name returned for this run; run_step compares it through holds before it
  // touches the object.
  std::uint64_t serial = 0;

  // The parts every keyframe effect's parameters share, taken over from them.
  template <class Params>
  static std::shared_ptr<Keyframes> from(const engine::ObjectPtr& obj, Params& p) {
    auto run = std::make_shared<Keyframes>();
    run->obj = obj;
    run->name = p.name;
    run->times = p.times;
    // The easings and callbacks are moved out of p, so a caller must not read them afterwards;
    // name, times and the effect's own tables stay usable.
    run->easings = std::move(p.easings);
    run->step_callbacks = std::move(p.step_callbacks);
    run->loop = p.loop;
    run->callback = std::move(p.callback);
    return run;
  }
};

// State of one shake begun by UiEffects::shake, carried from step to step by the timer callback.
// The noted values are the pose before the pivot was shifted. step runs from 1 to 3: swing out,
// swing to the other side, return. cycles counts the cycles begun, and angle is the swing still
// left after damping.
struct ShakeRun {
  std::weak_ptr<engine::DisplayObject> obj;
  UiEffects::ShakeParams params;
  std::string timer_field;
  double noted_rotation = 0, noted_anchor_x = 0.5, noted_anchor_y = 0.5;
  double angle = 0;
  int cycles = 0;
  int step = 1;
  double cycle_time = 0;
  std::uint64_t serial = 0;
};

// Only references are kept, so the engine, the fields and the settings must outlive this object.
UiEffects::UiEffects(engine::Engine& engine, ObjectFields& fields, const nlohmann::json& settings)
    : engine_(engine), fields_(fields), settings_(settings) {}

void UiEffects::log(const std::string& message) const {
  if (is_true(settings_, "debug")) engine_.log().print("UI EFFECTS: " + message);
}

void UiEffects::later(const engine::ObjectPtr& obj, Callback fn) {
  // An empty callback needs no timer.
  if (!fn) return;
  engine_.timers().performWithDelay(obj, 0, std::move(fn));
}

// The object must still exist here, since the lock is not checked; the effects call this while
// holding it. The claim comes before the first step because run_step gives up unless the serial
// holds.
void UiEffects::start_keyframes(const std::shared_ptr<Keyframes>& run) {
  auto obj = run->obj.lock();
  run->serial = fields_.claim(*obj, run->name);
  run_step(run, 0);
}

// Starts step i and leaves the rest to the tween's completion callback, which goes on to i + 1,
// back to 0, or to the end. i must be below times.size(), and the effects make sure of that by
// refusing empty tables.
void UiEffects::run_step(const std::shared_ptr<Keyframes>& run, std::size_t i) {
  auto obj = run->obj.lock();
  if (!alive(obj) || !fields_.holds(*obj, run->name, run->serial)) return;
  engine::Tween& field = fields_.tween(*obj, run->name);
  // The name may still carry a tween of an earlier start; left running, it would pull at the same
  // object as the new one.
  engine_.tweens().cancel(field);
  field = {};

  engine::TweenOptions opts;
  opts.time = run->times[i];
  opts.easing = step_easing(run->easings, i);
  // The run lives in its step's completion callback: a cancelled tween takes it along.
  opts.onComplete = [this, run, i]() {
    // Time has passed since the step began: the object may have gone or another start may have
    // taken the name, so both are checked again.
    auto o = run->obj.lock();
    if (!alive(o) || !fields_.holds(*o, run->name, run->serial)) return;
    if (i + 1 < run->times.size()) {
      // Step callbacks run between steps only: with three steps, entries 0 and 1 are used and
      // entry 2 is not. The end of the last step belongs to callback, which a looping run never
      // reaches.
      if (i < run->step_callbacks.size() && run->step_callbacks[i]) run->step_callbacks[i]();
      run_step(run, i + 1);
    } else if (run->loop) {
      run_step(run, 0);
    } else {
      // The field is emptied before the callback is scheduled, so the callback does not find the
      // finished tween there.
      fields_.tween(*o, run->name) = {};
      later(o, run->callback);
    }
  };
  field = engine_.tweens().to(obj, run->target(*obj, i), std::move(opts));
}

void UiEffects::stop_keyframes(const engine::ObjectPtr& obj, const std::string& name,
                               const Callback& callback) {
  // Taking the name without keeping the serial leaves it with no run of its own; the tween is then
  // cancelled and the callback still runs, even if nothing was running.
  fields_.claim(*obj, name);
  engine::Tween& field = fields_.tween(*obj, name);
  engine_.tweens().cancel(field);
  field = {};
  later(obj, callback);
}

void UiEffects::bounce(const engine::ObjectPtr& obj, BounceParams p) {
  if (!obj) return log("No object!");
  if (p.action == "start") {
    // Each axis falls back to the shared scales on its own, so giving scales_x alone still needs
    // scales for y.
    const auto& sx = p.scales_x ? *p.scales_x : p.scales;
    const auto& sy = p.scales_y ? *p.scales_y : p.scales;
    if (p.times.empty()) return log("Times table not provided!");
    if (sx.empty()) return log("Scales table (x) not provided!");
    if (sy.empty()) return log("Scales table (y) not provided!");
    if (sx.size() != p.times.size() || sy.size() != p.times.size())
      return log("Lenghts of times and scales tables must match!");

    // The object is changed only after the tables have passed the checks, so a refused start
    // leaves it as it was.
    obj->xScale = p.start_scale_x.value_or(obj->xScale);
    obj->yScale = p.start_scale_y.value_or(obj->yScale);
    obj->isVisible = true;

    auto run = Keyframes::from(obj, p);
    // The captures copy the vectors behind sx and sy; these are references into p, which is gone
    // when the later steps run.
    run->target = [sx, sy, flipped = p.flipped, x_fixed = p.x_fixed, y_fixed = p.y_fixed](
                      const engine::DisplayObject&, std::size_t i) {
      engine::TweenProps props;
      // flipped applies to x alone: with -1 a scale of 1.2 becomes -1.2 and the object stays
      // mirrored through the bounce. A fixed axis is left unset in the props.
      if (!x_fixed) props.xScale = sx[i] * flipped;
      if (!y_fixed) props.yScale = sy[i];
      return props;
    };
    start_keyframes(run);
  } else if (p.action == "stop") {
    // A stop sets the scales at once, to 1 unless told otherwise, not to those the object had
    // before the start.
    obj->xScale = p.end_scale_x.value_or(1);
    obj->yScale = p.end_scale_y.value_or(1);
    stop_keyframes(obj, p.name, p.callback);
  } else {
    log("Undefined action specified");
  }
}

// Goes through the "stop" branch with default parameters, so both scales become 1 and no callback
// runs.
void UiEffects::stop_bounce(const engine::ObjectPtr& obj, const std::string& name) {
  BounceParams p;
  p.name = name;
  p.action = "stop";
  bounce(obj, std::move(p));
}

void UiEffects::bouncexy(const engine::ObjectPtr& obj, BounceXYParams p) {
  if (!obj) return log("No object!");
  if (p.action == "start") {
    if (p.times.empty()) return log("Times table not provided!");
    if (p.offsets_x.empty()) return log("Offsets x table not provided!");
    if (p.offsets_y.empty()) return log("Offsets y table not provided!");
    if (p.offsets_x.size() != p.times.size()) return log("Lenghts of times and x offsets tables must match!");
    if (p.offsets_y.size() != p.times.size()) return log("Lenghts of times and y offsets tables must match!");
    auto run = Keyframes::from(obj, p);
    run->target = [ox = p.offsets_x, oy = p.offsets_y, fixed = p.fixed](const engine::DisplayObject& o,
                                                                        std::size_t i) {
      engine::TweenProps props;
      // Unless fixed, an offset counts from where the object is when the step starts: from x = 50,
      // offsets 10 and -10 lead to 60 and back to 50. With fixed they are the coordinates
      // themselves.
      props.x = fixed ? ox[i] : o.x + ox[i];
      props.y = fixed ? oy[i] : o.y + oy[i];
      return props;
    };
    start_keyframes(run);
  } else if (p.action == "stop") {
    // The object stays where the cancelled tween left it; no start position is noted.
    stop_keyframes(obj, p.name, p.callback);
  } else {
    log("Undefined action specified");
  }
}

void UiEffects::bounce_alpha(const engine::ObjectPtr& obj, BounceAlphaParams p) {
  if (!obj) return log("No object!");
  if (p.action == "start") {
    if (p.times.empty()) return log("Times table not provided!");
    if (p.values.empty()) return log("Scales table not provided!");
    if (p.values.size() != p.times.size()) return log("Lenghts of times and scales tables must match!");
    auto run = Keyframes::from(obj, p);
    run->target = [values = p.values](const engine::DisplayObject&, std::size_t i) {
      engine::TweenProps props;
      // Values are goals for alpha, not changes to it, and a stop leaves the alpha reached so far.
      props.alpha = values[i];
      return props;
    };
    start_keyframes(run);
  } else if (p.action == "stop") {
    stop_keyframes(obj, p.name, p.callback);
  } else {
    log("Undefined action specified");
  }
}

// --- shakes ----------------------------------------------------------------------------------------

namespace {

// Moves the pivot by the offsets without moving the object on screen (sign +1), or back (sign -1).
void shift_pivot(engine::DisplayObject& obj, double dx, double dy, double sign) {
  // Anchors are fractions of the size: at width 200 and dx 50, anchorX goes from 0.5 to 0.75 while
  // x grows by 50. The test avoids dividing by a zero size.
  if (obj.width() > 0) obj.anchorX += sign * dx / obj.width();
  if (obj.height() > 0) obj.anchorY += sign * dy / obj.height();
  obj.x += sign * dx;
  obj.y += sign * dy;
}

double cycle_time(std::mt19937& random, double time_min, double time_max) {
  // Equal or reversed bounds give time_min as it is, without drawing a random number; otherwise
  // the draw is a whole number with both ends included.
  if (time_max <= time_min) return time_min;
  std::uniform_int_distribution<long> d(static_cast<long>(time_min), static_cast<long>(time_max));
  return static_cast<double>(d(random));
}

}  // namespace

void UiEffects::shake(const engine::ObjectPtr& obj, ShakeParams p) {
  if (!obj) return log("No object!");
  const std::string timer_field = p.loop_timer_name.value_or(p.name + "_timer");
  if (p.action == "stop") {
    // The pose as it was before the running shake moved it; its step timer keeps the run alive.
    std::shared_ptr<ShakeRun> running;
    // The entry is a weak reference, so it yields a run only while something, normally the step
    // timer, still holds it. It is locked before the timer is cancelled below.
    if (auto it = shake_runs_.find({obj.get(), p.name}); it != shake_runs_.end()) {
      running = it->second.lock();
      shake_runs_.erase(it);
    }
    fields_.claim(*obj, p.name);
    engine_.tweens().cancel(fields_.tween(*obj, p.name));
    fields_.tween(*obj, p.name) = {};
    engine_.timers().cancel(fields_.timer(*obj, timer_field));
    fields_.timer(*obj, timer_field) = {};
    // The map is keyed by address, which a later object could reuse, so the run must really belong
    // to this object before its pose is put back.
    if (running && running->obj.lock() == obj) {
      obj->rotation = running->noted_rotation;
      obj->anchorX = running->noted_anchor_x;
      obj->anchorY = running->noted_anchor_y;
      obj->x -= running->params.xReference_offset;
      obj->y -= running->params.yReference_offset;
    }
    later(obj, p.callback);
    return;
  }
  if (p.action != "start") return log("Undefined action specified");

  auto run = std::make_shared<ShakeRun>();
  run->obj = obj;
  run->timer_field = timer_field;
  // The pose must be noted before shift_pivot changes the anchors, or a stop would restore the
  // shifted ones.
  run->noted_rotation = obj->rotation;
  run->noted_anchor_x = obj->anchorX;
  run->noted_anchor_y = obj->anchorY;
  run->angle = p.angle;
  run->params = std::move(p);
  run->serial = fields_.claim(*obj, run->params.name);
  // Runs that ended without a stop, for instance because their object was removed, leave dead
  // entries; each start clears them out.
  std::erase_if(shake_runs_, [](const auto& kv) { return kv.second.expired(); });
  shake_runs_[{obj.get(), run->params.name}] = run;
  shift_pivot(*obj, run->params.xReference_offset, run->params.yReference_offset, +1);
  shake_step(run);
}

void UiEffects::shake_step(const std::shared_ptr<ShakeRun>& run) {
  auto obj = run->obj.lock();
  if (!alive(obj) || !fields_.holds(*obj, run->params.name, run->serial)) return;
  const auto& p = run->params;
  engine::Tween& tween = fields_.tween(*obj, p.name);
  engine_.tweens().cancel(tween);

  if (run->step == 1) {
    // Tested only at the start of a cycle, so a shake ends after whole cycles: loops = 2 gives two
    // of them, and loops = 0 ends before any swing.
    if (p.loops && run->cycles >= *p.loops) {
      // The last cycle is done: the pose as it was, then the callback at once.
      tween = {};
      engine_.timers().cancel(fields_.timer(*obj, run->timer_field));
      fields_.timer(*obj, run->timer_field) = {};
      obj->rotation = run->noted_rotation;
      obj->anchorX = run->noted_anchor_x;
      obj->anchorY = run->noted_anchor_y;
      obj->x -= p.xReference_offset;
      obj->y -= p.yReference_offset;
      shake_runs_.erase({obj.get(), p.name});
      if (p.callback) p.callback();
      return;
    }
    ++run->cycles;
    // Drawn once per cycle, so that the steps of one cycle share the same time.
    run->cycle_time = cycle_time(engine_.random(), p.time_min, p.time_max.value_or(p.time_min));
  }

  const double t = run->cycle_time;
  double duration = 0;
  engine::TweenProps props;
  int next = 1;
  if (run->step == 1) {
    // The steps add up to one cycle: at t = 400 they take 100, 200 and 100 ms. A half shake leaves
    // out step 2 and takes 200 and 200.
    duration = p.half_shake ? t / 2 : t / 4;
    props.rotation = run->noted_rotation + run->angle;
    // The swing shrinks after each of the two outward steps: angle 10 with a factor of 0.1 gives
    // +10, then -9, then +8.1 in the next cycle.
    run->angle *= 1 - p.angle_decrease_factor;
    next = p.half_shake ? 3 : 2;
  } else if (run->step == 2) {
    duration = t / 2;
    props.rotation = run->noted_rotation - run->angle;
    run->angle *= 1 - p.angle_decrease_factor;
    next = 3;
  } else {
    duration = p.half_shake ? t / 2 : t / 4;
    props.rotation = run->noted_rotation;
    next = 1;
  }
  engine::TweenOptions opts;
  opts.time = duration;
  tween = engine_.tweens().to(obj, props, opts);
  // Set before the timer is made, since the timer's call to shake_step reads it to know which step
  // is due.
  run->step = next;
  // The step timer holds the run; cancelling it ends the shake.
  fields_.timer(*obj, run->timer_field) =
      engine_.timers().performWithDelay(duration, [this, run]() { shake_step(run); });
}

std::shared_ptr<UiEffects::ShakeEffect> UiEffects::add_shake_effect(const engine::ObjectPtr& obj,
                                                                    AddShakeParams p) {
  if (!obj) {
    log("No object!");
    return nullptr;
  }
  // Nothing moves until start_shake. The caller must keep the returned pointer, because the effect
  // and its tweens refer to it only weakly, and this UiEffects must outlive it.
  auto fx = std::make_shared<ShakeEffect>();
  fx->fx_ = this;
  fx->obj_ = obj;
  fx->params_ = std::move(p);
  // The pose to return to is the one at this moment, not the one at the first start_shake.
  fx->orig_angle_ = obj->rotation;
  fx->orig_anchor_x_ = obj->anchorX;
  fx->orig_anchor_y_ = obj->anchorY;
  fx->self_ = fx;
  return fx;
}

void UiEffects::ShakeEffect::start_shake() {
  auto obj = obj_.lock();
  if (!alive(obj)) return;
  const auto& p = params_;
  // start_shake also runs for each further step; an empty loop_cnt_ marks the first call, so the
  // pivot is shifted just once.
  if (!loop_cnt_) {
    loop_cnt_ = 0;
    shift_pivot(*obj, p.xReference_offset, p.yReference_offset, +1);
  }
  engine::Tween& tween = fx_->fields_.tween(*obj, p.name);
  fx_->engine_.tweens().cancel(tween);

  engine::TweenProps props;
  engine::TweenOptions opts;
  if (step_ == 1) {
    cycle_time_ = cycle_time(fx_->engine_.random(), p.time_min, p.time_max.value_or(p.time_min));
    props.rotation = p.angle;
    opts.time = cycle_time_ / 4;
  } else if (step_ == 2) {
    props.rotation = -p.angle;
    opts.time = cycle_time_ / 2;
  } else {
    props.rotation = orig_angle_;
    opts.time = cycle_time_ / 4;
  }
  // A strong pointer here would let the effect keep itself alive through its own tween; this way
  // dropping the caller's pointer ends the chain at the next completion.
  std::weak_ptr<ShakeEffect> weak = self_;
  opts.onComplete = [weak]() {
    auto self = weak.lock();
    if (!self) return;
    // Steps count from 1 and callbacks from 0. Unlike in the keyframe effects, the last step has
    // its callback too, in each cycle.
    const std::size_t done = static_cast<std::size_t>(self->step_ - 1);
    if (done < self->params_.step_callbacks.size() && self->params_.step_callbacks[done])
      self->params_.step_callbacks[done]();
    if (self->step_ == 3) {
      self->step_ = 1;
      self->loop_cnt_ = self->loop_cnt_.value_or(0) + 1;
    } else {
      ++self->step_;
    }
    if (self->params_.loops && self->loop_cnt_ && *self->loop_cnt_ >= *self->params_.loops) {
      // stop_shake reads loop_cnt_ to decide whether the pivot offset has to be undone, so the
      // count is cleared only afterwards. Clearing it lets a new start shift the pivot again.
      self->stop_shake();
      self->loop_cnt_.reset();
      if (self->params_.callback) self->params_.callback();
      return;
    }
    self->start_shake();
  };
  tween = fx_->engine_.tweens().to(obj, props, std::move(opts));
}

void UiEffects::ShakeEffect::stop_shake(bool keep_pose) {
  auto obj = obj_.lock();
  if (!obj) return;
  engine::Tween& tween = fx_->fields_.tween(*obj, params_.name);
  fx_->engine_.tweens().cancel(tween);
  tween = {};
  // Keeping the pose also keeps step_ and loop_cnt_, so the next start_shake takes up the
  // interrupted step without shifting the pivot again.
  if (keep_pose) return;
  obj->rotation = orig_angle_;
  step_ = 1;
  obj->anchorX = orig_anchor_x_;
  obj->anchorY = orig_anchor_y_;
  if (loop_cnt_) {
    obj->x -= params_.xReference_offset;
    obj->y -= params_.yReference_offset;
  }
}

// --- moves and pulses ------------------------------------------------------------------------------

std::string UiEffects::arc_transition(const engine::ObjectPtr& obj, ArcParams p) {
  if (!obj) return p.tag;
  // One sideways tween and two vertical ones draw the arc: from (0, 300) with radius 100 the
  // object rises to y = 200 at x = 100 and lands at (200, 300).
  const double sx = p.start_x.value_or(obj->x);
  const double sy = p.start_y.value_or(obj->y);
  engine::TweenOptions across;
  across.time = p.time;
  across.easing = engine::easing::inOutSine;
  across.tag = p.tag;
  // The callback hangs on the sideways tween because that one lasts the full time.
  across.onComplete = p.callback;
  engine::TweenProps to_x;
  to_x.x = sx + 2 * p.radius;
  engine_.tweens().to(obj, to_x, std::move(across));

  engine::TweenOptions up;
  up.time = p.time / 2;
  up.easing = engine::easing::outSine;
  up.tag = p.tag;
  engine::TweenProps to_top;
  // flatten_by scales the height only: 0.5 halves the rise while the width stays at two radii.
  to_top.y = sy - p.radius * p.flatten_by;
  engine_.tweens().to(obj, to_top, up);

  engine::TweenOptions down;
  down.time = p.time / 2;
  // Starts when the rise ends, so the two vertical tweens do not work on y at the same time.
  down.delay = p.time / 2;
  down.easing = engine::easing::inSine;
  down.tag = p.tag;
  engine::TweenProps back;
  back.y = sy;
  engine_.tweens().to(obj, back, down);
  return p.tag;
}

void UiEffects::hint_bounce(const engine::ObjectPtr& obj, double base, Callback on_complete, double strength,
                            double delay) {
  if (!obj) return log("No object!");
  engine_.tweens().cancel(fields_.tween(*obj, "transition"));
  // A cancelled pulse may have left the object partly scaled, so each hint begins from base.
  obj->xScale = obj->yScale = base;
  struct Pulse {
    double scale, time;
    engine::Easing easing;
  };
  // With base 1 and strength 1 the scale goes to 1.1, 1, 1.15 and 1 in 680 ms. Strength scales
  // only the excess over base, so 0 leaves no visible pulse.
  auto pulses = std::make_shared<std::vector<Pulse>>(std::vector<Pulse>{
      {(1 + 0.1 * strength) * base, 80, engine::easing::outSine},
      {base, 200, engine::easing::inOutSine},
      {(1 + 0.15 * strength) * base, 200, engine::easing::inOutSine},
      {base, 200, engine::easing::inOutSine},
  });
  std::weak_ptr<engine::DisplayObject> weak = obj;
  // The function refers to itself weakly, as a strong capture would be a cycle that is never
  // freed. Between steps the strong self in onComplete keeps it alive.
  auto step = std::make_shared<std::function<void(std::size_t)>>();
  *step = [this, weak, pulses, on_complete, delay, step_ref = std::weak_ptr(step)](std::size_t i) {
    auto o = weak.lock();
    auto self = step_ref.lock();
    if (!alive(o) || !self) return;
    engine::TweenProps props;
    props.xScale = props.yScale = (*pulses)[i].scale;
    engine::TweenOptions opts;
    opts.time = (*pulses)[i].time;
    opts.easing = (*pulses)[i].easing;
    // The delay comes before the first pulse only, not between pulses.
    if (i == 0) opts.delay = delay;
    opts.onComplete = [self, i, pulses, on_complete]() {
      if (i + 1 < pulses->size())
        (*self)(i + 1);
      else if (on_complete)
        on_complete();
    };
    fields_.tween(*o, "transition") = engine_.tweens().to(o, props, std::move(opts));
  };
  (*step)(0);
}

}  // namespace shell
