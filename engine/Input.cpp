/*
 * Follows each touch by its id from its first phase to its last and offers every phase to
 * listeners. A phase goes to the object holding that touch's focus, else to the objects found by a
 * fresh hit test, and last to the runtime listeners. The touch's record stays in the open map
 * while its phase is delivered, so listeners can still read or move the focus, and a closing phase
 * erases it before a possible tap. Receivers are collected and held alive before any listener
 * runs, so listeners may change the display tree.
 */
#include "engine/Input.h"

#include <cmath>

#include "engine/Errors.h"
#include "engine/Stage.h"

namespace engine {

namespace {

// Walks one subtree front to back. Returns whether the point lies on anything touchable in it; objects
// with the wanted listeners are collected, a group after the children it contains the point through.
// An object takes part while shown (visible and not fully transparent, its ancestors too) or when it
// is hit-testable; a hit-testable group lets its subtree take part.
bool walk(const ObjectPtr& obj, const Affine& parent_to_content, bool parent_shown, Point p,
          bool (DisplayObject::*wants)() const, std::vector<ObjectPtr>& out) {
  const bool shown = (parent_shown && obj->isVisible && obj->alpha > 0) || obj->isHitTestable;
  const Affine to_content = parent_to_content * obj->localTransform();
  const Point local = to_content.inverse().apply(p);
  if (const auto* group = obj->asGroup()) {
    if (obj->kind() == DisplayObject::Kind::Container &&
        static_cast<const Container*>(group)->clips(local.x, local.y))
      return false;
    // No listener runs during the walk, so the children can't change under it.
    bool hit = false;
    const auto& children = group->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      // The call stands left of ||, so siblings behind one already hit are still walked and
      // collected.
      hit = walk(*it, to_content, shown, p, wants, out) || hit;
    }
    // A group has no area of its own here: it is hit only through a child.
    if (hit && shown && ((*obj).*wants)()) out.push_back(obj);
    return hit;
  }
  if (!shown || !obj->containsLocal(local.x, local.y)) return false;
  if (((*obj).*wants)()) out.push_back(obj);
  return true;
}

}  // namespace

std::vector<ObjectPtr> Input::receivers(double x, double y, Wants wants) const {
  std::vector<ObjectPtr> out;
  // The system layer goes first, so its objects come before the stage's in the result.
  for (const auto& layer : {stage_.systemLayerPtr(), stage_.rootPtr()}) {
    walk(layer, Affine{}, true, {x, y}, wants, out);
  }
  return out;
}

std::vector<DisplayObject*> Input::hits(double x, double y) const {
  std::vector<DisplayObject*> out;
  // The pointers are borrowed: the references that held the objects end with this loop.
  for (const ObjectPtr& o : receivers(x, y, &DisplayObject::hasTouchListeners)) out.push_back(o.get());
  return out;
}

void Input::touch(TouchPhase phase, double x, double y, int id) {
  // Began restarts an id that is still open; any other phase of an unknown id opens it with this
  // point as its start.
  if (phase == TouchPhase::Began || !open_.contains(id)) open_[id] = Open{x, y, x, y, false, {}};
  Open& open = open_[id];
  open.x = x;
  open.y = y;
  // Wandering sticks: from (100, 100), a move to (106, 108) is exactly 10 away and still allows a
  // tap, (107, 108) rules it out even if the touch returns.
  if (std::hypot(x - open.xStart, y - open.yStart) > kTapSlop) open.wandered = true;
  const TouchEvent e{phase, x, y, open.xStart, open.yStart, id, nullptr};
  const bool ends = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
  deliver(e, id);
  if (!ends) return;
  // Looked up again, because a listener may have called cancelAll, which erases the entry `open`
  // refers to.
  auto it = open_.find(id);
  const bool is_tap = phase == TouchPhase::Ended && it != open_.end() && !it->second.wandered;
  if (it != open_.end()) open_.erase(it);
  if (is_tap) tap(x, y);
}

bool Input::deliver(TouchEvent e, int id) {
  bool consumed = false;
  auto run = [&](const ObjectPtr& target) {
    e.target = target.get();
    errors_.guard("touch listener", target->name, [&] { consumed = target->dispatchTouch(e); });
  };
  // Reads the focus afresh on each call, since a listener may move it, remove the focused object
  // or close the touch.
  auto focused = [&]() -> ObjectPtr {
    auto it = open_.find(id);
    if (it == open_.end()) return nullptr;
    auto f = it->second.focus.lock();
    return f && !f->removed() ? f : nullptr;
  };
  if (ObjectPtr f = focused()) {
    run(f);
    // Counts as consumed whatever the listener answered, so neither the objects below nor the
    // runtime listeners hear a focused touch.
    return true;
  }
  for (const ObjectPtr& target : receivers(e.x, e.y, &DisplayObject::hasTouchListeners)) {
    if (target->removed()) continue;  // removed by an earlier listener of this event
    run(target);
    if (consumed) return true;
    // A listener that took the focus without consuming still ends the propagation: the touch is its.
    if (focused()) return true;
  }
  e.target = nullptr;
  return runtime_.dispatch([&](const TouchListener& fn) {
    errors_.guard("runtime touch listener", [&] { consumed = fn(e); });
    return consumed;
  });
}

void Input::tap(double x, double y) {
  const TapEvent base{x, y, 1, nullptr};
  // A new hit test, so the tap sees the display as the touch listeners left it.
  for (const ObjectPtr& target : receivers(x, y, &DisplayObject::hasTapListeners)) {
    if (target->removed()) continue;
    TapEvent e = base;
    e.target = target.get();
    bool consumed = false;
    errors_.guard("tap listener", target->name, [&] { consumed = target->dispatchTap(e); });
    if (consumed) return;
  }
}

void Input::setKeyboardFocus(const ObjectPtr& owner, KeyboardReceiver receiver) {
  // Held weakly, so holding the keyboard doesn't keep the owner alive.
  keyboard_owner_ = owner;
  keyboard_ = owner ? std::move(receiver) : KeyboardReceiver{};
}

const DisplayObject* Input::keyboardFocus() const {
  const auto owner = keyboard_owner_.lock();
  return owner && !owner->removed() && keyboard_ ? owner.get() : nullptr;
}

bool Input::typeText(const std::string& text) {
  if (!keyboardFocus()) return false;
  const auto receiver = keyboard_;  // it may move the keyboard elsewhere
  errors_.guard("keyboard input", [&] { receiver(text, ""); });
  return true;
}

bool Input::typeKey(const std::string& key) {
  if (!keyboardFocus()) return false;
  // Copied because the receiver may replace keyboard_, which would destroy the function while it
  // runs.
  const auto receiver = keyboard_;
  errors_.guard("keyboard input", [&] { receiver("", key); });
  return true;
}

void Input::cancelAll() {
  std::vector<std::pair<int, Point>> open;
  // Copied first, since touch erases from open_ on Cancelled and would invalidate the iteration.
  for (const auto& [id, o] : open_) open.emplace_back(id, Point{o.x, o.y});
  for (const auto& [id, p] : open) touch(TouchPhase::Cancelled, p.x, p.y, id);
}

void Input::setFocus(DisplayObject* obj, int id) {
  auto it = open_.find(id);
  if (it == open_.end()) return;
  it->second.focus = obj ? obj->weak_from_this() : std::weak_ptr<DisplayObject>{};
}

DisplayObject* Input::focus(int id) const {
  auto it = open_.find(id);
  if (it == open_.end()) return nullptr;
  auto f = it->second.focus.lock();
  // A removed object no longer counts as the focus, even while something else keeps it alive.
  return f && !f->removed() ? f.get() : nullptr;
}

ListenerId Input::addRuntimeTouchListener(TouchListener fn) {
  return addRuntimeTouchListener(Owner{}, std::move(fn));
}

ListenerId Input::addRuntimeTouchListener(Owner owner, TouchListener fn) {
  runtime_.add(next_id_, std::move(owner), std::move(fn));
  return next_id_++;
}

void Input::removeRuntimeTouchListener(ListenerId id) { runtime_.remove(id); }

}  // namespace engine
