/*
 * Draws the button that opens the list of promoted games, and the full-screen panel with their
 * scrolling grid. A tap on the button plays a bounce and then creates the panel, whose generate
 * has the module's load_list fill shown_list and draws it. If a fetch is needed, loading dots
 * stand in until the module's check calls the panel again. A tap on a cell bounces it and hands
 * its position to open_store_link. The event new_crosspromo_apps lights the button's badge, and
 * drawing the grid sends it again to put the badge out. Delayed callbacks hold weak pointers and
 * test destroyed(), as either object can go first.
 */
#include "game/services/lib_crosspromo_v3_panel.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/widgets/ScrollView.h"
#include "game/Game.h"
#include "game/services/crosspromo_kit.h"
#include "game/services/lib_crosspromo_v3.h"
#include "game/shell/fields.h"
#include "game/shell/lib_loading.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/ui_effects.h"
#include "game/shell/utils.h"

namespace services {

using nlohmann::json;

namespace {

constexpr const char* kFolder = "cross_v3/";
constexpr double kPatternTile = 128;

// For listeners and callbacks, which would otherwise keep their own object alive. The object must
// already have a shared owner, so this cannot be used in a constructor.
template <class T>
std::weak_ptr<T> weak_self(T* self) {
  return std::static_pointer_cast<T>(self->shared_from_this());
}

// badge is the side of the square badge; badge_x and badge_y are its offset from the middle of the
// button.
struct ButtonLook {
  const char* image;
  double w, h;
  double badge, badge_x, badge_y;
};

ButtonLook button_look(bool micro, bool mini) {
  if (micro) return {"more_zelmor_micro.png", 34, 34, 15, 11, -11};
  if (mini) return {"more_zelmor_mini.png", 55, 33, 15, 21, -13};
  return {"more_zelmor_games.png", 88, 83, 25, 35, -12};
}

}  // namespace

// --- the button -----------------------------------------------------------------------------------

MoreGamesButton::MoreGamesButton(shell::LibObject& lib, const shell::ObjectParams& params,
                                 LibCrosspromoV3& module, const json& options)
    : ManagedObject(lib, params), module_(module) {
  micro_ = shell::is_true(options, "micro");
  // micro wins when both options are set.
  mini_ = !micro_ && shell::is_true(options, "mini");
}

void MoreGamesButton::create() {
  auto& engine = lib().engine();
  const ButtonLook look = button_look(micro_, mini_);
  image_ = engine.stage().newImageRect(group().get(), std::string(kFolder) + look.image, look.w, look.h);
  image_->name = "more_games_image";
  items["button"] = image_;
  auto self = weak_self(this);
  image_->addTouchListener([self](const engine::TouchEvent& e) {
    auto button = self.lock();
    // A touch that arrives after the button is gone is still taken, so it does not fall through to
    // what lies below.
    return !button || button->destroyed() || button->touch(e);
  });
  const VisibleArea area = visible_area(module_.game().screen_origin);
  group()->name = "more_games_button";
  // With a right edge of 480 in landscape, the large button of width 88 has its middle at 480 - 44
  // - 10 = 426. The 12 added to y lets it reach that far below the visible bottom edge.
  group()->x = area.right - look.w / 2 - (area.portrait() ? 5 : 10);
  group()->y = area.bottom - look.h / 2 + 12;
  enabled = true;
  // Without an event this only sets the visibility, with no animation and no fetch.
  remote_config_event(nullptr);
  // Drops earlier subscriptions, so that a repeated create() does not handle each event twice.
  unsubscribe();
  listeners_.push_back(engine.events().addEventListener("remote_config_event", self, [this](const json& e) {
    if (!destroyed()) remote_config_event(&e);
  }));
  listeners_.push_back(engine.events().addEventListener("new_crosspromo_apps", self, [this](const json& e) {
    if (!destroyed()) new_crosspromo_apps(e);
  }));
}

void MoreGamesButton::unsubscribe() {
  for (auto id : listeners_) lib().engine().events().removeEventListener(id);
  listeners_.clear();
}

// The event's content is not read: the switch comes from zelmor_settings, which must be up to date
// before the event is sent. Nothing happens when the visibility already matches.
void MoreGamesButton::remote_config_event(const json* event) {
  const bool on = shell::is_true(module_.game().zelmor_settings, "more_zelmor_games");
  auto button = group();
  if (!event) {
    button->isVisible = on;
    return;
  }
  if (on && !button->isVisible) {
    // A shrink still running would work against the pop-in on the same group.
    cancel_transition();
    pop_in(lib().effects(), button);
    // The list is fetched or refreshed now, so that new apps can light the badge; the icons wait for the
    // panel.
    module_.quiet_fetch = true;
    // quiet_fetch must be set before this call, since the answer may be saved at any time after
    // it.
    module_.load_list(nullptr);
    // askForDownload has started a check, but no panel waits for it. Left running, it could put
    // the fallback list into shown_list after its last tick.
    module_.stop_download_check();
  } else if (!on && button->isVisible) {
    cancel_transition();
    transition() = shrink_away(lib().engine().tweens(), button);
  }
}

void MoreGamesButton::new_crosspromo_apps(const json& event) {
  if (!shell::is_true(event, "status")) {
    destroy_item("exclamation");
    return;
  }
  // The event can come several times, from a load and from an answer; one badge is enough.
  if (items.contains("exclamation")) return;
  const ButtonLook look = button_look(micro_, mini_);
  auto badge = lib().engine().stage().newImageRect(group().get(), std::string(kFolder) + "new_mini.png",
                                                   look.badge, look.badge);
  badge->x = look.badge_x;
  badge->y = look.badge_y;
  badge->name = "exclamation";
  items["exclamation"] = badge;
}

bool MoreGamesButton::touch(const engine::TouchEvent& event) {
  // Touches during the bounce are taken but ignored, so a second tap cannot start another one.
  if (!enabled) return true;
  if (event.phase == engine::TouchPhase::Began) focus_touch_ = event.id;
  press_control(lib().engine().input(), focused_, image_, event, [this] {
    enabled = false;
    shell::UiEffects::BounceParams bounce;
    bounce.name = "transition";
    bounce.times = {100, 90, 80, 70, 60};
    bounce.scales = {1, 1, 1, 1, 1};
    // Width and height move in opposite directions, 1.1 against 0.9 and then 0.91 against 1.09,
    // and both end at 1, so the button squashes and returns to its size.
    bounce.scales_x = std::vector<double>{1.1, 0.91, 1.08, 0.93, 1};
    bounce.scales_y = std::vector<double>{0.9, 1.09, 0.92, 1.07, 1};
    auto self = weak_self(this);
    bounce.callback = [self] {
      auto button = self.lock();
      if (!button || button->destroyed()) return;
      // crosspromo_obj is the one slot for an open panel; while it is filled, a tap opens nothing.
      if (!button->module_.crosspromo_obj) button->module_.new_crosspromo();
      button->enabled = true;
    };
    lib().effects().bounce(group(), std::move(bounce));
  });
  return true;
}

void MoreGamesButton::on_destroy() {
  unsubscribe();
  // A button destroyed while disabled, as during its bounce, gives up the focus of the last touch
  // that began on it.
  if (!enabled) lib().engine().input().setFocus(nullptr, focus_touch_);
}

// --- the panel ------------------------------------------------------------------------------------

MoreGamesPanel::MoreGamesPanel(shell::LibObject& lib, const shell::ObjectParams& params,
                               LibCrosspromoV3& module)
    : CrosspromoLayer(lib, params, module.game().KEY_EVENT_BLOCKED), module_(module) {}

// Null for a destroyed panel, so the module and the drawing code can use it as the test for
// whether there is still something to draw into.
engine::ScrollView* MoreGamesPanel::scroll_view() const { return destroyed() ? nullptr : scroll_.get(); }

// The order matters: the layers come first because the parts are inserted into them, and the
// scroll view comes before generate, which puts the loading dots or the cells into it.
void MoreGamesPanel::create() {
  auto& stage = lib().engine().stage();
  open_layer();
  for (const char* name : {"back", "middle", "front"}) add_layer(name);

  // The leaf pattern in tiles over the whole visible area, which takes every touch.
  const VisibleArea area = visible_area(module_.game().screen_origin);
  auto bg = stage.newContainer(layers["back"].get(), area.width, area.height);
  bg->x = area.centerX;
  bg->y = area.centerY;
  bg->name = "more_games_bg";
  // Tiles start at the top left and run past the far edges, where the container clips them: a
  // width of 320 takes three columns, at 0, 128 and 256.
  for (double y = 0; y < area.height; y += kPatternTile)
    for (double x = 0; x < area.width; x += kPatternTile) {
      auto tile =
          stage.newImageRect(bg.get(), std::string(kFolder) + "pattern.png", kPatternTile, kPatternTile);
      tile->anchorX = tile->anchorY = 0;
      // A container's origin is its middle, so half its size is taken off to count from the
      // corner.
      tile->x = x - area.width / 2;
      tile->y = y - area.height / 2;
    }
  bg->addTouchListener([](const engine::TouchEvent&) { return true; });
  items["bg"] = bg;

  build_front();
  build_scroll_view();
  generate();
  fade_in();
}

void MoreGamesPanel::build_front() {
  auto& stage = lib().engine().stage();
  const VisibleArea area = visible_area(module_.game().screen_origin);
  const auto& grid = module_.grid();
  auto front = layers["front"];
  auto bar =
      stage.newImageRect(front.get(), std::string(kFolder) + "white_bg.png", area.width, kTopBarHeight);
  bar->x = area.centerX;
  bar->y = area.top + kTopBarHeight / 2;
  bar->name = "top_bg";
  items["top_bg"] = bar;
  auto logo = stage.newImageRect(front.get(), std::string(kFolder) + "zelmor.png", 70, 40);
  // The bracket is the grid's left margin, 10 when the grid fills the width. With half the logo's
  // width and the extra 6, its left edge then lies 16 from the screen's edge.
  logo->x = area.left + 35 + (grid.first_x - grid.column_step / 2) + 6;
  logo->y = area.top + 20;
  logo->name = "top_img";
  items["top_img"] = logo;
  auto close = stage.newImageRect(front.get(), std::string(kFolder) + "close_button.png", 38, 38);
  close->x = area.right - module_.safe_offset() - 19 - 10;
  close->y = bar->y - 3;
  close->name = "top_close";
  items["top_close"] = close;
  auto self = weak_self(this);
  // The button's own listener: the button lives while it runs.
  close->addTouchListener([self, button = close.get()](const engine::TouchEvent& e) {
    auto panel = self.lock();
    if (!panel || panel->destroyed() || !panel->enabled) return true;
    auto target = button->ptr();
    if (e.phase == engine::TouchPhase::Began) panel->focus_touch_ = e.id;
    press_control(panel->lib().engine().input(), panel->focused_, target, e, [panel, target] {
      // The cells test the same flag, so no game can be chosen once closing has begun.
      panel->enabled = false;
      shell::UiEffects::BounceParams bounce;
      bounce.name = "transition";
      bounce.times = {100, 280.0 / 3, 260.0 / 3, 80, 200.0 / 3};
      bounce.scales = {1, 1, 1, 1, 1};
      bounce.scales_x = std::vector<double>{1.1025, 32.0 / 35, 1.0815, 14.0 / 15, 1};
      bounce.scales_y = std::vector<double>{19.0 / 21, 1.092, 97.0 / 105, 1.071, 1};
      // Held weakly, since the panel can be destroyed before the bounce ends.
      bounce.callback = [weak = std::weak_ptr(panel)] {
        if (auto p = weak.lock(); p && !p->destroyed()) p->fade_out();
      };
      panel->lib().effects().bounce(target, std::move(bounce));
    });
    return true;
  });
}

void MoreGamesPanel::build_scroll_view() {
  auto& engine = lib().engine();
  auto& stage = engine.stage();
  const VisibleArea area = visible_area(module_.game().screen_origin);
  const auto& grid = module_.grid();
  engine::ScrollViewOptions options;
  options.left = area.left;
  // The view starts 48 down and is 48 shorter than the area, so its lower edge stays on the bottom
  // of the screen.
  options.top = area.top + 48;
  options.width = area.width;
  options.height = area.height - 48;
  options.horizontalScrollDisabled = true;
  options.isBounceEnabled = false;
  options.hideScrollBar = true;
  options.hideBackground = true;
  scroll_ = engine::ScrollView::create(engine, options);
  scroll_->name = "icons_menu";
  layers["middle"]->insert(scroll_);
  groups["crosspromo_group"] = scroll_;

  const double icon_x = grid.first_x - grid.column_step / 2 + 23;
  // Created without a parent and then inserted into the scroll view, so the heading scrolls along
  // with the grid.
  auto icon = stage.newImageRect(nullptr, std::string(kFolder) + "console_icon.png", 30, 28);
  icon->x = icon_x;
  icon->y = 40;
  icon->name = "console_icon";
  scroll_->insert(icon);
  items["console_icon"] = icon;
  engine::TextOptions text;
  text.text = kTitle;
  text.font = "FredokaOne-Regular.ttf";
  text.fontSize = 13;
  auto title = stage.newText(nullptr, text);
  // With this anchor x is the left edge of the text, which starts 5 to the right of the 30 wide
  // icon.
  title->anchorX = 0;
  title->x = icon_x + 20;
  title->y = 40;
  title->setFillColor(0.25f, 0.42f, 0.2f);
  title->name = "download_more";
  scroll_->insert(title);
  items["download_more"] = title;
}

void MoreGamesPanel::add_loading_indicator() {
  if (!scroll_) return;
  const auto& grid = module_.grid();
  auto dots = shell::new_loading_dots(lib());
  // The middle of the first row: 1.5 steps from the first cell with four columns, 2.5 with six.
  dots->group()->x = grid.first_x + grid.column_step * (grid.columns / 2.0 - 0.5);
  dots->group()->y = grid.first_y;
  dots->group()->name = "loading_image";
  scroll_->insert(dots->group());
  items["loading_image"] = dots;
}

// Runs when the panel is created and again when the check finds all icons. If load_list had to
// start a fetch, shown_list is empty and the drawing adds no cells.
void MoreGamesPanel::generate() {
  module_.load_list(std::static_pointer_cast<MoreGamesPanel>(shared_from_this()));
  if (!destroyed()) create_cross_slider();
}

// Draws shown_list with icons from `directory`, or from the documents directory when none is
// given. The resources directory marks the fallback list, whose icons are named by resource_icon.
void MoreGamesPanel::create_cross_slider(const std::optional<std::filesystem::path>& directory) {
  if (!scroll_view()) {
    module_.log("exiting - group missing");
    return;
  }
  auto& engine = lib().engine();
  auto& stage = engine.stage();
  const bool resources = directory && *directory == engine.files().resources();
  auto& list = module_.shown_list;
  if (!list.empty()) {
    // Removed only when there is a list to draw, so the dots stay while a fetch is running.
    destroy_item("loading_image");
    // A grid drawn again replaces the cells of the last one.
    for (int i = 1; i <= drawn_cells_; ++i) {
      // Counted by the cells of the last drawing, not by the new list: when 12 cells are followed
      // by 9, cells 10 to 12 must go as well.
      const std::string n = std::to_string(i);
      destroy_item("icon_" + n);
      destroy_item("icon_download_" + n);
      if (auto it = groups.find("icon_" + n); it != groups.end()) {
        it->second->removeSelf();
        groups.erase(it);
      }
    }
    const auto& grid = module_.grid();
    auto self = weak_self(this);
    int position = 0;
    for (auto& entry : list.entries) {
      ++position;
      const std::string n = std::to_string(position);
      auto cell = stage.newGroup(nullptr);
      cell->name = "icon_" + n;
      // Filled row by row. With four columns, position 6 has index 5, so it lies in the second
      // column (5 % 4 = 1) of the second row (5 / 4 = 1).
      cell->x = grid.first_x + grid.column_step * ((position - 1) % grid.columns);
      cell->y = grid.first_y + grid.row_step * ((position - 1) / grid.columns);
      cell->xScale = cell->yScale = grid.scale;
      // touch reads these back when the bounce ends; the position counts from 1, as
      // open_store_link expects.
      cell->data() = {{"crosspromo_index", position}, {"app_name", entry.value("app_name", json())}};
      scroll_->insert(cell);
      groups[cell->name] = cell;
      // The cell's own listener: the cell lives while it runs.
      cell->addTouchListener([self, owner = cell.get()](const engine::TouchEvent& e) {
        auto panel = self.lock();
        return !panel || panel->destroyed() || panel->touch(owner->ptr(), e);
      });
      std::optional<std::string> path;
      if (resources) {
        if (auto name = LibCrosspromoV3::resource_icon(entry))
          path = engine.files().resourcePath(*name).string();
      } else if (auto name = module_.shown_icon_file(entry)) {
        path = (directory.value_or(engine.files().documents()) / *name).string();
      }
      // A missing icon leaves its cell with the marker alone (and nothing remembered as missing).
      if (path && shown_image_exists(engine.screen(), *path)) {
        auto icon = stage.newImageRect(cell.get(), *path, 96, 130);
        icon->name = "icon_image_" + n;
        items["icon_" + n] = icon;
      }
      const bool fresh = shell::is_true(entry, "new");
      const double size = fresh ? 36 : 30;
      auto marker = stage.newImageRect(
          cell.get(), std::string(kFolder) + (fresh ? "new_big.png" : "download_button.png"), size, size);
      // Puts the marker's middle at 43.2 and -58.5, just inside the icon's top right corner at 48
      // and -65.
      marker->x = 96 * 0.45;
      marker->y = -130 * 0.45;
      marker->name = "icon_download_" + n;
      items["icon_download_" + n] = marker;
      // entry refers into shown_list itself, so the save below stores the list without the mark
      // and the game counts as seen at the next opening.
      entry.erase("new");
    }
    drawn_cells_ = position;
    // Only a list from the service is written back; the fallback list must not replace the stored
    // one.
    if (list.from_web) module_.save_list(list);
  }
  scroll_->setScrollHeight(scroll_->content().height() + 35);
  engine.events().dispatchEvent("new_crosspromo_apps", {{"status", false}});
}

bool MoreGamesPanel::touch(const engine::ObjectPtr& cell, const engine::TouchEvent& event) {
  if (!enabled) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    // A vertical drag beyond the slop is handed to the scroll view, so it scrolls the grid instead
    // of ending as a tap on the cell.
    if (std::abs(event.y - event.yStart) > kScrollSlop && scroll_) scroll_->takeFocus(event);
    return true;
  }
  if (event.phase != engine::TouchPhase::Ended || game_selected) return true;
  // Blocks taps on all cells until the bounce's callback clears it.
  game_selected = true;
  const double s = cell->xScale;
  shell::UiEffects::BounceParams bounce;
  bounce.name = "transition";
  bounce.times = {80, 100, 80};
  // Scales are relative to the cell's own: at 0.625 it goes to 0.5625, then 0.65625, and back to
  // 0.625. Plain factors would leave it at full size.
  bounce.scales = {0.9 * s, 1.05 * s, s};
  auto self = weak_self(this);
  std::weak_ptr<engine::DisplayObject> weak_cell = cell;
  bounce.callback = [self, weak_cell] {
    auto panel = self.lock();
    auto target = weak_cell.lock();
    if (!panel || panel->destroyed()) return;
    // The cell can be gone if the grid was redrawn during the bounce. game_selected is cleared
    // below in either case, or the grid would take no more taps.
    if (target) {
      panel->module_.game().utils.logEvent("crosspromo_v3",
                                           {{"app_name", target->data().value("app_name", json())}});
      // A cell without a position gives 0, which open_store_link ignores.
      panel->module_.open_store_link(target->data().value("crosspromo_index", 0));
    }
    panel->game_selected = false;
  };
  lib().effects().bounce(cell, std::move(bounce));
  return true;
}

void MoreGamesPanel::on_destroy() {
  // Clears the slot only if it still holds this panel, so a newer one is not dropped.
  if (module_.crosspromo_obj.get() == this) module_.crosspromo_obj.reset();
  module_.stop_download_check();
  close_layer();
  scroll_.reset();
}

}  // namespace services
