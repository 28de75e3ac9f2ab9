#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Mobvista network on iOS and the Android editions: interstitials, skippable full-screen videos and
// rewarded videos by the hook's sid (a rewarded show also passes tid).
class LibAdsMobvista : public NetworkAdapterOf<LibAdsMobvista> {
 public:
  static constexpr const char* kProvider = "mobvista";

  explicit LibAdsMobvista(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_video(const nlohmann::json& hook);
  bool show_video(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook);
  void show_rewarded_video(const nlohmann::json& hook);
  bool is_rewarded_video_ready(const nlohmann::json& hook);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
};

}  // namespace lib_ads::adapters
