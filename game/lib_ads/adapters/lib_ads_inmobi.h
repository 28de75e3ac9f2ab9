#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The InMobi network: interstitials, banners and rewarded videos keyed by the hook's placement `pid`,
// under the one account id of the settings' inmobi_account_id.
class LibAdsInmobi : public NetworkAdapterOf<LibAdsInmobi> {
 public:
  static constexpr const char* kProvider = "inmobi";

  explicit LibAdsInmobi(game::Game& game);

  void init(const nlohmann::json& init_params = nullptr);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void show_banner(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
};

}  // namespace lib_ads::adapters
