#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"

namespace engine {

// A caller's reference to something the engine owns and may take away (a physics body, a particle
// emitter). It never dangles: once the thing is gone the handle answers false, and a use of it is
// refused with a log line naming what was used and how. The log is the engine's, which outlives the
// handles the game keeps.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::weak_ptr<T> target, Log& log, std::string what)
      : target_(std::move(target)), log_(&log), what_(std::move(what)) {}

  bool valid() const { return !target_.expired(); }
  explicit operator bool() const { return valid(); }
  // The thing, or null (logged, with `use` saying what was asked of it) when it is gone.
  T* get(std::string_view use) const {
    if (const auto t = target_.lock()) return t.get();
    if (log_) log_->print("ENGINE: " + what_ + " is gone; " + std::string(use) + " refused");
    return nullptr;
  }
  bool operator==(const Handle& other) const {
    return !target_.owner_before(other.target_) && !other.target_.owner_before(target_);
  }

 private:
  std::weak_ptr<T> target_;
  Log* log_ = nullptr;
  std::string what_;
};

}  // namespace engine
