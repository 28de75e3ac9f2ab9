// The hub's cross-promotion button: the icon of one promoted app at a time, moving on to the next app's
// after the time its entry names; a tap opens the carousel at that app.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Display.h"
#include "engine/Events.h"
#include "game/shell/lib_object.h"

namespace services {

class LibCrosspromoIcon;

class CrosspromoIconButton : public shell::ManagedObject {
 public:
  static constexpr const char* kRotationTimer = "auto_icon_change";

  CrosspromoIconButton(shell::LibObject& lib, const shell::ObjectParams& params, LibCrosspromoIcon& module,
                       const nlohmann::json& options);

  // Builds the hidden button and subscribes it to its events.
  void create() override;
  void on_destroy() override;

  // Builds one icon image per entry of the module's current list (or, when built already, marks them for
  // a rebuild at the next rotation) and rotates.
  void load_icons();
  // Shows the next entry's icon and arms the rotation for its display time.
  void change_crosspromo_icon();
  // Makes a hidden button visible, with the pop-in bounce unless no_bounce.
  void show(bool no_bounce);
  void show_crosspromo_icon(const nlohmann::json& event);
  void remote_config_event(const nlohmann::json& event);
  bool touch(const engine::ObjectPtr& icon, const engine::TouchEvent& event);
  void enable(bool flag) { enabled = flag; }

  bool enabled = true;
  double icon_scale = 1;
  std::optional<int> icon_id;
  bool icons_loaded = false;
  bool reload_on_icon_change = false;
  bool can_be_visible = false;

 private:
  void pop_in();
  // The icon images in list order.
  std::vector<engine::ObjectPtr> icons() const;

  LibCrosspromoIcon& module_;
  std::vector<engine::ListenerId> listeners_;
  std::weak_ptr<engine::DisplayObject> focused_;
  int focus_touch_ = 0;
};

}  // namespace services
