/*
 * Decides whether an owner has ended, from its lifetime and its removal count.
 */
#include "engine/Owner.h"

#include "engine/Display.h"

namespace engine {

void Owner::bind_object(const DisplayObject* object) {
  object_ = object;
  removals_ = object->removals();
}

bool Owner::ended() const {
  if (!bound_) return false;
  if (life_.expired()) return true;
  // The count also catches an object removed and inserted again since binding.
  return object_ && (object_->removed() || object_->removals() != removals_);
}

const DisplayObject* Owner::object() const { return life_.expired() ? nullptr : object_; }

}  // namespace engine
