#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/Display.h"
#include "engine/net/Http.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/lib_ads_zelmor_view.h"
#include "game/lib_ads/lib_ads_zelmor_wire.h"
#include "game/shell/debug_log.h"

namespace engine {
class Engine;
}
namespace shell {
class LibObject;
class LinkGate;
struct ScreenOrigin;
}  // namespace shell

namespace lib_ads {

// What the house-ads network needs of the program.
struct ZelmorContext {
  engine::Engine& engine;
  const nlohmann::json& settings;  // zelmor_settings, read at each use
  bool& key_event_blocked;         // KEY_EVENT_BLOCKED
  shell::LibObject& lib_object;
  shell::LinkGate& link_gate;  // in front of every link the view opens
  const shell::ScreenOrigin& screen_origin;
  std::string image_suffix;  // the first result of getSuffix
  // log of lib_ads_utils: a record {category, action}.
  std::function<void(const nlohmann::json& record)> ads_log;
  // The advertising id of lib_ads_utils when the module is loaded.
  std::optional<std::string> adid;
};

class LibAdsZelmor;

// The one house interstitial of a run: fetches a creative, its template and images into the cache, shows
// it in a creative view and reports to the server what happened to it.
class HouseInterstitial : public std::enable_shared_from_this<HouseInterstitial> {
 public:
  HouseInterstitial(LibAdsZelmor& module, std::string app_id);
  ~HouseInterstitial();
  HouseInterstitial(const HouseInterstitial&) = delete;
  HouseInterstitial& operator=(const HouseInterstitial&) = delete;

  bool load_creative(const nlohmann::json& hook);
  void show_creative();
  bool is_ready() const { return _is_ready; }
  void notify(const std::string& status, const nlohmann::json& extra = nlohmann::json::object());
  void notify_ad_server(const std::string& status);
  void on_displayed();
  void cancel_request();
  void debug_close_creative(const nlohmann::json& event);
  void destroy();

  std::string app_id;
  std::string request_url;
  bool _is_ready = false;
  engine::HttpRequestId download_request = 0;
  struct Download {
    std::string filename, url;
  };
  std::deque<Download> download_queue;
  nlohmann::json creative_data;
  nlohmann::json request_id;
  std::string sku;
  std::shared_ptr<CreativeView> view;
  std::shared_ptr<engine::Rect> bg_overlay;

 private:
  void fail(const std::string& info, nlohmann::json extra = nlohmann::json::object());
  void on_creative(const engine::HttpResponse& response);
  void settle_template();
  void on_template(const std::string& name, const engine::HttpResponse& response);
  void queue_images();
  void next_image();
  void on_image(const Download& item, const engine::HttpResponse& response);
  void on_close(bool clicked);
  // A request of the object's own, answered only while the object lives.
  void request(const std::string& url, void (HouseInterstitial::*handler)(const engine::HttpResponse&));
  // A report that nobody tracks; its answer is only logged.
  void send_untracked(const std::string& url, const std::string& what);

  LibAdsZelmor& module_;
  engine::ListenerId debug_close_listener_ = 0;
};

// The house-ads network under the provider id "zelmor": serves interstitials from the maker's own
// server through the core's adapter contract.
class LibAdsZelmor {
 public:
  static constexpr const char* kProvider = "zelmor";
  static constexpr const char* kTag = "LIB_ADS_ZELMOR";
  static constexpr const char* kCategory = "ads_zelmor";
  // The maker's service host; it does not resolve, so a run is offline unless --services points it
  // elsewhere.
  static constexpr const char* kServiceHost = "services.zelmor.invalid";

  explicit LibAdsZelmor(ZelmorContext context);
  ~LibAdsZelmor();
  LibAdsZelmor(const LibAdsZelmor&) = delete;
  LibAdsZelmor& operator=(const LibAdsZelmor&) = delete;

  // The adapter members.
  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook);
  bool is_interstitial_loaded();
  void on_adsRequest(const nlohmann::json& event);
  void onSystemEvent(const nlohmann::json&) {}
  // The readiness check: raises the failed "initialize" report when the module is not initialised;
  // answers whether it is.
  bool check_initialized();
  // The debug test panel: Init, Load interstitial, Show interstitial and Interstitial ready over the
  // store's test hook, in a group at (x, y).
  std::shared_ptr<engine::Group> test(double x, double y);

  bool initialized() const { return initialized_; }
  const std::shared_ptr<HouseInterstitial>& interstitial() const { return interstitial_; }
  const zelmor::Identifiers& identifiers() const { return identifiers_; }
  std::string _AD_REQUEST_URL;

  // For the interstitial object.
  ZelmorContext& context() { return context_; }
  const shell::DebugLog& debug() const { return debug_; }
  std::filesystem::path cache_dir() const;
  std::string image_scheme() const;
  // A maker-service address as this run reaches it (the --services override applied).
  std::string service_url(const std::string& url) const;
  double visible_width() const;
  double visible_height(bool safe_in_portrait) const;
  void log_action(const std::string& action);
  void raise(const std::string& name, nlohmann::json payload);

 private:
  void check_referrer();

  ZelmorContext context_;
  shell::DebugLog debug_;
  zelmor::Identifiers identifiers_;
  bool initialized_ = false;
  bool referrer_checked_ = false;
  engine::ListenerId ads_listener_ = 0;
  std::shared_ptr<HouseInterstitial> interstitial_;
  // Lets untracked answers know whether the module still exists.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace lib_ads

namespace game {
class Game;
}

namespace lib_ads {

// The adapter contract over the module, as the core calls it.
std::shared_ptr<Adapter> make_zelmor_adapter(std::shared_ptr<LibAdsZelmor> module);

// Makes "lib_ads_zelmor" loadable by the core of this game: the module is made when the core loads it
// (after it has settled the advertising id) and lives as long as the adapter.
void define_zelmor_module(game::Game& game);

}  // namespace lib_ads
