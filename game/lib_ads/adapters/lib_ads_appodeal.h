#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Appodeal network over its own plugin, which caches ads by itself: every load is answered at once
// from the plugin's is-loaded state, and the plugin's events come to the listener handed to its start.
class LibAdsAppodeal : public NetworkAdapterOf<LibAdsAppodeal> {
 public:
  static constexpr const char* kProvider = "appodeal";
  // Offers no system-event member.
  static constexpr bool kSystemEvents = false;

  explicit LibAdsAppodeal(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook = nullptr);
  void show_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The plugin's listener: {type, phase[, data]}, whoever sends it.
  void on_adsRequest(const nlohmann::json& event);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

 private:
  bool is_loaded(const std::string& type, const nlohmann::json& placement = nullptr) const;
  // Shows a cached ad of the type, or prints that there is none.
  void show(const std::string& type, const std::string& missing, const nlohmann::json& placement = nullptr);
  // A load's answer, at once: whether the plugin holds an ad of the type.
  void answer_load(const std::string& event, const std::string& type);
};

}  // namespace lib_ads::adapters
