/*
 * Carries out scene changes and overlays as ordered phases. A change runs its "will" half at once
 * under a Busy guard and packs the rest into a tail, which runs straight away or, with a fade, is
 * stored by start_fade until the timer or another change calls finish_fade. A gotoScene asked for
 * while Busy is held is parked in pending and replayed by run_pending once the depth is back to 0.
 * Hooks and listeners run through run_phase, which reports exceptions and lets the change go on.
 */
#include "engine/Scene.h"

#include <array>
#include <functional>
#include <optional>

#include "engine/Engine.h"

namespace engine {

struct SceneManager::Impl {
  std::map<std::string, std::unique_ptr<Scene>> scenes;
  std::array<std::shared_ptr<Group>, 5> layers;  // by Layer
  std::shared_ptr<Group> layer;                  // the scenes' one
  ObjectPtr fade_blocker, modal_blocker;
  // A running fade: its timer and tweens, and what happens when it ends.
  Timer timer;
  std::vector<Tween> tweens;
  // Set while a fade runs: finish_fade takes an empty one to mean there is nothing to end.
  std::function<void()> finish;
  // Inside the phases of a scene change: another change waits for it.
  int busy = 0;
  bool overlay_closing = false;  // between an overlay's hide "will" and its end
  // Holds one request: a later gotoScene during the same phases replaces an earlier one.
  std::optional<std::pair<std::string, SceneOptions>> pending;
};

namespace {
bool fades(const std::string& effect, double time) { return !effect.empty() && time > 0; }
}  // namespace

SceneManager::SceneManager(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {
  Group& root = engine_.stage().root();
  const char* names[] = {"below scenes", "scenes", "overlay", "top", "above everything"};
  for (std::size_t i = 0; i < impl_->layers.size(); ++i) {
    auto& layer = impl_->layers[i];
    layer = std::make_shared<Group>();
    layer->name = names[i];
    if (static_cast<Layer>(i) == Layer::AboveAll)
      root.pinOnTop(layer);
    else
      root.insert(i, layer);
  }
  impl_->layer = impl_->layers[static_cast<std::size_t>(Layer::Scenes)];
}

SceneManager::~SceneManager() {
  // Dropped without being run, so no scene hook is called during teardown; the timer's callback
  // holds this and must not outlive it.
  impl_->finish = nullptr;
  engine_.timers().cancel(impl_->timer);
  for (const Tween& t : impl_->tweens) engine_.tweens().cancel(t);
}

Group& SceneManager::layer(Layer which) { return *impl_->layers[static_cast<std::size_t>(which)]; }

void SceneManager::add(const std::string& name, std::unique_ptr<Scene> scene) {
  if (!scene || impl_->scenes.contains(name)) {
    engine_.log().print("scene manager: cannot add scene " + name);
    return;
  }
  scene->name_ = name;
  scene->engine_ = &engine_;
  impl_->scenes.emplace(name, std::move(scene));
}

Scene* SceneManager::getScene(const std::string& name) const {
  auto it = impl_->scenes.find(name);
  return it == impl_->scenes.end() ? nullptr : it->second.get();
}

std::string SceneManager::getSceneName(const std::string& which) const {
  if (which == "current") return current_ ? current_->name_ : "";
  if (which == "overlay") return overlay_ ? overlay_->name_ : "";
  if (which == "previous") return previous_;
  return "";
}

namespace {

using Hook = void (Scene::*)(const SceneEvent&);

// A transparent screen-wide object that swallows touches (fades, modal overlays).
ObjectPtr make_blocker(Stage& stage, Group& parent, const char* name) {
  auto r = stage.newRect(&parent, Screen::kContentWidth / 2, Screen::kContentHeight / 2, 8000, 8000);
  r->name = name;
  r->alpha = 0;
  r->isHitTestable = true;
  r->addTouchListener([](const TouchEvent&) { return true; });
  r->addTapListener([](const TapEvent&) { return true; });
  return r;
}

// Marks the phases of a change: another change asked for meanwhile waits for them (run_pending).
struct Busy {
  // A count, not a flag: hideOverlay inside gotoScene takes the depth from 1 to 2 and back to 1,
  // so nothing pending starts before gotoScene's own guard ends.
  int& depth;
  explicit Busy(int& d) : depth(d) { ++depth; }
  ~Busy() { --depth; }
};

void drop(ObjectPtr& o) {
  if (o) o->removeSelf();
  o.reset();
}

}  // namespace

ListenerId Scene::addEventListener(const std::string& phase, Listener fn) {
  const ListenerId id = next_listener_id_++;
  listeners_[phase].add(id, std::move(fn));
  return id;
}

void Scene::removeEventListener(ListenerId id) {
  // Ids come from one counter across all phases, so an id sits in at most one list and the search
  // can stop there.
  for (auto& [phase, list] : listeners_)
    if (list.remove(id)) return;
}

void Scene::dispatch(const std::string& phase, const SceneEvent& event) {
  const auto it = listeners_.find(phase);
  if (it == listeners_.end()) return;
  it->second.dispatch([&](const Listener& fn) {
    fn(event);
    return false;
  });
}

namespace {

// Runs one phase of a scene, then its listeners; an exception is reported and the change goes on.
void run_phase(Engine& engine, Scene& scene, Hook hook, const char* what, const SceneEvent& e) {
  // Two guards, so that a hook that throws doesn't keep the listeners from running. The phase name
  // serves both the report and the listener map.
  engine.errors().guard(what, scene.sceneName(), [&] { (scene.*hook)(e); });
  engine.errors().guard(what, scene.sceneName(), [&] { scene.dispatch(what, e); });
}

// The scene's view on top of the layer, built by create when it has none.
void bring_view(Engine& engine, Group& layer, Scene& scene, const SceneEvent& e) {
  if (scene.view) {
    layer.insert(scene.view);
    scene.view->isVisible = true;
    scene.view->alpha = 1;
    return;
  }
  // The view exists before create runs, so create has a group to fill.
  scene.view = engine.stage().newGroup(&layer);
  scene.view->name = scene.sceneName();
  run_phase(engine, scene, &Scene::create, "create", e);
}

void discard_view(Engine& engine, Scene& scene) {
  if (!scene.view) return;
  // destroy still finds the view in place; it may reset the view itself, hence the second check.
  run_phase(engine, scene, &Scene::destroy, "destroy",
            SceneEvent{ScenePhase::Did, nlohmann::json::object(), nullptr});
  if (scene.view) scene.view->removeSelf();
  scene.view.reset();
}
}  // namespace

void SceneManager::gotoScene(const std::string& name, const SceneOptions& opts) {
  Scene* next = getScene(name);
  if (!next) {
    engine_.log().print("scene manager: no scene " + name);
    return;
  }
  if (impl_->busy > 0) {
    impl_->pending.emplace(name, opts);
    return;
  }
  // Must come before the comparison with current_: the ended fade's tail may have queued a change,
  // which finish_fade then runs, and that moves current_.
  finish_fade();
  if (next == current_ && !overlay_) return;

  Scene* old = current_;
  {
    Busy busy(impl_->busy);
    // Without an effect the overlay's whole hide sequence runs here, while current_ is still the
    // scene under it, so its events carry that scene as parent.
    if (overlay_) hideOverlay();
    if (next == current_) old = nullptr;
    if (old) {
      run_phase(engine_, *old, &Scene::hide, "hide", {ScenePhase::Will, nlohmann::json::object(), nullptr});
      previous_ = old->name_;
    }
    if (next != current_) {
      const SceneEvent will_show{ScenePhase::Will, opts.params, nullptr};
      // Set before the hooks, so create and show already see the new scene as current().
      current_ = next;
      bring_view(engine_, *impl_->layer, *next, will_show);
      run_phase(engine_, *next, &Scene::show, "show", will_show);
    } else {
      next = nullptr;  // only the overlay was to go
    }
  }
  if (!next) return run_pending();

  // Captures by value, since with a fade this runs after the call has returned. The scene pointers
  // hold because scenes are never taken out of the map.
  auto tail = [this, old, next, params = opts.params] {
    Busy busy(impl_->busy);
    if (old) {
      run_phase(engine_, *old, &Scene::hide, "hide", {ScenePhase::Did, nlohmann::json::object(), nullptr});
      if (removeOnSceneChange) {
        discard_view(engine_, *old);
      } else if (old->view) {
        old->view->isVisible = false;
        old->view->alpha = 1;
      }
    }
    if (next->view) next->view->alpha = 1;
    run_phase(engine_, *next, &Scene::show, "show", {ScenePhase::Did, params, nullptr});
  };
  if (!fades(opts.effect, opts.time)) {
    tail();
    return run_pending();
  }

  // With time 500, "fade" clears the old view from 0 to 250 ms and brings the new one in from 250
  // to 500; "crossFade", like other effect names, runs both over the full 500.
  const bool sequential = opts.effect == "fade";
  TweenOptions out{.time = sequential ? opts.time / 2 : opts.time};
  TweenOptions in{.time = sequential ? opts.time / 2 : opts.time, .delay = sequential ? opts.time / 2 : 0};
  TweenProps to_clear, to_full;
  to_clear.alpha = 0;
  to_full.alpha = 1;
  if (old && old->view) impl_->tweens.push_back(engine_.tweens().to(old->view, to_clear, out));
  if (next->view) {
    // bring_view left it opaque; without this it would show during the delay.
    next->view->alpha = 0;
    impl_->tweens.push_back(engine_.tweens().to(next->view, to_full, in));
  }
  // Comes after both views are in the layer, so the blocker lies on top of them.
  start_fade(opts.time, tail);
  // A change asked for during the phases above ends this fade at once.
  run_pending();
}

void SceneManager::start_fade(double time, std::function<void()> finish) {
  // Expects no fade to be running, as the stored finish would be replaced and its tail lost; the
  // callers end one first.
  transitioning_ = true;
  impl_->fade_blocker = make_blocker(engine_.stage(), *impl_->layer, "scene fade");
  impl_->finish = std::move(finish);
  impl_->timer = engine_.timers().performWithDelay(time, [this] { finish_fade(); });
}

void SceneManager::finish_fade() {
  if (!impl_->finish) return;
  auto finish = std::move(impl_->finish);
  // Emptied before it is called, so a hook that starts another change and gets back here finds no
  // fade to end.
  impl_->finish = nullptr;
  engine_.timers().cancel(impl_->timer);
  for (const Tween& t : impl_->tweens) engine_.tweens().cancel(t);
  impl_->tweens.clear();
  drop(impl_->fade_blocker);
  // Cleared before the tail, so the "did" hooks see transitioning() false.
  transitioning_ = false;
  finish();
  run_pending();
}

void SceneManager::run_pending() {
  if (impl_->busy > 0 || !impl_->pending) return;
  // Taken out first: gotoScene gets to run_pending again and would otherwise repeat the same
  // request.
  auto [name, opts] = std::move(*impl_->pending);
  impl_->pending.reset();
  gotoScene(name, opts);
}

void SceneManager::showOverlay(const std::string& name, const SceneOptions& opts) {
  Scene* scene = getScene(name);
  if (!scene || scene == current_) {
    engine_.log().print("scene manager: cannot show overlay " + name);
    return;
  }
  finish_fade();
  {
    Busy busy(impl_->busy);
    if (overlay_) hideOverlay();
    overlay_ = scene;
    // Inserted before the overlay's view, which lands on top of it: the overlay still gets
    // touches, the scene beneath doesn't.
    if (opts.isModal) impl_->modal_blocker = make_blocker(engine_.stage(), *impl_->layer, "modal overlay");
    const SceneEvent will{ScenePhase::Will, opts.params, current_};
    bring_view(engine_, *impl_->layer, *scene, will);
    run_phase(engine_, *scene, &Scene::show, "show", will);
  }
  auto tail = [this, scene, did = SceneEvent{ScenePhase::Did, opts.params, current_}] {
    Busy busy(impl_->busy);
    if (scene->view) scene->view->alpha = 1;
    run_phase(engine_, *scene, &Scene::show, "show", did);
  };
  if (!fades(opts.effect, opts.time) || !scene->view) {
    tail();
    return run_pending();
  }
  scene->view->alpha = 0;
  TweenProps to_full;
  to_full.alpha = 1;
  impl_->tweens.push_back(engine_.tweens().to(scene->view, to_full, TweenOptions{.time = opts.time}));
  // A change queued by the hooks above waits until this fade ends and finish_fade runs it.
  start_fade(opts.time, tail);
}

void SceneManager::hideOverlay(const std::string& effect, double time) {
  // While a fade out runs, a second call leaves it as it is.
  if (!overlay_ || impl_->overlay_closing) return;
  finish_fade();
  if (!overlay_) return;  // the fade's end may have hidden it
  Scene* scene = overlay_;
  impl_->overlay_closing = true;
  {
    Busy busy(impl_->busy);
    run_phase(engine_, *scene, &Scene::hide, "hide", {ScenePhase::Will, nlohmann::json::object(), current_});
  }
  auto tail = [this, scene] {
    Busy busy(impl_->busy);
    run_phase(engine_, *scene, &Scene::hide, "hide", {ScenePhase::Did, nlohmann::json::object(), current_});
    // Done whatever removeOnSceneChange says, so the view is built anew next time.
    discard_view(engine_, *scene);
    drop(impl_->modal_blocker);
    if (overlay_ == scene) overlay_ = nullptr;
    impl_->overlay_closing = false;
  };
  if (!fades(effect, time) || !scene->view) {
    tail();
    return run_pending();
  }
  TweenProps to_clear;
  to_clear.alpha = 0;
  impl_->tweens.push_back(engine_.tweens().to(scene->view, to_clear, TweenOptions{.time = time}));
  start_fade(time, tail);
}

}  // namespace engine
