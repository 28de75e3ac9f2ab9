/*
 * Rotates the promoted apps' icons on the hub and turns a tap into an open carousel. create()
 * builds a hidden group and subscribes it; load_icons() fills the layer from the module's
 * current_list and hands over to change_crosspromo_icon(), which shows one icon and re-arms itself
 * by timer. A rebuild asked for while icons exist waits: load_icons() sets a flag, and the next
 * change reads the stored list and builds anew. The rotation's position outlives the button in the
 * module's last_icon_id.
 */
#include "game/services/lib_crosspromo_icon_button.h"

#include <functional>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/services/crosspromo_kit.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_icon_carousel.h"
#include "game/shell/fields.h"
#include "game/shell/lib_object.h"
#include "game/shell/ui_effects.h"
#include "game/shell/utils.h"

namespace services {

using nlohmann::json;

namespace {
constexpr const char* kIconsLayer = "icons";
}  // namespace

CrosspromoIconButton::CrosspromoIconButton(shell::LibObject& lib, const shell::ObjectParams& params,
                                           LibCrosspromoIcon& module, const json& options)
    : ManagedObject(lib, params), module_(module) {
  icon_scale = shell::number_or(options, "icon_scale", 1);
}

void CrosspromoIconButton::create() {
  add_layer(kIconsLayer);
  enabled = true;
  group()->isVisible = false;
  // shared_from_this() needs a shared_ptr owner, so this cannot run in the constructor. The
  // handlers use a plain `this`, hence the destroyed() test and the ids kept for on_destroy() to
  // remove.
  auto& events = lib().engine().events();
  std::weak_ptr<CrosspromoIconButton> self =
      std::static_pointer_cast<CrosspromoIconButton>(shared_from_this());
  using Handler = std::function<void(CrosspromoIconButton&, const json&)>;
  auto subscribe = [&](const char* name, Handler handler) {
    listeners_.push_back(events.addEventListener(name, self, [this, handler](const json& e) {
      if (!destroyed()) handler(*this, e);
    }));
  };
  subscribe("remote_config_event", [](CrosspromoIconButton& b, const json& e) { b.remote_config_event(e); });
  subscribe("change_crosspromo_icon",
            [](CrosspromoIconButton& b, const json&) { b.change_crosspromo_icon(); });
  subscribe("show_crosspromo_icon",
            [](CrosspromoIconButton& b, const json& e) { b.show_crosspromo_icon(e); });
}

std::vector<engine::ObjectPtr> CrosspromoIconButton::icons() const {
  std::vector<engine::ObjectPtr> list;
  if (auto it = layers.find(kIconsLayer); it != layers.end())
    for (const auto& child : it->second->children()) list.push_back(child);
  return list;
}

void CrosspromoIconButton::load_icons() {
  if (icons_loaded) {
    reload_on_icon_change = true;
    return;
  }
  icons_loaded = true;
  std::vector<std::string> names;
  for (const auto& [name, item] : items) names.push_back(name);
  for (const auto& name : names) destroy_item(name);
  auto layer = layers[kIconsLayer];
  auto& stage = lib().engine().stage();
  std::weak_ptr<CrosspromoIconButton> self =
      std::static_pointer_cast<CrosspromoIconButton>(shared_from_this());
  const auto* entries = shell::field(module_.current_list, "assets_data");
  std::size_t index = 0;
  for (const auto& entry : entries ? *entries : json::array()) {
    ++index;
    const json& record = module_.icon_record(entry);
    const auto path = module_.display_path(module_.icon_address(entry));
    // The scale applies to the default too: without a width and with icon_scale 1.5 the icon is 34
    // * 1.5 = 51 wide.
    const double w = shell::number_or(record, "width", LibCrosspromoIcon::kDefaultIconSize) * icon_scale;
    const double h = shell::number_or(record, "height", LibCrosspromoIcon::kDefaultIconSize) * icon_scale;
    // A stored list is shown only when all of its images are there; the check keeps a file that went
    // missing from being remembered as missing by the stage.
    engine::ObjectPtr icon;
    // A missing file still gets a plain rectangle, so child i of the layer stays the icon of entry
    // i + 1.
    if (path && shown_image_exists(lib().engine().screen(), *path))
      icon = stage.newImageRect(layer.get(), *path, w, h);
    else
      icon = stage.newRect(layer.get(), 0, 0, w, h);
    icon->name = "crosspromo_icon_" + std::to_string(index);
    icon->isVisible = false;
    icon->data() = {{"sku", entry["app_sku"]}};
    // The icon holds this listener, so a strong pointer to the icon in it would keep the icon
    // alive in a cycle.
    std::weak_ptr<engine::DisplayObject> weak_icon = icon;
    icon->addTouchListener([self, weak_icon](const engine::TouchEvent& e) {
      auto button = self.lock();
      auto target = weak_icon.lock();
      return !button || !target || button->destroyed() || button->touch(target, e);
    });
    items[icon->name] = icon;
  }
  // The saved position is used once, and the change below steps past it: left at icon 2 of 3, the
  // hub comes back with icon 3.
  if (module_.last_icon_id) {
    icon_id = module_.last_icon_id;
    module_.last_icon_id.reset();
  }
  change_crosspromo_icon();
}

void CrosspromoIconButton::change_crosspromo_icon() {
  // Both flags are cleared before load_icons(): with icons_loaded set it would just ask for
  // another rebuild, and with reload_on_icon_change set its closing call to this method would
  // recurse without end. icon_id is kept, so the rotation goes on from its old position.
  if (reload_on_icon_change) {
    module_.current_list = module_.read_stored_list();
    reload_on_icon_change = false;
    icons_loaded = false;
    load_icons();
    return;
  }
  const auto* entries = shell::field(module_.current_list, "assets_data");
  if (!entries || !entries->is_array() || entries->empty()) return;
  const int count = static_cast<int>(entries->size());
  // Positions count from 1 and wrap: with 3 entries, 3 becomes 4 and then 1. The same test catches
  // a rebuilt list shorter than the old position.
  icon_id = icon_id ? *icon_id + 1 : 1;
  if (*icon_id > count) icon_id = 1;
  const auto list = icons();
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->isVisible = static_cast<int>(i) + 1 == *icon_id;
  // An event can bring the change forward, so the pending timer is dropped first; otherwise two
  // rotations would run side by side.
  cancel_timer(kRotationTimer);
  if (count <= 1) return;
  const double seconds =
      shell::number_or((*entries)[*icon_id - 1], "display_time", LibCrosspromoIcon::kDefaultDisplayTime);
  std::weak_ptr<CrosspromoIconButton> self =
      std::static_pointer_cast<CrosspromoIconButton>(shared_from_this());
  timers[kRotationTimer] = lib().engine().timers().performWithDelay(group(), seconds * 1000, [self] {
    if (auto button = self.lock(); button && !button->destroyed()) button->change_crosspromo_icon();
  });
}

void CrosspromoIconButton::pop_in() {
  cancel_transition();
  services::pop_in(lib().effects(), group());
}

void CrosspromoIconButton::show(bool no_bounce) {
  if (group()->isVisible) return;
  group()->isVisible = true;
  if (!no_bounce) pop_in();
}

void CrosspromoIconButton::show_crosspromo_icon(const json& event) {
  const bool on = shell::is_true(event, "mode");
  layers[kIconsLayer]->isVisible = on;
  if (group()->isVisible && on && shell::is_true(event, "bounce")) pop_in();
}

void CrosspromoIconButton::remote_config_event(const json&) {
  const bool on = shell::is_true(module_.game().zelmor_settings, "show_crosspromo_icon");
  // Switching on goes through the module's show rule, and only when can_be_visible is set.
  // Switching off first stops a running bounce, since both animate the same group.
  if (on && !group()->isVisible) {
    if (can_be_visible) module_.show_icon(false);
  } else if (!on && group()->isVisible) {
    cancel_transition();
    transition() = shrink_away(lib().engine().tweens(), group());
  }
}

bool CrosspromoIconButton::touch(const engine::ObjectPtr& icon, const engine::TouchEvent& event) {
  if (!enabled) return true;
  if (event.phase == engine::TouchPhase::Began) focus_touch_ = event.id;
  auto& engine = lib().engine();
  const std::string sku = shell::text_or(icon->data(), "sku", "");
  press_control(engine.input(), focused_, icon, event, [this, sku] {
    // Blocks further taps during the bounce; its callback enables the button again.
    enabled = false;
    std::weak_ptr<CrosspromoIconButton> self =
        std::static_pointer_cast<CrosspromoIconButton>(shared_from_this());
    press_bounce(lib().effects(), group(), [self, sku] {
      auto button = self.lock();
      if (!button || button->destroyed()) return;
      auto& module = button->module_;
      // A carousel that is already open is kept. When a new one opens the rotation stops, and the
      // carousel restarts it from its own on_destroy().
      if (!module.crosspromo_obj) {
        module.new_crosspromo(sku);
        button->cancel_timer(kRotationTimer);
      }
      module.game().utils.logEvent("crosspromo_opened", {{"opened", true}});
      button->enabled = true;
      button->lib().engine().events().dispatchEvent("on_crosspromo_open", {{"mode", true}});
    });
  });
  return true;
}

void CrosspromoIconButton::on_destroy() {
  auto& engine = lib().engine();
  for (auto id : listeners_) engine.events().removeEventListener(id);
  listeners_.clear();
  // A newer button may already be registered with the module; its pointer must stay.
  if (module_.crosspromo_button_obj.lock().get() == this) module_.crosspromo_button_obj.reset();
  if (!enabled) engine.input().setFocus(nullptr, focus_touch_);
  if (icon_id) module_.last_icon_id = icon_id;
}

}  // namespace services
