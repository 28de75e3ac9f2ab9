#include "game/TrunelLib/LegacySceneHelper.h"

#include <utility>

namespace TrunelLib {

void LegacySceneHelper::init(engine::LegacySceneManager& manager, engine::Engine& engine) {
  manager.defaultNewScene = manager.newScene;
  // The constructor kept is called as it was at this moment: a second init wraps the first one's
  // constructor instead of calling itself.
  manager.newScene = [build = manager.defaultNewScene, &engine](const std::string& name,
                                                                const nlohmann::json& params) {
    auto scene = build ? build(name, params) : nullptr;
    if (scene) scene->add<Methods>(engine);
    return scene;
  };
}

}  // namespace TrunelLib
