#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The AdColony network: interstitials and rewarded videos by zone, the plugin started once with the app
// id and the zones of every hook of the provider.
class LibAdsAdcolony : public NetworkAdapterOf<LibAdsAdcolony> {
 public:
  static constexpr const char* kProvider = "adcolony";

  explicit LibAdsAdcolony(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook);
  void show_rewarded_video(const nlohmann::json& hook);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  void set_test_mode(bool on);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  // A zone list given as one text: its pieces between commas, empty ones dropped, blanks kept.
  static nlohmann::json zone_list(const nlohmann::json& sid);

 protected:
  void on_translated(const EventRow* row, const nlohmann::json& event) override;

 private:
  bool ads_test_mode() const;
};

}  // namespace lib_ads::adapters
