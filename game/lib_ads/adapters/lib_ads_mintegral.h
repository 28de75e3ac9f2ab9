#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Mintegral network on the Android editions: interstitials, rewarded videos and banners, each unit
// addressed by the hook's sid and tid; the consent handed to the network comes from consent management.
class LibAdsMintegral : public NetworkAdapterOf<LibAdsMintegral> {
 public:
  static constexpr const char* kProvider = "mintegral";

  explicit LibAdsMintegral(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook);
  bool is_interstitial_ready(const nlohmann::json& hook);
  void load_rewarded_video(const nlohmann::json& hook);
  void show_rewarded_video(const nlohmann::json& hook);
  bool is_rewarded_video_ready(const nlohmann::json& hook);
  void load_banner(const nlohmann::json& hook);
  void show_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void destroy_banner(const nlohmann::json& hook = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  bool use_cmp_consent = true;

 private:
  // The hook's [sid, tid] with the plugin present; none (and "missing params" when an id lacks) else.
  std::optional<nlohmann::json> ids(const nlohmann::json& hook) const;
  // A load of the hook's ids, logged once they are there.
  void load(const nlohmann::json& hook, const char* member, const char* action, const char* op);
  // A loaded query over the hook's ids; false without the plugin or an id.
  bool ready(const char* op, const nlohmann::json& hook) const;

  std::string test_banner_position_ = "top";
};

}  // namespace lib_ads::adapters
