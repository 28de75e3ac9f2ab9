// Gives every scene of the platform's older scene manager the bookkeeping that SceneHelper gives the
// game's scenes: markRes and releaseRes.
#pragma once

#include <optional>

#include "engine/LegacyScenes.h"
#include "game/TrunelLib/SceneHelper.h"
#include "game/TrunelLib/SceneResources.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

class LegacySceneHelper {
 public:
  // The members init adds to each scene.
  class Methods {
   public:
    explicit Methods(engine::Engine& engine) : engine_(engine) {}
    void markRes(const engine::Timer& handle) { scene_resources::mark(res_, handle); }
    void markRes(const engine::Tween& handle) { scene_resources::mark(res_, handle); }
    void releaseRes() { scene_resources::release(res_, engine_); }
    const std::optional<SceneHelper::Resources>& res() const { return res_; }

   private:
    engine::Engine& engine_;
    std::optional<SceneHelper::Resources> res_;
  };

  // Keeps the manager's scene constructor as its defaultNewScene and puts in its place one that builds
  // the scene with the same arguments and then adds the methods. Scenes built before lack them.
  static void init(engine::LegacySceneManager& manager, engine::Engine& engine);
  // The methods of a scene built after init; null for one built before.
  static Methods* methods(const engine::LegacyScene& scene) { return scene.get<Methods>(); }
};

}  // namespace TrunelLib
