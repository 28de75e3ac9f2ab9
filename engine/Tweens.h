#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Easing.h"
#include "engine/Owner.h"

namespace engine {

class Errors;

// Target values of a tween; absent fields are left alone.
struct TweenProps {
  std::optional<double> x, y, xScale, yScale, rotation, alpha, width, height;
  // Corner offsets of an image's or rectangle's quad.
  std::optional<double> x1, y1, x2, y2, x3, y3, x4, y4;
};

struct TweenOptions {
  double time = 500;  // ms
  double delay = 0;   // ms
  Easing easing = easing::linear;
  int iterations = 1;  // 0 or -1: for ever (each iteration starts again from the start values)
  std::string tag;
  std::function<void()> onStart;
  std::function<void()> onComplete;
  std::function<void()> onCancel;
  // Props are offsets from the current values rather than targets.
  bool delta = false;
};

namespace detail {
struct TweenState;
}

// A handle to a tween. Operations on a finished or cancelled tween are harmless.
class Tween {
 public:
  Tween() = default;
  bool active() const;
  bool paused() const;
  explicit operator bool() const { return state_ != nullptr; }

 private:
  friend class Tweens;
  explicit Tween(std::shared_ptr<detail::TweenState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::TweenState> state_;
};

// Tweens of display-object properties on the loop's clock. A tween ends silently (no completion callback)
// once its object, or a value tween's owner, ends (see Owner).
class Tweens {
 public:
  explicit Tweens(Errors& errors) : errors_(errors) {}

  Tween to(const ObjectPtr& obj, const TweenProps& props, TweenOptions opts);
  // From the given values to the object's current ones (applied at once, also during the delay).
  Tween from(const ObjectPtr& obj, const TweenProps& props, TweenOptions opts);
  // A tween of a plain value, for anything that is not a display property, bound to `owner`.
  Tween value(Owner owner, double from, double to, std::function<void(double)> set, TweenOptions opts);

  void cancel(const Tween& t);
  void pause(const Tween& t);
  void resume(const Tween& t);
  // By tag; an empty tag matches nothing.
  void cancel(const std::string& tag);
  void pause(const std::string& tag);
  void resume(const std::string& tag);
  // Every tween of an object.
  void cancel(const DisplayObject* obj);
  void pause(const DisplayObject* obj);
  void resume(const DisplayObject* obj);
  void cancelAll();
  void pauseAll();
  void resumeAll();
  std::size_t activeCount() const;

  // Called by the loop with the clock's time.
  void update(double now_ms);

 private:
  Tween start(std::shared_ptr<detail::TweenState> s);
  template <class Pred, class Op>
  void each(Pred pred, Op op);

  Errors& errors_;
  double now_ms_ = 0;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace engine
