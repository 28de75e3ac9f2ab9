#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Kidoz network: interstitials and rewarded videos with no placement ids (the plugin starts with the
// two Kidoz ids of the start-up record). Its plugin also reports banner and panel results of its own,
// which go to the core as they come.
class LibAdsKidoz : public NetworkAdapterOf<LibAdsKidoz> {
 public:
  static constexpr const char* kProvider = "kidoz";
  // Offers no system-event member.
  static constexpr bool kSystemEvents = false;

  explicit LibAdsKidoz(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  // True whenever the plugin is there, whether or not a video was ready to play.
  bool show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
};

}  // namespace lib_ads::adapters
