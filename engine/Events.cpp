/*
 * Keeps named, per-frame and key listeners in separate lists and dispatches to them. Each listener
 * runs under its own guard, so one that throws is reported and the next still gets its turn. All
 * three kinds draw ids from one counter.
 */
#include "engine/Events.h"

#include "engine/Errors.h"

namespace engine {

ListenerId Events::addEventListener(const std::string& name, Listener fn) {
  return addEventListener(name, Owner{}, std::move(fn));
}

ListenerId Events::addEventListener(const std::string& name, Owner owner, Listener fn) {
  named_[name].add(next_id_, std::move(owner), std::move(fn));
  return next_id_++;
}

// The id alone is enough: no two lists share one, so the search can stop at the first hit.
void Events::removeEventListener(ListenerId id) {
  if (frame_.remove(id) || key_.remove(id)) return;
  for (auto& [name, list] : named_)
    if (list.remove(id)) return;
}

std::size_t Events::listenerCount(const std::string& name) const {
  const auto it = named_.find(name);
  return it == named_.end() ? 0 : it->second.size();
}

void Events::dispatchEvent(const std::string& name, nlohmann::json payload) {
  // The payload was taken by value, so the caller's object stays unchanged; an array or a plain
  // value passes through without a name.
  if (payload.is_object() && !payload.contains("name")) payload["name"] = name;
  const auto it = named_.find(name);
  if (it == named_.end()) return;
  // The map's nodes stay put when a listener adds one for another name.
  it->second.dispatch([&](const Listener& fn) {
    errors_.guard("event listener", name, [&] { fn(payload); });
    return false;
  });
}

ListenerId Events::addFrameListener(FrameListener fn) { return addFrameListener(Owner{}, std::move(fn)); }

ListenerId Events::addFrameListener(Owner owner, FrameListener fn) {
  frame_.add(next_id_, std::move(owner), std::move(fn));
  return next_id_++;
}

void Events::dispatchFrame(double dt_ms) {
  frame_.dispatch([&](const FrameListener& fn) {
    errors_.guard("enterFrame", [&] { fn(dt_ms); });
    return false;
  });
}

ListenerId Events::addKeyListener(KeyListener fn) { return addKeyListener(Owner{}, std::move(fn)); }

ListenerId Events::addKeyListener(Owner owner, KeyListener fn) {
  key_.add(next_id_, std::move(owner), std::move(fn));
  return next_id_++;
}

bool Events::dispatchKey(const KeyEvent& e) {
  return key_.dispatch(
      [&](const KeyListener& fn) {
        // Stays false when the listener throws, so the key goes on to older listeners. With ids 4
        // and 7 added in that order, 7 runs first, and 4 sees the key only if 7 did not consume
        // it.
        bool consumed = false;
        errors_.guard("key listener", [&] { consumed = fn(e); });
        return consumed;
      },
      /*newest_first=*/true);
}

}  // namespace engine
