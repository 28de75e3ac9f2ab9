#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The StartApp network (Android only): interstitials, banners and rewarded videos under the one app id
// of the start-up `pid`, with no placement ids.
class LibAdsStartapp : public NetworkAdapterOf<LibAdsStartapp> {
 public:
  static constexpr const char* kProvider = "startapp";

  explicit LibAdsStartapp(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void show_banner(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only. It starts with the settings' startapp_test_app_id.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
};

}  // namespace lib_ads::adapters
