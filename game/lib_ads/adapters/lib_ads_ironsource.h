#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace services {
class LibSingular;
}

namespace lib_ads::adapters {

// The ironSource network: interstitials, rewarded videos and banners, in mediation or demand-only mode,
// with its ad impressions logged to analytics and attribution.
class LibAdsIronsource : public NetworkAdapterOf<LibAdsIronsource> {
 public:
  static constexpr const char* kProvider = "ironsource";
  static constexpr const char* kImpressionEvent = "IronsourceImpressionEvent";

  explicit LibAdsIronsource(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook);
  void load_rewarded_video(const nlohmann::json& hook);
  void show_rewarded_video(const nlohmann::json& hook);
  bool is_rewarded_video_ready(const nlohmann::json& hook);
  void load_banner(const nlohmann::json& hook);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void destroy_banner(const nlohmann::json& hook = nullptr);
  void show_banner();
  void on_IronsourceImpressionEvent(const nlohmann::json& event);
  // The plugin's test suite and its launch button (debug runs, or forced), with ironsource_test_suite.
  std::shared_ptr<engine::PushButton> load_test_suite(bool force = false);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  bool mediation = false;
  bool demand_only = true;
  bool banners_enabled = false;
  bool impressions_logging = false;
  std::shared_ptr<engine::PushButton> test_suite_button;

 private:
  bool banners_off() const;
  services::LibSingular* singular_ = nullptr;
  std::string test_banner_position_ = "top";
};

}  // namespace lib_ads::adapters
