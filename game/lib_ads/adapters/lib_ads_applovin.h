#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The AppLovin network: interstitials and rewarded videos keyed by the hook's zone `sid`, or by no zone
// when the hook has none.
class LibAdsApplovin : public NetworkAdapterOf<LibAdsApplovin> {
 public:
  static constexpr const char* kProvider = "applovin";
  // Offers no system-event member.
  static constexpr bool kSystemEvents = false;

  explicit LibAdsApplovin(game::Game& game);

  void init(const nlohmann::json& init_params = nullptr);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  // The settings' applovin_max at load: the panel offers the mediation debugger instead of zone-less
  // loads.
  bool max_mode = false;
};

}  // namespace lib_ads::adapters
