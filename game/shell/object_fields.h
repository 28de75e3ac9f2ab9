#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/Display.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"

namespace shell {

// Named fields that the game's modules attach to display objects: the running tween of an effect
// ("bounce", "transition", ...), an object's own timer, sound channel and mask. Effects find and cancel
// each other's tweens through them, and a managed object releases its items' fields when it removes them.
class ObjectFields {
 public:
  struct Fields {
    std::map<std::string, engine::Tween> tweens;
    std::map<std::string, engine::Timer> timers;
    std::optional<int> sound_channel;
    std::optional<std::string> mask;  // the mask image set on the object
    bool ignore_pause = false;
  };

  // The fields of a live object, made empty on first use.
  Fields& of(const engine::DisplayObject& obj);
  // The fields of an object if it has any, else null.
  Fields* find(const engine::DisplayObject& obj);

  engine::Tween& tween(const engine::DisplayObject& obj, const std::string& field) {
    return of(obj).tweens[field];
  }
  engine::Timer& timer(const engine::DisplayObject& obj, const std::string& field) {
    return of(obj).timers[field];
  }

  // Who set a tween field last: every claim returns a new serial, so an effect can tell whether a later
  // call has taken its field over.
  std::uint64_t claim(const engine::DisplayObject& obj, const std::string& field);
  bool holds(const engine::DisplayObject& obj, const std::string& field, std::uint64_t serial);

  // Forgets every field of the object.
  void forget(const engine::DisplayObject& obj);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const engine::DisplayObject> owner;
    Fields fields;
    std::map<std::string, std::uint64_t> serials;
  };
  Entry& entry(const engine::DisplayObject& obj);
  void prune();

  std::unordered_map<const engine::DisplayObject*, Entry> entries_;
  std::uint64_t next_serial_ = 1;
  std::size_t prune_at_ = 64;
};

}  // namespace shell
