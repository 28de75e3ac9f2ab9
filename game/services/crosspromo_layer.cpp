/*
 * Runs the life of a full-screen layer on the back key and the alpha of its group. Opening blocks
 * the key for others and starts listening; a back press turns touches off and starts the closing
 * fade, whose end destroys the layer. Tween callbacks hold only a weak reference, since the layer
 * may be gone before a fade ends.
 */
#include "game/services/crosspromo_layer.h"

#include "engine/Engine.h"
#include "game/services/crosspromo_kit.h"

namespace services {

CrosspromoLayer::CrosspromoLayer(shell::LibObject& lib, const shell::ObjectParams& params,
                                 bool& key_event_blocked)
    : ManagedObject(lib, params), key_event_blocked_(key_event_blocked) {}

void CrosspromoLayer::open_layer() {
  key_event_blocked_ = true;
  auto self = self_as<CrosspromoLayer>();
  key_listener_ = lib().engine().events().addKeyListener(
      self, [this](const engine::KeyEvent& e) { return !destroyed() && key(e); });
}

bool CrosspromoLayer::key(const engine::KeyEvent& event) {
  if (!is_layer_back_key(lib().engine().system(), event)) return false;
  if (event.phase == engine::KeyPhase::Down) {
    enabled = false;
    fade_out();
  }
  return true;
}

void CrosspromoLayer::fade_in() {
  group()->alpha = 0.01;
  auto self = self_as<CrosspromoLayer>();
  engine::TweenOptions fade;
  fade.time = kFadeMs;
  fade.easing = engine::easing::inSine;
  fade.onComplete = [self] {
    if (auto layer = self.lock(); layer && !layer->destroyed()) layer->enabled = true;
  };
  transition() = lib().engine().tweens().to(group(), {.alpha = 1}, fade);
}

void CrosspromoLayer::fade_out() {
  // Back can be pressed while the fade-in still runs, and both tweens would drive the same alpha.
  cancel_transition();
  auto self = self_as<CrosspromoLayer>();
  engine::TweenOptions fade;
  fade.time = kFadeMs;
  fade.easing = engine::easing::inSine;
  fade.onComplete = [self] {
    auto layer = self.lock();
    if (!layer || layer->destroyed()) return;
    layer->lib().engine().input().setFocus(nullptr, layer->focus_touch_);
    layer->destroy();
  };
  transition() = lib().engine().tweens().to(group(), {.alpha = 0}, fade);
}

void CrosspromoLayer::close_layer() {
  auto& engine = lib().engine();
  key_event_blocked_ = false;
  if (key_listener_) engine.events().removeKeyListener(key_listener_);
  key_listener_ = 0;
  // Frees the touch focus also when the layer is destroyed mid-fade, before the fade's own
  // completion could do it.
  if (!enabled) engine.input().setFocus(nullptr, focus_touch_);
}

}  // namespace services
