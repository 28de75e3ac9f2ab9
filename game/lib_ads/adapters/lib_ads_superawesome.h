#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The SuperAwesome network: interstitials, skippable videos and rewarded videos, each keyed by the
// hook's placement `pid`. It starts without ids, in the edition's test mode, and with its own parental
// gate where the build asks for one.
class LibAdsSuperawesome : public NetworkAdapterOf<LibAdsSuperawesome> {
 public:
  static constexpr const char* kProvider = "superawesome";
  // Offers no system-event member.
  static constexpr bool kSystemEvents = false;

  explicit LibAdsSuperawesome(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_video(const nlohmann::json& hook = nullptr);
  void show_video(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);
};

}  // namespace lib_ads::adapters
