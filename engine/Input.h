#pragma once
#include <map>
#include <memory>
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

  void touch(TouchPhase phase, double x, double y, int id = 0);
  // Cancels every open touch (a lost window focus).
  void cancel_all();

  void setFocus(DisplayObject* obj, int id = 0);
  DisplayObject* focus(int id = 0) const;

  // Runtime touch listeners hear touches that no object consumed.
  ListenerId addRuntimeTouchListener(TouchListener fn);
  void removeRuntimeTouchListener(ListenerId id);

  // Objects under a content point, front to back, that would receive a touch there.
  std::vector<DisplayObject*> hits(double x, double y) const;

 private:
  struct Open {
    double xStart = 0, yStart = 0;
    std::weak_ptr<DisplayObject> focus;
    bool focused = false;
  };
  bool deliver(const TouchEvent& e);

  Stage& stage_;
  Errors& errors_;
  std::map<int, Open> open_;
  std::vector<std::pair<ListenerId, TouchListener>> runtime_;
  ListenerId next_id_ = 1;
};

}  // namespace engine
