#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Avocarrot network (Android only): interstitials, banners and rewarded videos keyed by the hook's
// placement `pid`, the SDK started in the edition's test mode.
class LibAdsAvocarrot : public NetworkAdapterOf<LibAdsAvocarrot> {
 public:
  static constexpr const char* kProvider = "avocarrot";

  explicit LibAdsAvocarrot(game::Game& game);

  void init(const nlohmann::json& init_params = nullptr);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void show_banner(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // Asks the plugin for its rewarded readiness and keeps the answer in rewarded_video_preloaded.
  void is_rewarded_video_ready_check_async(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  // The store's test devices at load; only the debug panel hands them to the plugin.
  std::optional<std::vector<std::string>> test_devices;
};

}  // namespace lib_ads::adapters
