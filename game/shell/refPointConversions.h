#pragma once
#include <memory>
#include <string_view>

#include "engine/Stage.h"

namespace engine {
class Engine;
class System;
}  // namespace engine

namespace shell {

// The legacy reference points: nine named points ("topLeft", "topCenter", "topRight", "centerLeft",
// "center", "centerRight", "bottomLeft", "bottomCenter", "bottomRight") set an object's anchors; any
// other value centres them.
void setReferencePoint(engine::DisplayObject& object, std::string_view point);
// The same, for any object.
inline void setAnchors(engine::DisplayObject& object, std::string_view point) {
  setReferencePoint(object, point);
}

// How far a new text stands from where it was asked for: 0.5 units higher on iOS, else where asked.
double text_y_offset(const engine::System& system);

// Every text the stage makes from now on stands at text_y_offset() from where it was asked for.
void install_text_offset(engine::Engine& engine);

}  // namespace shell
