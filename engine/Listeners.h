#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Owner.h"

namespace engine {

using ListenerId = std::uint64_t;

// The one listener list of the engine (display objects, sprites, input, events, physics), with one rule
// for changes during a dispatch: the listeners present when a dispatch begins take part, in order; one
// removed meanwhile is not called after its removal; one added meanwhile first runs on the next dispatch.
// A listener given an owner ends once the owner ends (see Owner). Closures are held shared, so a dispatch
// runs a listener that removes itself without copying it.
template <class Fn>
class ListenerList {
 public:
  // `id` comes from the caller, so that several lists can share one id space.
  void add(ListenerId id, Fn fn) { add(id, Owner{}, std::move(fn)); }
  void add(ListenerId id, Owner owner, Fn fn) {
    entries_.push_back({id, std::make_shared<Fn>(std::move(fn)), std::move(owner)});
  }
  // Whether the id was a live listener of this list.
  bool remove(ListenerId id) {
    for (auto& e : entries_)
      if (e.id == id && e.fn) {
        e.fn = nullptr;
        compact();
        return true;
      }
    return false;
  }
  void clear() {
    for (auto& e : entries_) e.fn = nullptr;
    compact();
  }
  bool empty() const { return size() == 0; }
  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += alive(e) ? 1 : 0;
    return n;
  }

  // Calls call(fn) for each listener by the rule above, oldest first (or newest first), until one call
  // answers true; returns whether one did. call may throw: the list stays sound.
  template <class Call>
  bool dispatch(Call&& call, bool newest_first = false) {
    Depth depth(*this);
    const std::size_t n = entries_.size();
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = newest_first ? n - 1 - k : k;
      if (!alive(entries_[i])) continue;
      const std::shared_ptr<Fn> fn = entries_[i].fn;  // held: the listener may remove itself
      const auto owner = entries_[i].owner.hold();    // and let go of its owner
      if (call(*fn)) return true;
    }
    return false;
  }

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Fn> fn;  // null once removed
    Owner owner;
  };
  struct Depth {
    explicit Depth(ListenerList& l) : list(l) { ++list.depth_; }
    ~Depth() {
      if (--list.depth_ == 0) list.compact();
    }
    ListenerList& list;
  };
  static bool alive(const Entry& e) { return e.fn && !e.owner.ended(); }
  // Entries go only outside a dispatch, so that the indices of a running one stay put.
  void compact() {
    if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !alive(e); });
  }

  std::vector<Entry> entries_;
  int depth_ = 0;
};

}  // namespace engine
