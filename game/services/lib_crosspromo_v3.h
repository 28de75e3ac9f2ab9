// lib_crosspromo_v3: the title's more-games button and panel and the list behind them. The list is the
// maker's game list, versioned, stored in the documents directory with each app's icon beside it, with a
// fallback list per edition among the resources; a repeating check watches the downloads and hands the
// result to the open panel.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Timers.h"
#include "engine/net/Http.h"
#include "game/shell/debug_log.h"

namespace game {
class Game;
}

namespace services {

class MoreGamesButton;
class MoreGamesPanel;

// A list of game entries, and whether it came from the game-list service ("from_web").
struct GameList {
  nlohmann::json entries = nlohmann::json::array();
  bool from_web = false;
  bool empty() const { return entries.empty(); }
};

// Where the grid's cells lie, in the scroll view's coordinates.
struct GridGeometry {
  int columns = 6;
  double width = 0;  // the usable width
  double cell_w = 0, cell_h = 0, scale = 1;
  double column_step = 0, row_step = 0;
  double first_x = 0, first_y = 0;
};

class LibCrosspromoV3 {
 public:
  static constexpr const char* kListFile = "crosspromo_v3.json";
  static constexpr const char* kVersionFile = "crosspromo_v3_version_local.json";
  static constexpr const char* kServicePath = "/lumeno_games/list.php";
  static constexpr const char* kResourceFolder = "cross_v3/";
  static constexpr double kCheckMs = 500;
  static constexpr int kChecks = 20;
  static constexpr double kRefreshSeconds = 86400;
  static constexpr int kRefreshes = 20;
  // A version longer than this is not sent back.
  static constexpr std::size_t kMaxVersionLength = 32;
  static constexpr const char* lib_version = "v3";

  // Reads the image suffix, the scheme and the safe-area inset, and computes the grid geometry.
  explicit LibCrosspromoV3(game::Game& game);
  ~LibCrosspromoV3();
  LibCrosspromoV3(const LibCrosspromoV3&) = delete;
  LibCrosspromoV3& operator=(const LibCrosspromoV3&) = delete;

  // The load decision: show the stored list, refresh it, or fetch and complete it first.
  void load_list(const std::shared_ptr<MoreGamesPanel>& panel);
  // Mode 0 fetches (or resumes the downloads), mode 1 refreshes; starts the download check.
  void askForDownload(int mode, const std::shared_ptr<MoreGamesPanel>& panel);
  void check_downloads();
  void stop_download_check();
  bool all_icons_present();
  // Whether every icon of that list is in the documents as an image that decodes.
  bool icons_present(const GameList& stored);
  void save_list(const GameList& list);
  GameList read_saved_list();
  void download_next_icon();
  void request_list();
  void on_list_answer(const engine::HttpResponse& response);
  nlohmann::json get_local_version();
  void save_local_version(const nlohmann::json& version);
  // Through the parental gate to the store page of the entry at that position (from 1) of shown_list.
  void open_store_link(int position);

  std::shared_ptr<MoreGamesButton> new_crosspromo_button(const nlohmann::json& options = {});
  std::shared_ptr<MoreGamesPanel> new_crosspromo();
  // Closes the open panel and stops the download check.
  void destroy();
  void init();

  // The icon file of an entry in the documents directory for the image suffix in use; the grid shows it
  // under the name of its normal-resolution file. Nothing for an entry without a usable icon address.
  std::optional<std::string> icon_file(const nlohmann::json& entry) const;
  std::optional<std::string> shown_icon_file(const nlohmann::json& entry) const;
  // The fallback list's icon among the resources.
  static std::optional<std::string> resource_icon(const nlohmann::json& entry);
  const GridGeometry& grid() const { return grid_; }
  double safe_offset() const { return safe_offset_; }
  game::Game& game() { return game_; }
  void log(const std::string& message) const { debug_(message); }

  // Module state, one for the run.
  GameList shown_list;
  std::optional<GameList> data;
  int check_count = 0;
  int refresh_count = 0;
  bool quiet_fetch = false;
  std::shared_ptr<MoreGamesPanel> crosspromo_obj;

 private:
  std::string icon_address(const nlohmann::json& entry) const;
  bool usable(const nlohmann::json& entry) const;
  std::optional<GameList> fallback_list() const;
  void on_icon_downloaded(const engine::HttpResponse& response, const std::string& address,
                          const std::string& name);
  double now() const;

  game::Game& game_;
  shell::DebugLog debug_;
  std::string suffix_;
  std::string scheme_;
  double safe_offset_ = 0;
  GridGeometry grid_;
  engine::Timer downloadCheckTimer;
  std::weak_ptr<MoreGamesPanel> check_panel_;  // the panel the running check reports to
  bool downloading_ = false;                   // an icon download is in flight: the chain goes on by itself
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The version sent back to the service: a number, or a text of at most kMaxVersionLength characters;
// anything else is 0.
std::string version_text(const nlohmann::json& version);

}  // namespace services
