#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"
#include "engine/Timers.h"
#include "engine/net/Http.h"
#include "engine/plugins/Plugins.h"
#include "game/lib_ads/Adapter.h"
#include "game/shell/ads_core.h"
#include "game/shell/debug_log.h"

namespace game {
class Game;
}

namespace lib_ads {

class AdLoadingScreen;
class HouseBanner;

// The core's timings, in seconds. Defaults, then the preload_time_ settings, then the debug values,
// then the values of ironSource mediation.
struct AdConstants {
  double MIN_TIME_BETWEEN_ADS = 60;
  double SUSPEND_REINIT_TIME = 3600;
  double NO_FILL_RETRY_TIME = 60;
  double LOOP_RETRY_TIME = 45;
  std::map<std::string, double> PRELOAD_AFTER_TIME = {
      {"banner", 1}, {"interstitial", 7}, {"video", 5}, {"panel", 5}};
  std::map<std::string, double> PRELOAD_DELAY = {{"interstitial", 1}, {"video", 0.1}};
  std::map<std::string, double> DEFAULT_CAP = {{"interstitial", 1}, {"video", 1}};
};
AdConstants make_ad_constants(const nlohmann::json& settings);

// A number, or a text that reads whole as one; nothing otherwise.
std::optional<double> to_number(const nlohmann::json& value);

// One network the settings name: its adapter module and what the module is started with.
struct ProviderRecord {
  std::string provider;
  std::shared_ptr<Adapter> lib;
  nlohmann::json init_params;  // null when none
  bool initialized = false;
};

// The ad mediation core (`lib_ads_v2`): reads the ad settings (service, cache or built-in default),
// keeps one waterfall per ad unit, starts the adapters, loads and shows interstitials under caps and
// pacing, and raises "interstitialClose" when one closes. Made when the start-up loads it; it starts
// itself 1000 ms later.
class LibAdsV2 : public shell::AdsCore {
 public:
  static constexpr const char* kDataFile = "lib_ads_data.json";
  static constexpr const char* kSettingsFile = "lib_ads_settings.json";
  static constexpr const char* kSettingsPath = "/ads/get_settings_v3.php";
  // The maker's service host; it does not resolve, so a run is offline unless --services points it
  // elsewhere.
  static constexpr const char* kServiceHost = "services.zelmor.invalid";
  static constexpr const char* kHouseAds = "zelmor";
  static constexpr double kAutoInitMs = 1000;
  // The most hooks a unit's road map keeps, by priority: each failed load moves on to the next hook, so
  // an answer listing thousands would walk the network for hours and cost every pass as much.
  static constexpr std::size_t kMaxUnitHooks = 50;
  static constexpr double kProviderStartStepMs = 1000;
  static constexpr int kMilestones[] = {1, 5, 10, 20, 30, 40, 50};

  explicit LibAdsV2(game::Game& game);
  ~LibAdsV2() override;
  LibAdsV2(const LibAdsV2&) = delete;
  LibAdsV2& operator=(const LibAdsV2&) = delete;

  // Start-up and lifecycle.
  // True from the moment the start passes its gates until ads are removed or the core starts again.
  bool initialized() const { return initialized_; }
  void init();
  void autoinit(bool on, double ms = kAutoInitMs);
  const engine::Timer& autoinit_timer() const { return autoinit_timer_; }
  void remove_ads();
  void remove_banner() { remove_ads(); }
  void restart_ads();
  void refresh_zelmor_settings();

  // The data file.
  void save_data_file();
  void set_data(const std::string& key, const nlohmann::json& value,
                const std::optional<std::string>& category = std::nullopt);
  nlohmann::json get_data(const std::string& key, const std::optional<std::string>& category = std::nullopt);

  double get_min_time_between_ads() const { return constants.MIN_TIME_BETWEEN_ADS; }
  void set_min_time_between_ads(const nlohmann::json& seconds);
  void set_xp_counted_mode(const nlohmann::json& flag) {
    xp_counted_mode_ = flag.is_boolean() && flag.get<bool>();
  }
  bool get_xp_counted_mode() const { return xp_counted_mode_; }
  void set_ads_displayed_logging(const nlohmann::json& flag) {
    ads_displayed_logging_ = flag.is_boolean() && flag.get<bool>();
  }
  bool get_ads_displayed_logging() const { return ads_displayed_logging_; }

  // Ad settings and waterfalls.
  bool load_settings();
  bool should_update_settings();
  nlohmann::json get_settings_version() const;
  void get_remote_settings();
  bool on_settings_downloaded(const engine::HttpResponse& response);
  bool check_settings(nlohmann::json& document) const;
  void on_settings_updated();
  void parse_settings();
  void reset_road_map(const std::string& unit);
  struct ProviderStarts {
    double last_delay_ms = 0;
    int armed = 0;
    double step_ms = kProviderStartStepMs;
  };
  ProviderStarts init_providers();
  bool check_can_serve(const std::string& unit);
  bool provider_ready(const std::string& provider) const;
  bool ad_unit_enabled(const std::string& unit) const;
  // Members another module may stand in for (the simulated network's override mode); empty: the core's
  // own answer.
  struct StandIns {
    std::function<bool(const std::string& hook_name)> is_video_ready;
    std::function<bool(const std::string& unit)> ad_unit_enabled;
    std::function<void(const std::string& hook_name)> show_video;
  };
  StandIns stand_ins;

  // Interstitials. The popups' one-argument requests are the full ones without force; a hook name that
  // is not a text is refused and `force` counts only when it is the boolean true. A false answer raises
  // nothing; a shown interstitial raises "interstitialClose" once when it closes.
  bool check_will_show_interstitial(const std::string& hook_name) override {
    return check_will_show_interstitial(nlohmann::json(hook_name), nullptr);
  }
  bool show_interstitial(const std::string& hook_name) override {
    return show_interstitial(nlohmann::json(hook_name), nullptr);
  }
  // Shows nothing, but passes the first-open gate and uses up a refused first opportunity.
  bool check_will_show_interstitial(const nlohmann::json& hook_name, const nlohmann::json& force);
  bool show_interstitial(const nlohmann::json& hook_name, const nlohmann::json& force,
                         const nlohmann::json& disable_panel_next = nullptr, bool check_only = false);
  bool is_interstitial_available();

  void preload_interstitial();
  void set_preload_timer(const std::string& unit, std::optional<double> seconds = std::nullopt);

  // Banners: one network banner at a time from the banner waterfall. `internal` marks the core's own
  // calls, which leave keep_banner_hidden alone. A refused show answers false.
  bool show_banner(bool next, bool internal);
  void hide_banner(bool destroy, bool internal);
  // The calls from outside the core (the GDPR notice holding the banners back).
  bool show_banner() override { return show_banner(false, false); }
  void hide_banner() override { hide_banner(false, false); }
  void show_admob_banner(const nlohmann::json& on);
  // The house banner; it stays off while zelmor_banner_disabled is set, which is always.
  void show_zelmor_banner(bool show);
  // Null until the house banner is first asked for.
  const HouseBanner* house_banner() const { return house_banner_.get(); }

  // Rewarded video and panels.
  struct VideoReadiness {
    bool ready = false;
    std::string reason;
  };
  bool preload_video();
  void show_video(const nlohmann::json& hook_name = nullptr);
  VideoReadiness is_video_ready(const nlohmann::json& hook_name = nullptr, bool check_only = false);
  VideoReadiness check_is_video_ready(const nlohmann::json& hook_name) {
    return is_video_ready(hook_name, true);
  }
  bool preload_panel(bool next = false);
  bool show_panel(bool hide = false, bool internal = false);
  void hide_panel(bool internal = false);
  bool load_kidoz_panel(bool hide = false, bool internal = false) { return show_panel(hide, internal); }
  void hide_kidoz_panel(bool internal = false) { hide_panel(internal); }

  // The iOS audio around full-screen ads, scene-change ads and the debug aids.
  void audio_fix(bool force = false);
  void on_ios_ads_event(const nlohmann::json& event);
  // True when it showed an interstitial; null when it stopped on a bad hook name or disabled interstitials.
  nlohmann::json change_scene(const nlohmann::json& hook_name);
  void set_debug_params(const nlohmann::json& params);
  // The core's debug test panel: a column of push buttons at (x, y).
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  // The black cover while a full-screen ad starts.
  void show_ad_loading_screen(bool on, bool force = false);
  const std::shared_ptr<AdLoadingScreen>& ad_loading_screen() const { return ad_loading_screen_; }

  // Optional members another module may install.
  std::function<bool(const std::string& provider)> check_provider_disabled;
  std::function<void(const nlohmann::json& event)> on_interstitial_event_test;  // debug builds
  // Consent management's answer whether ads may be served (true while nothing else is installed).
  std::function<bool()> can_display_ads = [] { return true; };

  std::function<bool()> check_allow_video_ads;

  // Module state, read by the core's other parts and by tests.
  AdConstants constants;
  std::map<std::string, std::string> provider_list;  // provider id -> module name
  nlohmann::json data = nlohmann::json::object();
  nlohmann::json settings = nlohmann::json::object();
  std::map<std::string, ProviderRecord> providers_data;
  nlohmann::json road_map = nlohmann::json::object();
  std::set<std::string> hook_names;
  nlohmann::json provider_mode;
  bool auto_reinit_mode = false;
  std::map<std::string, engine::Timer> provider_init_timers;
  // One per unit; a fired timer stays here until set_preload_timer is next called for its unit.
  std::map<std::string, engine::Timer> preload_timers;
  std::optional<std::map<std::string, bool>> can_serve_ads;
  std::optional<double> last_suspended;
  double global_last_ad_shown = 0;
  bool interstitials_disabled = false;
  bool keep_panel_hidden = true;
  bool is_eu = false;
  bool banners_disabled = false, rewarded_videos_disabled = false, show_rewarded = false;
  int xp_position_counter = 0;
  bool xp_backfill_mode = false;
  bool first_open_checked_interstitial = false;
  bool was_tried_before = false;
  nlohmann::json panel_disabled_on_next_show;
  bool first_open_checked_banner = false;
  bool banner_border_enabled = false;
  bool zelmor_banner_disabled = true;
  bool destroy_banner_on_no_fill = false;
  bool auto_load_video = true;
  std::string last_video_hookname;
  double last_video_shown_time = 0;  // ms since the start
  bool rewarded_video_success = false;
  bool fullscreen_adverisment_mode = false;
  std::string fullscreen_adverisment_type;
  int change_scene_counter = 0;
  double change_scene_max_counter = 7;
  std::string download_settings_url;  // empty: the service's own address
  bool get_remote_settings_disabled = false;
  std::shared_ptr<engine::NativePlugin> native_utils;  // present only with the native plugins

 private:
  double now() const;
  const nlohmann::json& zelmor_settings() const;
  void raise_lib_ads_event(const char* phase, const char* result = nullptr, const char* info = nullptr);
  void on_system_event(const nlohmann::json& event);
  void remove_system_listener();
  void cancel_timers();
  void drop_adapters();
  void advertising_id_step();
  void ad_quality_step();
  void library_start();
  void load_data_file();
  void build_provider_list();
  bool ads_on_for(const std::string& unit) const;
  // The interstitial unit's record, or nullptr when it has no hooks.
  nlohmann::json* interstitial_unit();
  nlohmann::json* hook_at_counter(nlohmann::json& unit);
  double cap_of(const nlohmann::json& hook, const std::string& unit) const;
  // The end of one pass over a unit's waterfall: the next skipped hook to try (the unit turns to its
  // "skipped" mode), or nothing when none is left and the caller waits to retry.
  std::optional<int> end_pass(nlohmann::json& unit, int position);
  // Moves the unit's counter one position on, wrapping to the first; false, with the pass's start mark
  // cleared, when that position is where the pass began.
  bool advance_counter(nlohmann::json& unit, int& counter, int count, const std::string& what);
  // A unit's numeric position field (0 when absent) and a hook's display count.
  static int position_of(const nlohmann::json& unit, const char* key);
  static double displayed_of(const nlohmann::json& hook);
  bool any_hook_capped(const nlohmann::json& hooks, const std::string& unit) const;
  bool holds_loaded_ad(const nlohmann::json& unit, const nlohmann::json& hook) const;
  bool is_valid_hook_name(const nlohmann::json& name) const;
  bool should_show_interstitial(const nlohmann::json& hook, bool check_only);
  // Whether the unit is refused for now: fewer seconds than the setting have passed since the first run.
  bool in_first_open_delay(const char* unit, const char* setting) const;
  void disable_xp_backfill_mode();
  void on_interstitial_event(const nlohmann::json& event);
  void log_ads_displayed(const nlohmann::json& event);
  // One step of the preload walk; true when the walk goes on with the next hook.
  bool preload_step();
  // The unit's record, or nullptr when it has no hooks.
  nlohmann::json* unit_record(const std::string& unit);
  // Whether the hook's last load failed less than NO_FILL_RETRY_TIME ago.
  bool recently_failed(const nlohmann::json& hook) const;
  void show_banner_border(bool show, const nlohmann::json* hook, bool destroy = false);
  void on_banner_event(const nlohmann::json& event);
  void on_video_event(const nlohmann::json& event);
  void on_panel_event(const nlohmann::json& event);
  void end_fullscreen_mode();
  void listen_to_units();

  game::Game& game_;
  shell::DebugLog debug_;
  bool simulator_ = true;
  bool simulated_ads_ = false;
  bool initialized_ = false;
  bool xp_counted_mode_ = true;
  bool preload_walking_ = false, preload_again_ = false;
  bool ads_displayed_logging_ = true;
  engine::Timer autoinit_timer_;
  engine::ListenerId system_listener_ = 0;
  engine::ListenerId interstitial_listener_ = 0;
  engine::ListenerId ads_response_listener_ = 0;
  engine::ListenerId banner_listener_ = 0, video_listener_ = 0, panel_listener_ = 0;
  std::shared_ptr<engine::Image> banner_bg_;
  std::unique_ptr<HouseBanner> house_banner_;
  engine::Timer ios_audio_timer_;
  engine::HttpRequestId settings_request_ = 0;
  std::shared_ptr<AdLoadingScreen> ad_loading_screen_;
  // Guards the callbacks that outlive a call (plugin listeners) against a core that is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lib_ads
