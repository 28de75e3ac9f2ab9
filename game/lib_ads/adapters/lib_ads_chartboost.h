#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Chartboost network: interstitials and rewarded videos, over its native plugin or the maker's
// Windows support library. A rewarded load that nothing can serve is answered "noads" at once.
class LibAdsChartboost : public NetworkAdapterOf<LibAdsChartboost> {
 public:
  static constexpr const char* kProvider = "chartboost";

  explicit LibAdsChartboost(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  bool isLoaded();
  bool show_interstitial(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  void on_pause(const nlohmann::json& paused);
  void on_destroy();
  void onSystemEvent(const nlohmann::json& event) override;
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  bool sdk_logging = false;

 private:
  // The library's system-event commands go out only without a plugin and off "itunes".
  std::shared_ptr<engine::NativePlugin> system_library() const;
};

}  // namespace lib_ads::adapters
