/*
 * Moves a touched display object to the touch point and logs the new coordinates. Both listeners
 * share the same move step; the first also takes the focus for the touch id when the drag begins
 * and hands it back when it ends.
 */
#include "game/TrunelLib/EditorHelper.h"

#include "engine/Engine.h"

namespace TrunelLib {

namespace {
std::string position(double x, double y) { return std::to_string(x) + " " + std::to_string(y); }
}  // namespace

void EditorHelper::follow(const engine::TouchEvent& event) {
  // The object's own x and y jump to the touch, keeping no offset from where it was grabbed.
  event.target->x = event.x;
  event.target->y = event.y;
  engine_.log().print("moved: " + position(event.x, event.y));
}

bool EditorHelper::onTouchEditor(const engine::TouchEvent& event) {
  if (!event.target) return false;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      engine_.log().print("began img position:" + position(event.target->x, event.target->y));
      engine_.input().setFocus(event.target, event.id);
      break;
    case engine::TouchPhase::Moved:
      follow(event);
      break;
    default:
      engine_.input().setFocus(nullptr, event.id);
      break;
  }
  return false;
}

void EditorHelper::onTouchEditorWidget(const engine::TouchEvent& event) {
  if (event.target && event.phase == engine::TouchPhase::Moved) follow(event);
}

}  // namespace TrunelLib
