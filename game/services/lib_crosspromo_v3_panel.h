// The more-games button of the title screen and the full-screen panel it opens: a scrolling grid of the
// maker's other apps, each icon leading through the parental gate to the app's store page.
#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "game/services/crosspromo_layer.h"
#include "game/shell/lib_object.h"

namespace engine {
class ScrollView;
}

namespace services {

class LibCrosspromoV3;

class MoreGamesButton : public shell::ManagedObject {
 public:
  MoreGamesButton(shell::LibObject& lib, const shell::ObjectParams& params, LibCrosspromoV3& module,
                  const nlohmann::json& options);
  void create() override;
  void on_destroy() override;

  // Visibility by `more_zelmor_games`: set at once without an event, popping in or shrinking with one.
  void remote_config_event(const nlohmann::json* event);
  // The new-apps badge on or off.
  void new_crosspromo_apps(const nlohmann::json& event);
  bool touch(const engine::TouchEvent& event);

  bool enabled = true;

 private:
  void unsubscribe();

  LibCrosspromoV3& module_;
  bool micro_ = false, mini_ = false;
  engine::ObjectPtr image_;
  std::vector<engine::ListenerId> listeners_;
  std::weak_ptr<engine::DisplayObject> focused_;
  int focus_touch_ = 0;
};

class MoreGamesPanel : public CrosspromoLayer {
 public:
  static constexpr double kTopBarHeight = 53;
  static constexpr double kScrollSlop = 10;
  static constexpr const char* kTitle = "More Zelmor games!";

  MoreGamesPanel(shell::LibObject& lib, const shell::ObjectParams& params, LibCrosspromoV3& module);
  void create() override;
  void on_destroy() override;

  // The load decision with this panel, then the grid from the documents directory.
  void generate();
  // Draws the grid of the shown list with icons from the directory (the documents directory when none
  // is given; the resources take the "cross_v3/" folder).
  void create_cross_slider(const std::optional<std::filesystem::path>& directory = {});
  bool touch(const engine::ObjectPtr& cell, const engine::TouchEvent& event);

  // The scroll view of the grid, while the panel has one.
  engine::ScrollView* scroll_view() const;
  void add_loading_indicator();

  bool game_selected = false;

 private:
  void build_front();
  void build_scroll_view();

  LibCrosspromoV3& module_;
  std::shared_ptr<engine::ScrollView> scroll_;
  int drawn_cells_ = 0;
};

}  // namespace services
