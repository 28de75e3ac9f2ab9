/*
 * Shows one scene at a time by swapping views inside a group that is inserted into the parent
 * once.
 */
#include "engine/LegacyScenes.h"

namespace engine {

LegacySceneManager::LegacySceneManager(Group& parent)
    : newScene([](const std::string& name, const nlohmann::json& params) {
        return std::make_shared<LegacyScene>(name, params);
      }),
      group_(std::make_shared<Group>()) {
  group_->name = "legacy scenes";
  parent.insert(group_);
}

std::shared_ptr<LegacyScene> LegacySceneManager::changeScene(const std::string& name,
                                                             const nlohmann::json& params) {
  auto scene = newScene ? newScene(name, params) : nullptr;
  if (!scene) return nullptr;
  // The old view goes only after the new scene is built, so a failed build leaves it showing.
  if (current_ && current_->view) current_->view->removeSelf();
  current_ = scene;
  if (scene->view) group_->insert(scene->view);
  return scene;
}

}  // namespace engine
