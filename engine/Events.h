#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "engine/Listeners.h"
#include "engine/Owner.h"

namespace engine {

class Errors;

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;  // "back", "q", "escape", ...
  KeyPhase phase = KeyPhase::Down;
};

// Program-wide events: named events with JSON payloads (the system's own and the program's), the
// per-frame event, key events and the system events "applicationStart", "applicationSuspend",
// "applicationResume", "applicationExit" (dispatched as the named event "system" with {"type": ...}).
// Listeners follow the rule of ListenerList for changes during a dispatch.
class Events {
 public:
  using Listener = std::function<void(const nlohmann::json&)>;
  using FrameListener = std::function<void(double dt_ms)>;
  using KeyListener = std::function<bool(const KeyEvent&)>;  // true: consumed

  explicit Events(Errors& errors) : errors_(errors) {}

  ListenerId addEventListener(const std::string& name, Listener fn);
  // A listener bound to an owner: it ends with it (see Owner).
  ListenerId addEventListener(const std::string& name, Owner owner, Listener fn);
  void removeEventListener(ListenerId id);
  // The payload gets "name" set to the event's name when it is an object without one.
  void dispatchEvent(const std::string& name, nlohmann::json payload = nlohmann::json::object());
  std::size_t listenerCount(const std::string& name) const;

  ListenerId addFrameListener(FrameListener fn);
  ListenerId addFrameListener(Owner owner, FrameListener fn);
  void removeFrameListener(ListenerId id) { removeEventListener(id); }
  void dispatchFrame(double dt_ms);

  // Key listeners run newest first until one consumes; returns whether one did.
  ListenerId addKeyListener(KeyListener fn);
  ListenerId addKeyListener(Owner owner, KeyListener fn);
  void removeKeyListener(ListenerId id) { removeEventListener(id); }
  bool dispatchKey(const KeyEvent& e);

  void dispatchSystem(const std::string& type) { dispatchEvent("system", {{"type", type}}); }

 private:
  Errors& errors_;
  ListenerId next_id_ = 1;
  std::unordered_map<std::string, ListenerList<Listener>> named_;
  ListenerList<FrameListener> frame_;
  ListenerList<KeyListener> key_;
};

}  // namespace engine
