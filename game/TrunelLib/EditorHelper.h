// A layout aid: touch listeners that let a developer drag a scene's objects into place and print their
// positions. Scenes attach them only in an editor mode, which no scene of the game turns on.
#pragma once

#include "engine/Display.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

class EditorHelper {
 public:
  explicit EditorHelper(engine::Engine& engine) : engine_(engine) {}
  // Began: prints the object's position and takes the focus; moved: the object follows the finger and
  // its position is printed; any other phase lets the focus go. Never consumes the touch.
  bool onTouchEditor(const engine::TouchEvent& event);
  // The same for moves only, without the focus.
  void onTouchEditorWidget(const engine::TouchEvent& event);

 private:
  void follow(const engine::TouchEvent& event);
  engine::Engine& engine_;
};

}  // namespace TrunelLib
