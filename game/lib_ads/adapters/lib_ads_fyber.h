#pragma once
#include <memory>
#include <nlohmann/json.hpp>

#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Fyber network: interstitials, banners and rewarded videos, over its Android plugin or the maker's
// support library (iOS and Windows). It shows what it is asked to and relies on the back-end's error
// statuses; its rewarded readiness is its own record of the last load.
class LibAdsFyber : public NetworkAdapterOf<LibAdsFyber> {
 public:
  static constexpr const char* kProvider = "fyber";

  explicit LibAdsFyber(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook = nullptr);
  void show_interstitial(const nlohmann::json& hook = nullptr);
  void load_banner(const nlohmann::json& hook = nullptr);
  void show_banner(const nlohmann::json& hook = nullptr);
  void hide_banner(const nlohmann::json& hook = nullptr);
  void destroy_banner(const nlohmann::json& hook = nullptr);
  void load_rewarded_video(const nlohmann::json& hook = nullptr);
  void show_rewarded_video(const nlohmann::json& hook = nullptr);
  bool is_rewarded_video_ready(const nlohmann::json& hook = nullptr);
  void onSystemEvent(const nlohmann::json& event) override;
  // The debug test panel; debug runs only. Its start-up ids are the settings' fyber_test_app_id and
  // fyber_test_security_token.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

 private:
  // A command to the plugin (op, args) or, without one, to the library (op, args...).
  void command(const char* op, nlohmann::json args = nlohmann::json::array());
};

}  // namespace lib_ads::adapters
