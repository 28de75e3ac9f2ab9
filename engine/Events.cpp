#include "engine/Events.h"

#include <algorithm>

#include "engine/Errors.h"

namespace engine {

namespace {
template <class E>
bool alive(const E& e) {
  return !e.removed && (!e.has_owner || !e.owner.expired());
}
}  // namespace

template <class F>
void Events::compact(std::vector<Entry<F>>& v) {
  std::erase_if(v, [](const Entry<F>& e) { return !alive(e); });
}

ListenerId Events::addEventListener(const std::string& name, Listener fn) {
  named_.push_back({next_id_, name, false, {}, std::make_shared<decltype(fn)>(std::move(fn))});
  return next_id_++;
}

ListenerId Events::addEventListener(const std::string& name, std::weak_ptr<const void> owner, Listener fn) {
  named_.push_back({next_id_, name, true, std::move(owner), std::make_shared<decltype(fn)>(std::move(fn))});
  return next_id_++;
}

bool Events::mark_removed(ListenerId id) {
  auto mark = [id](auto& v) {
    for (auto& e : v)
      if (e.id == id) {
        e.removed = true;
        return true;
      }
    return false;
  };
  return mark(named_) || mark(frame_) || mark(key_);
}

void Events::removeEventListener(ListenerId id) {
  if (!mark_removed(id)) return;
  if (dispatch_depth_ == 0) {
    compact(named_);
    compact(frame_);
    compact(key_);
  }
}

std::size_t Events::listenerCount(const std::string& name) const {
  return static_cast<std::size_t>(
      std::count_if(named_.begin(), named_.end(), [&](const auto& e) { return e.name == name && alive(e); }));
}

void Events::dispatchEvent(const std::string& name, nlohmann::json payload) {
  if (payload.is_object() && !payload.contains("name")) payload["name"] = name;
  ++dispatch_depth_;
  // Only listeners present when the dispatch starts take part; index-based since the vector can grow.
  const std::size_t n = named_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (named_[i].name != name || !alive(named_[i])) continue;
    auto fn = named_[i].fn;  // held: the listener may remove itself
    errors_.guard("event listener", name, [&] { (*fn)(payload); });
  }
  if (--dispatch_depth_ == 0) compact(named_);
}

ListenerId Events::addFrameListener(FrameListener fn) {
  frame_.push_back({next_id_, "enterFrame", false, {}, std::make_shared<decltype(fn)>(std::move(fn))});
  return next_id_++;
}

ListenerId Events::addFrameListener(std::weak_ptr<const void> owner, FrameListener fn) {
  frame_.push_back(
      {next_id_, "enterFrame", true, std::move(owner), std::make_shared<decltype(fn)>(std::move(fn))});
  return next_id_++;
}

void Events::dispatchFrame(double dt_ms) {
  ++dispatch_depth_;
  const std::size_t n = frame_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!alive(frame_[i])) continue;
    auto fn = frame_[i].fn;
    errors_.guard("enterFrame", [&] { (*fn)(dt_ms); });
  }
  if (--dispatch_depth_ == 0) compact(frame_);
}

ListenerId Events::addKeyListener(KeyListener fn) {
  key_.push_back({next_id_, "key", false, {}, std::make_shared<decltype(fn)>(std::move(fn))});
  return next_id_++;
}

bool Events::dispatchKey(const KeyEvent& e) {
  ++dispatch_depth_;
  bool consumed = false;
  for (std::size_t i = key_.size(); i-- > 0 && !consumed;) {
    if (!alive(key_[i])) continue;
    auto fn = key_[i].fn;
    errors_.guard("key listener", [&] { consumed = (*fn)(e); });
  }
  if (--dispatch_depth_ == 0) compact(key_);
  return consumed;
}

}  // namespace engine
