#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>

#include "engine/Display.h"
#include "engine/Listeners.h"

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
  using Listener = std::function<void(const SceneEvent&)>;

  virtual ~Scene() = default;
  virtual void create(const SceneEvent&) {}
  virtual void show(const SceneEvent&) {}
  virtual void hide(const SceneEvent&) {}
  virtual void destroy(const SceneEvent&) {}

  const std::string& sceneName() const { return name_; }
  Engine& engine() const { return *engine_; }
  // The scene's view; null while the scene has none.
  std::shared_ptr<Group> view;

  // Others listening to the scene's phases ("create", "show", "hide", "destroy"): called after the
  // scene's own hook with the same event, for as long as they stay added.
  ListenerId addEventListener(const std::string& phase, Listener fn);
  void removeEventListener(ListenerId id);
  // Runs the listeners of one phase; the scene manager does, after each of the scene's hooks.
  void dispatch(const std::string& phase, const SceneEvent& event);

 private:
  friend class SceneManager;
  std::string name_;
  Engine* engine_ = nullptr;
  std::unordered_map<std::string, ListenerList<Listener>> listeners_;
  ListenerId next_listener_id_ = 1;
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

  // In this order: hide "will" of the old scene, create of the new one (when it has no view) and its
  // show "will", the fade, hide "did" of the old scene, its view discarded (destroy, then the view is
  // removed and reset), show "did" of the new scene. With an effect and a time the fade runs on the
  // clock, both views on screen and touches blocked ("crossFade": both at once; "fade": the old view
  // out, then the new one in); otherwise the whole change happens inside this call. An overlay is
  // hidden first; a fade still running ends at once. Asked for while a change runs its phases, the
  // next change follows when it is done. Going to the current scene changes nothing.
  void gotoScene(const std::string& name, const SceneOptions& opts = {});
  // One overlay over the current scene (another one showing is hidden first): create when needed,
  // show "will", the fade in, show "did"; its events carry the current scene as parent. A modal
  // overlay keeps touches from the scene beneath.
  void showOverlay(const std::string& name, const SceneOptions& opts = {});
  // hide "will", the fade out, hide "did", then its view is discarded.
  void hideOverlay(const std::string& effect = "", double time = 0);

  // "current", "overlay" or "previous"; "" when there is none.
  std::string getSceneName(const std::string& which) const;
  Scene* current() const { return current_; }
  Scene* overlay() const { return overlay_; }
  bool transitioning() const { return transitioning_; }
  // The groups the scene manager keeps in the stage root, bottom to top: what lies below every scene,
  // the scene views (the overlay scene above the current one), what lies over the scenes (effects such
  // as the particle layer), what stays over those whatever scene shows (notices), and what stays above
  // everything, pinned on top of the root (the letterbox). What the program puts into the root itself
  // lies between the top layer and the pinned one.
  enum class Layer { BelowScenes, Scenes, Overlay, Top, AboveAll };
  Group& layer(Layer which);
  Group& layer() { return layer(Layer::Scenes); }
  // Views are discarded whenever the scene changes (on by default).
  bool removeOnSceneChange = true;

 private:
  struct Impl;
  void start_fade(double time, std::function<void()> finish);
  void finish_fade();  // ends a running fade now: its tweens stop, the rest of its change runs
  void run_pending();
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  Scene* current_ = nullptr;
  Scene* overlay_ = nullptr;
  std::string previous_;
  bool transitioning_ = false;
};

}  // namespace engine
