#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Errors;
using ListenerId = std::uint64_t;

enum class KeyPhase { Down, Up };

struct KeyEvent {
  std::string keyName;  // "back", "q", "escape", ...
  KeyPhase phase = KeyPhase::Down;
};

// Program-wide events: named events with JSON payloads (the system's own and the program's), the
// per-frame event, key events and the system events "applicationStart", "applicationSuspend",
// "applicationResume", "applicationExit" (dispatched as the named event "system" with {"type": ...}).
// Listeners may be added and removed during a dispatch: one added runs from the next dispatch on, one
// removed is not called after its removal.
class Events {
 public:
  using Listener = std::function<void(const nlohmann::json&)>;
  using FrameListener = std::function<void(double dt_ms)>;
  using KeyListener = std::function<bool(const KeyEvent&)>;  // true: consumed

  explicit Events(Errors& errors) : errors_(errors) {}

  ListenerId addEventListener(const std::string& name, Listener fn);
  // An object listener: dropped once its owner is gone.
  ListenerId addEventListener(const std::string& name, std::weak_ptr<const void> owner, Listener fn);
  void removeEventListener(ListenerId id);
  // The payload gets "name" set to the event's name when it is an object without one.
  void dispatchEvent(const std::string& name, nlohmann::json payload = nlohmann::json::object());
  std::size_t listenerCount(const std::string& name) const;

  ListenerId addFrameListener(FrameListener fn);
  ListenerId addFrameListener(std::weak_ptr<const void> owner, FrameListener fn);
  void removeFrameListener(ListenerId id) { removeEventListener(id); }
  void dispatchFrame(double dt_ms);

  // Key listeners run newest first until one consumes; returns whether one did.
  ListenerId addKeyListener(KeyListener fn);
  void removeKeyListener(ListenerId id) { removeEventListener(id); }
  bool dispatchKey(const KeyEvent& e);

  void dispatchSystem(const std::string& type) { dispatchEvent("system", {{"type", type}}); }

 private:
  template <class F>
  struct Entry {
    ListenerId id;
    std::string name;
    bool has_owner = false;
    std::weak_ptr<const void> owner;
    std::shared_ptr<F> fn;  // shared, so a dispatch holds it without copying the closure
    bool removed = false;
  };
  template <class F>
  static void compact(std::vector<Entry<F>>& v);
  bool mark_removed(ListenerId id);

  Errors& errors_;
  ListenerId next_id_ = 1;
  std::vector<Entry<Listener>> named_;
  std::vector<Entry<FrameListener>> frame_;
  std::vector<Entry<KeyListener>> key_;
  int dispatch_depth_ = 0;
};

}  // namespace engine
