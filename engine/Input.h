#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"

namespace engine {

class Stage;
class Errors;

// Turns pointer input (content coordinates) into touch and tap events. A touch goes to the objects under
// it from front to back until a listener consumes it; an object that takes the focus gets every later
// phase of that touch, and focus can move to another object mid-touch.
class Input {
 public:
  static constexpr double kTapSlop = 10;  // content units a tap may wander

  Input(Stage& stage, Errors& errors) : stage_(stage), errors_(errors) {}

  // One phase of a touch. Objects are hit-tested at every phase unless one holds the touch's focus;
  // a touch that never went further than kTapSlop from its start also sends a tap on its end to the objects
  // under the end point. The system layer (native alerts) is hit-tested before the stage.
  void touch(TouchPhase phase, double x, double y, int id = 0);
  // Cancels every open touch at its last point (a lost window focus).
  void cancelAll();

  // Sends every later phase of an open touch to obj alone; nullptr releases the focus. Asking for the
  // focus of a touch that is not open changes nothing.
  void setFocus(DisplayObject* obj, int id = 0);
  DisplayObject* focus(int id = 0) const;

  // Runtime touch listeners hear touches that no object consumed; one bound to an owner ends with it.
  ListenerId addRuntimeTouchListener(TouchListener fn);
  ListenerId addRuntimeTouchListener(Owner owner, TouchListener fn);
  void removeRuntimeTouchListener(ListenerId id);

  // Objects under a content point, front to back, that would receive a touch there.
  std::vector<DisplayObject*> hits(double x, double y) const;

  // The keyboard: while an object holds it (a text field), typed text and the editing keys go to its
  // receiver instead of the key events. It ends with its owner; nullptr releases it.
  using KeyboardReceiver = std::function<void(const std::string& text, const std::string& key)>;
  void setKeyboardFocus(const ObjectPtr& owner, KeyboardReceiver receiver);
  void releaseKeyboardFocus() { setKeyboardFocus(nullptr, {}); }
  const DisplayObject* keyboardFocus() const;
  // Typed text (UTF-8), or an editing key ("deleteBack", "enter"); false when nothing holds the keyboard.
  bool typeText(const std::string& text);
  bool typeKey(const std::string& key);

 private:
  struct Open {
    double xStart = 0, yStart = 0;
    double x = 0, y = 0;    // last point
    bool wandered = false;  // went further than kTapSlop from the start: no tap
    std::weak_ptr<DisplayObject> focus;
  };
  using Wants = bool (DisplayObject::*)() const;
  // Receivers (objects with the wanted listeners) under a point, front to back, held alive.
  std::vector<ObjectPtr> receivers(double x, double y, Wants wants) const;
  bool deliver(TouchEvent e, int id);
  void tap(double x, double y);

  Stage& stage_;
  Errors& errors_;
  std::map<int, Open> open_;
  ListenerList<TouchListener> runtime_;
  std::weak_ptr<DisplayObject> keyboard_owner_;
  KeyboardReceiver keyboard_;
  ListenerId next_id_ = 1;
};

}  // namespace engine
