#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Smaato network (Android only): interstitials, banners, skippable videos and rewarded videos, each
// keyed by the hook's two ids `pid` and `sid`; the start-up `pid` starts the SDK. Its rewarded
// readiness is its own record of the last rewarded load.
class LibAdsSmaato : public NetworkAdapterOf<LibAdsSmaato> {
 public:
  static constexpr const char* kProvider = "smaato";

  explicit LibAdsSmaato(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void show_banner(const nlohmann::json& hook = nullptr);
  void load_video(const nlohmann::json& hook = nullptr);
  // True whenever the plugin is there, whether or not a video was loaded.
  bool show_video(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
};

}  // namespace lib_ads::adapters
