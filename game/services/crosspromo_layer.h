// The full-screen layer of the cross-promotion carousel and the more-games panel: a managed object over
// everything, in no scene, that holds the back key while it exists, fades in before it answers touches
// and fades out before it goes.
#pragma once
#include <memory>

#include "engine/Display.h"
#include "engine/Events.h"
#include "game/shell/lib_object.h"

namespace services {

class CrosspromoLayer : public shell::ManagedObject {
 public:
  static constexpr double kFadeMs = 200;

  // key_event_blocked: the program's KEY_EVENT_BLOCKED, set while the layer is open.
  CrosspromoLayer(shell::LibObject& lib, const shell::ObjectParams& params, bool& key_event_blocked);

  // The back key, down or up, is the layer's; on its down phase the layer closes.
  bool key(const engine::KeyEvent& event);

  // Touches count only while true: from the end of the fade-in to the start of the closing.
  bool enabled = false;

 protected:
  // Takes the back key from the scenes; first thing in create().
  void open_layer();
  // From alpha 0.01 (still touchable) to 1, in-sine, in the layer's main tween slot.
  void fade_in();
  // To alpha 0, in-sine; then the touch focus is released and the layer destroyed.
  void fade_out();
  // Gives the back key back and releases a touch focus a closing held; in on_destroy().
  void close_layer();

  template <class T>
  std::weak_ptr<T> self_as() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // The control that holds the present touch, and that touch.
  std::weak_ptr<engine::DisplayObject> focused_;
  int focus_touch_ = 0;

 private:
  bool& key_event_blocked_;
  engine::ListenerId key_listener_ = 0;
};

}  // namespace services
