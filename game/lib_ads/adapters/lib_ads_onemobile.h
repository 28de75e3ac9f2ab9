#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The OneMobile network on the Android editions: interstitials and banners by the hook's pid and sid.
// Its start-up counts only once it has had an app id.
class LibAdsOnemobile : public NetworkAdapterOf<LibAdsOnemobile> {
 public:
  static constexpr const char* kProvider = "onemobile";

  explicit LibAdsOnemobile(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook);
  void show_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
};

}  // namespace lib_ads::adapters
