#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

class DisplayObject;

// What a timer, tween or listener is bound to: it ends once its owner does. A display object ends when
// it is removed from the display or destroyed, whichever comes first (moving it into another group is
// not a removal); any other owner ends when its last shared_ptr goes. A default Owner is none: what is
// bound to it ends only when cancelled or removed by hand. An owner is held for as long as a callback
// bound to it runs, so the callback may use it by a plain pointer even when it lets go of the last
// reference to it.
class Owner {
 public:
  Owner() = default;
  // Implicit, so that a call passes its owner as a shared_ptr or weak_ptr of any kind.
  template <class T>
  Owner(const std::shared_ptr<T>& owner) : Owner(std::weak_ptr<T>(owner)) {}
  template <class T>
  Owner(const std::weak_ptr<T>& owner) : life_(owner), bound_(true) {
    if constexpr (std::is_base_of_v<DisplayObject, T>) {
      if (const auto alive = owner.lock()) bind_object(alive.get());
    }
  }

  bool bound() const { return bound_; }
  // Removed (since it was bound, or now) or destroyed; never for no owner.
  bool ended() const;
  // The display object bound, while it lives; null for other owners.
  const DisplayObject* object() const;
  // Keeps the owner alive while held (null when it is gone or there is none).
  std::shared_ptr<const void> hold() const { return life_.lock(); }

 private:
  void bind_object(const DisplayObject* object);

  std::weak_ptr<const void> life_;
  bool bound_ = false;
  const DisplayObject* object_ = nullptr;  // read only while life_ has not expired
  std::uint64_t removals_ = 0;             // the object's removal count when bound
};

}  // namespace engine
