#pragma once
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Huawei Ads network on the Android editions: interstitials, rewarded videos and banners by slot id,
// with the network's fixed test slots while the settings ask for them. Banners are on or off for the run.
class LibAdsHuawei : public NetworkAdapterOf<LibAdsHuawei> {
 public:
  static constexpr const char* kProvider = "huawei";
  // Offers no system-event member.
  static constexpr bool kSystemEvents = false;
  // The network's test slots: two interstitials, a rewarded video, a banner.
  static constexpr std::array<const char*, 4> kTestSlots = {"testq3m8v1k7z2", "testr5n2x8c4w9",
                                                            "testk7p4h2j9d6", "testz1b6t3g8f5"};

  explicit LibAdsHuawei(game::Game& game);

  void init(const nlohmann::json& init_params = nullptr);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook);
  void show_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void destroy_banner(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  bool banners_enabled() const { return banners_enabled_; }
  int test_pid_index = 0;

 private:
  // The slot of a load: the hook's pid, or a test slot while the settings ask for them.
  nlohmann::json slot(const nlohmann::json& hook, const std::string& unit);
  // A banner member's plugin call, while banners are on.
  void banner_call(const char* op);

  bool banners_enabled_;
  std::string test_banner_position_ = "top";
};

}  // namespace lib_ads::adapters
