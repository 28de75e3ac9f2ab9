// Every scene of the game records the delayed calls and tweens it starts, so that it can cancel them all
// at once when it starts to hide and nothing it started outlives it.
#pragma once

#include <optional>
#include <vector>

#include "engine/Scene.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"

namespace TrunelLib {

// The kit base of the game's scenes: markRes and releaseRes on every scene.
class SceneHelper : public engine::Scene {
 public:
  // What a scene has recorded, each list in the order recorded; made on the first record.
  struct Resources {
    std::vector<engine::Timer> timer;
    std::vector<engine::Tween> transition;
  };

  void markRes(const engine::Timer& handle);
  void markRes(const engine::Tween& handle);
  // Cancels every recorded delayed call, then every recorded tween, in the order recorded, and forgets
  // them. Cancelling one that already finished does nothing; with nothing recorded nothing happens.
  void releaseRes();

  const std::optional<Resources>& res() const { return res_; }

 private:
  std::optional<Resources> res_;
};

}  // namespace TrunelLib
