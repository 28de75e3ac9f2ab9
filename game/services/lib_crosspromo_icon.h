// lib_crosspromo_icon: the hub's cross-promotion of the maker's other apps. This module keeps the list of
// promoted apps from the cross-promotion service, its refresh stamp and the cache of their icons and
// creatives in the documents directory, and decides once per run whether to fetch, refresh, download or
// only show; the icon button and the carousel show what it holds.
#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Timers.h"
#include "engine/net/Http.h"
#include "game/shell/debug_log.h"

namespace game {
class Game;
}

namespace services {

class CrosspromoIconButton;
class CrosspromoCarousel;

class LibCrosspromoIcon {
 public:
  static constexpr const char* kListFile = "crosspromo_icon.json";
  static constexpr const char* kStampFile = "crosspromo_icon_local.json";
  static constexpr const char* kClickedFile = "crosspromo_clicked_local.json";
  static constexpr const char* kServicePath = "/zelmor_igxp.php";
  static constexpr double kRequestDelayMs = 5000;
  static constexpr double kImageDelayMs = 100;
  static constexpr double kRefreshSeconds = 86400;
  static constexpr double kDefaultDisplayTime = 60;
  static constexpr double kDefaultIconSize = 34;
  static constexpr const char* lib_version = "icon";

  // The image variants (resolution and orientation) are fixed here, when the module is loaded.
  explicit LibCrosspromoIcon(game::Game& game);
  ~LibCrosspromoIcon();
  LibCrosspromoIcon(const LibCrosspromoIcon&) = delete;
  LibCrosspromoIcon& operator=(const LibCrosspromoIcon&) = delete;

  // The start rule, once per icon button: the first of a run fetches, refreshes or downloads as needed;
  // every start shows a complete stored list.
  void init();
  // Arms the list request, sent kRequestDelayMs later.
  void download_creatives_data(bool refresh);
  // One image pass: fetches the first missing image of the stored list, or shows the list when none is.
  void download_images();
  bool check_images_downloaded();
  // The show rule of the live icon button.
  void show_icon(bool no_bounce);
  // The stored list, its entries sorted by `position` (an empty object when there is none).
  nlohmann::json read_stored_list();
  const nlohmann::json& get_games_data() const { return current_list; }
  bool save_clicked(const nlohmann::json& table);
  nlohmann::json load_clicked();

  // The icon button of the hub; its creation runs init().
  std::shared_ptr<CrosspromoIconButton> new_crosspromo_button(const nlohmann::json& options = {});
  // The carousel over everything, opened at the creative of that app.
  std::shared_ptr<CrosspromoCarousel> new_crosspromo(const std::string& app_sku);
  // Closes the open carousel, if any.
  void destroy();

  // The entry's icon and creative addresses in the variants in use, and their records ({} when absent).
  const nlohmann::json& icon_record(const nlohmann::json& entry) const;
  const nlohmann::json& creative_record(const nlohmann::json& entry) const;
  std::string icon_address(const nlohmann::json& entry) const;
  std::string creative_address(const nlohmann::json& entry) const;
  // The file the views show for an address: its cache name without "-hd", in the documents directory;
  // the stage then picks the downloaded "-hd" file by the content scale. Nothing for an unusable address.
  std::optional<std::string> display_path(const std::string& address) const;
  bool hd() const { return hd_; }
  bool portrait() const { return portrait_; }
  game::Game& game() { return game_; }
  void log(const std::string& message) const { debug_(message); }

  // Module state, one for the run, shared by every icon button.
  nlohmann::json current_list = nlohmann::json::object();
  bool initialized = false;
  bool reloading_creatives_data = false;
  std::weak_ptr<CrosspromoIconButton> crosspromo_button_obj;
  std::shared_ptr<CrosspromoCarousel> crosspromo_obj;
  std::optional<int> last_icon_id;

 private:
  void start(bool first);
  void send_request();
  void on_creatives_answer(const engine::HttpResponse& response);
  void on_image_downloaded(const engine::HttpResponse& response, const std::string& name);
  // The entries an answer leaves: usable ones without the program's own app and, unless that leaves
  // none, without the installed apps.
  nlohmann::json filter_entries(const nlohmann::json& entries) const;
  bool usable(const nlohmann::json& entry) const;
  std::vector<std::string> installed_packages() const;
  bool image_present(const std::string& address) const;
  bool refresh_due();
  std::string service_url(const std::string& url) const;

  game::Game& game_;
  shell::DebugLog debug_;
  bool hd_ = false;
  bool portrait_ = false;
  engine::Timer request_timer_;
  engine::Timer image_timer_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The two lists hold the same apps: same length, every entry's keys (one level into objects) equal in
// the new list, and every key of the new control data equal in the current one.
bool same_creatives_data(const nlohmann::json& current, const nlohmann::json& fresh);

}  // namespace services
