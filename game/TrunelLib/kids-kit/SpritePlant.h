// A plant shown as growth stages, one image each, that grows one stage at a time by cross-fading from
// one image to the next and counts as grown once the fade-in of its last stage has ended.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"

namespace engine {
class Engine;
}
namespace TrunelLib {
class SceneHelper;
}

namespace TrunelLib::kids_kit {

class SpritePlant : public std::enable_shared_from_this<SpritePlant> {
 public:
  static constexpr double kFadeMs = 1000;

  // Every stage hidden, then stage 1 fading in; the scene records the plant's fades with markRes.
  static std::shared_ptr<SpritePlant> create(engine::Engine& engine, SceneHelper& scene,
                                             std::vector<engine::ObjectPtr> images);
  // One stage on; nothing at the last.
  void levelUp();
  // Fades fromLevel out (when given) and toLevel in, 1000 ms each.
  void setLevel(std::optional<int> fromLevel, int toLevel);
  std::string toString() const { return "SpritePlant Instance: " + std::to_string(id); }

  int id = 0;
  std::vector<engine::ObjectPtr> images;  // stage n at n - 1
  int maxLevel = 1;
  int level = 1;
  bool grownDone = false;

 private:
  SpritePlant(engine::Engine& engine, SceneHelper& scene) : engine_(engine), scene_(scene) {}
  engine::Engine& engine_;
  SceneHelper& scene_;
};

}  // namespace TrunelLib::kids_kit
