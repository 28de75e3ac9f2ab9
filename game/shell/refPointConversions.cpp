/*
 * Maps named reference points to anchors and shifts newly created texts by a platform-dependent
 * offset. The offset is worked out once, at installation, and then applied by a stage hook.
 */
#include "game/shell/refPointConversions.h"

#include <array>
#include <utility>

#include "engine/Engine.h"

namespace shell {

void setReferencePoint(engine::DisplayObject& object, std::string_view point) {
  struct Named {
    std::string_view name;
    double x, y;
  };
  static constexpr std::array<Named, 9> kPoints = {{{"topLeft", 0, 0},
                                                    {"topCenter", 0.5, 0},
                                                    {"topRight", 1, 0},
                                                    {"centerLeft", 0, 0.5},
                                                    {"center", 0.5, 0.5},
                                                    {"centerRight", 1, 0.5},
                                                    {"bottomLeft", 0, 1},
                                                    {"bottomCenter", 0.5, 1},
                                                    {"bottomRight", 1, 1}}};
  // Centring first is what gives an unknown name its result, since the loop then changes nothing.
  object.anchorX = object.anchorY = 0.5;
  for (const auto& p : kPoints) {
    if (p.name == point) {
      object.anchorX = p.x;
      object.anchorY = p.y;
    }
  }
}

double text_y_offset(const engine::System& system) { return system.platform() == "ios" ? -0.5 : 0; }

void install_text_offset(engine::Engine& engine) {
  const double offset = text_y_offset(engine.system());
  // Without an offset no hook is set, so the stage's creation hook is left as it was.
  if (offset == 0) return;
  // The offset is captured by value because the hook runs after this function has returned.
  engine.stage().setCreationHook([offset](engine::DisplayObject& object) {
    if (object.kind() == engine::DisplayObject::Kind::Text) object.y += offset;
  });
}

}  // namespace shell
