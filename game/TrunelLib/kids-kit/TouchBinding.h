// One touch listener on one display object, bound to an owner that may go before the object does: the
// owner's handler is reached through a weak reference, and unbinding (or the binding's end) removes
// the listener.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/Display.h"

namespace TrunelLib::kids_kit {

class TouchBinding {
 public:
  TouchBinding() = default;
  TouchBinding(const TouchBinding&) = delete;
  TouchBinding& operator=(const TouchBinding&) = delete;
  ~TouchBinding() { unbind(); }

  // Listens on object unless already listening; the handler runs while owner lives (a touch after the
  // owner has gone is not consumed).
  template <class Owner>
  void bind(const engine::ObjectPtr& object, const std::shared_ptr<Owner>& owner,
            bool (Owner::*handler)(const engine::TouchEvent&)) {
    if (!object || id_) return;
    std::weak_ptr<Owner> weak = owner;
    object_ = object;
    id_ = object->addTouchListener([weak, handler](const engine::TouchEvent& event) {
      const auto self = weak.lock();
      return self ? ((*self).*handler)(event) : false;
    });
  }
  void unbind() {
    if (const auto object = object_.lock(); object && id_) object->removeListener(*id_);
    id_.reset();
  }
  bool bound() const { return id_.has_value(); }

 private:
  engine::WeakObject object_;
  std::optional<engine::ListenerId> id_;
};

// A drag's move: the touched object goes to where it stood when the touch began plus the finger's travel
// since then, and the moved object (when another one) with it. Answers the touched object's old
// position.
inline engine::Point followFinger(engine::DisplayObject& touched, const engine::WeakObject& moved,
                                  double xStart, double yStart, const engine::TouchEvent& event) {
  const engine::Point old{touched.x, touched.y};
  touched.x = xStart + (event.x - event.xStart);
  touched.y = yStart + (event.y - event.yStart);
  if (const auto other = moved.lock()) {
    other->x = touched.x;
    other->y = touched.y;
  }
  return old;
}

}  // namespace TrunelLib::kids_kit
