#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Unity Ads network: skippable full-screen videos in the interstitial unit and rewarded videos,
// keyed by the hook's placement `sid` under the game id of its start-up `pid`. Its plugin reports the
// skippable video as an interstitial whose close is "finished".
class LibAdsUnityads : public NetworkAdapterOf<LibAdsUnityads> {
 public:
  static constexpr const char* kProvider = "unityads";
  // Offers no system-event member.
  static constexpr bool kSystemEvents = false;

  explicit LibAdsUnityads(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_video(const nlohmann::json& hook = nullptr);
  void show_video(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  bool show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  // The plugin's own API debugging; only the debug test panel switches it.
  bool api_debug = false;

 protected:
  void on_translated(const EventRow* row, const nlohmann::json& event) override;
};

}  // namespace lib_ads::adapters
