#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Timers.h"
#include "game/lib_ads/adapters/AdapterFrame.h"

namespace lib_ads::adapters {

// The Vungle network: interstitials and rewarded videos by placement. On "itunes" every load starts a
// check that answers for the plugin from its own loaded query when it stays silent for 15 s.
class LibAdsVungle : public NetworkAdapterOf<LibAdsVungle> {
 public:
  static constexpr const char* kProvider = "vungle";
  static constexpr double kCheckDelayMs = 15000;

  explicit LibAdsVungle(game::Game& game);

  void init(const nlohmann::json& init_params);
  void load_interstitial(const nlohmann::json& hook);
  void show_interstitial(const nlohmann::json& hook);
  void load_rewarded_video(const nlohmann::json& hook);
  void show_rewarded_video(const nlohmann::json& hook);
  bool is_rewarded_video_ready(const nlohmann::json& hook);
  void onSystemEvent(const nlohmann::json& event) override;
  // Starts (flag true, with a placement) or cancels the check of one kind ("interstitial" or
  // "rewardedVideo"); with no kind and the flag false, cancels every check.
  void set_loaded_check_timer(bool flag, const std::string& kind = "", const nlohmann::json& sid = nullptr);
  // The debug test panel; debug runs only.
  std::shared_ptr<engine::Group> test(double x = 0, double y = 0);

  bool logging_enabled = false;
  std::size_t pending_checks() const { return checks_.size(); }

 protected:
  void on_translated(const EventRow* row, const nlohmann::json& event) override;

 private:
  // A load of the hook's placement, which on "itunes" starts the kind's check.
  void load(const nlohmann::json& hook, const std::string& kind, const char* member, const char* action,
            const char* op);
  void cancel_check(const std::string& kind);
  void check(const std::string& kind, const nlohmann::json& sid);
  bool on_itunes() const;

  std::map<std::string, engine::Timer> checks_;
};

}  // namespace lib_ads::adapters
