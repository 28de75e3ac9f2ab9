#pragma once
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Display.h"

namespace engine {

class Engine;

enum class ScenePhase { Will, Did };

struct SceneEvent {
  ScenePhase phase = ScenePhase::Will;
  nlohmann::json params;
  class Scene* parent = nullptr;  // for an overlay: the scene under it
};

// A scene object lives for the whole run; its view is built again on every visit (create runs before
// every show while views are discarded on scene change).
class Scene {
 public:
  virtual ~Scene() = default;
  virtual void create(const SceneEvent&) {}
  virtual void show(const SceneEvent&) {}
  virtual void hide(const SceneEvent&) {}
  virtual void destroy(const SceneEvent&) {}

  const std::string& sceneName() const { return name_; }
  Engine& engine() const { return *engine_; }
  // The scene's view; null while the scene has none.
  std::shared_ptr<Group> view;

 private:
  friend class SceneManager;
  std::string name_;
  Engine* engine_ = nullptr;
};

struct SceneOptions {
  std::string effect;  // "" (none), "fade" or "crossFade"
  double time = 0;     // ms
  nlohmann::json params;
  bool isModal = false;  // overlays: touches never reach the scene beneath
};

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  void add(const std::string& name, std::unique_ptr<Scene> scene);
  Scene* getScene(const std::string& name) const;
  bool has(const std::string& name) const { return getScene(name) != nullptr; }

  // Hide "will" of the old scene, create (when the view is new) and show "will" of the new one, the
  // cross-fade, then hide "did" of the old (its view discarded) and show "did" of the new.
  void gotoScene(const std::string& name, const SceneOptions& opts = {});
  void showOverlay(const std::string& name, const SceneOptions& opts = {});
  void hideOverlay(const std::string& effect = "", double time = 0);

  // "current", "overlay" or "previous"; "" when there is none.
  std::string getSceneName(const std::string& which) const;
  Scene* current() const { return current_; }
  Scene* overlay() const { return overlay_; }
  bool transitioning() const { return transitioning_; }
  // Views are discarded whenever the scene changes (on by default).
  bool removeOnSceneChange = true;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  Scene* current_ = nullptr;
  Scene* overlay_ = nullptr;
  std::string previous_;
  bool transitioning_ = false;
};

}  // namespace engine
