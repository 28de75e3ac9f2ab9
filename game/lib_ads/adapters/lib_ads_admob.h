#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The AdMob network: interstitials, banners, rewarded videos and native ads, over its native plugin
// (or the plugin's mediation build) or over the maker's Windows support library.
class LibAdsAdmob : public NetworkAdapterOf<LibAdsAdmob> {
 public:
  static constexpr const char* kProvider = "admob";
  // The registry name of the plugin's mediation build.
  static constexpr const char* kMediationPlugin = "ads.admob.mediation";

  explicit LibAdsAdmob(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook);
  void show_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void destroy_banner(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  void is_rewarded_video_ready_check_async();
  void load_native_ad(const nlohmann::json& hook);
  void show_native_ad();
  void pause_admob(const nlohmann::json& paused);
  void destroy_admob();
  void onSystemEvent(const nlohmann::json& event) override;
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
  // A button at (x, y), in the group when one is given, that opens the network's ad inspector; made in
  // debug runs or when forced.
  std::shared_ptr<engine::PushButton> generate_ad_inspector_button(double x = 0, double y = 0,
                                                                   engine::Group* group = nullptr,
                                                                   bool force = false);

  nlohmann::json mediation = nullptr;     // false off "play"; there the setting as it stands
  nlohmann::json test_devices = nullptr;  // the store's test devices, or null

 private:
  nlohmann::json library_mode() const;
  nlohmann::json library_flag(const char* key, const char* on, nlohmann::json off = nullptr) const;
  void open_ad_inspector();
};

}  // namespace lib_ads::adapters
