/*
 * Keeps tweens, timers and other fields in a side table keyed by a display object's address, each
 * entry guarded by a weak pointer to its object. Writers go through entry(), which makes or
 * replaces an entry, while find() and holds() only look and treat a dead object's entry as absent.
 */
#include "game/shell/object_fields.h"

#include <algorithm>

namespace shell {

ObjectFields::Entry& ObjectFields::entry(const engine::DisplayObject& obj) {
  auto it = entries_.find(&obj);
  // An entry left by an object that died at the same address belongs to no one.
  if (it != entries_.end() && it->second.owner.expired()) {
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) {
    if (entries_.size() >= prune_at_) prune();
    Entry e;
    // The object must already be owned by a shared_ptr: without one the weak pointer is empty and
    // the entry counts as dead at once.
    e.owner = obj.weak_from_this();
    it = entries_.emplace(&obj, std::move(e)).first;
  }
  return it->second;
}

void ObjectFields::prune() {
  std::erase_if(entries_, [](const auto& kv) { return kv.second.owner.expired(); });
  // Doubling keeps sweeps rare: 100 survivors put the next one at 200 entries, 10 at the floor of
  // 64.
  prune_at_ = std::max<std::size_t>(64, entries_.size() * 2);
}

ObjectFields::Fields& ObjectFields::of(const engine::DisplayObject& obj) { return entry(obj).fields; }

ObjectFields::Fields* ObjectFields::find(const engine::DisplayObject& obj) {
  auto it = entries_.find(&obj);
  if (it == entries_.end() || it->second.owner.expired()) return nullptr;
  return &it->second.fields;
}

std::uint64_t ObjectFields::claim(const engine::DisplayObject& obj, const std::string& field) {
  // One counter serves all objects and fields, so a serial from before forget() cannot match a
  // later claim.
  const std::uint64_t serial = next_serial_++;
  entry(obj).serials[field] = serial;
  return serial;
}

bool ObjectFields::holds(const engine::DisplayObject& obj, const std::string& field, std::uint64_t serial) {
  auto it = entries_.find(&obj);
  if (it == entries_.end() || it->second.owner.expired()) return false;
  auto s = it->second.serials.find(field);
  return s != it->second.serials.end() && s->second == serial;
}

void ObjectFields::forget(const engine::DisplayObject& obj) { entries_.erase(&obj); }

}  // namespace shell
