#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/debug_log.h"
#include "game/shell/lib_object.h"

namespace game {
class Game;
}

namespace lib_ads {

class SimulatedAds;

// A full-screen fake ad: a coloured screen with its kind, its network, an "X" and, for videos, a
// three-second countdown over growing shapes.
class SimulatedAdView : public shell::ManagedObject {
 public:
  SimulatedAdView(shell::LibObject& lib, const shell::ObjectParams& params, SimulatedAds& module,
                  std::string ad_type, nlohmann::json view_params);
  void create() override;
  void on_destroy() override;
  void finish(bool success);

  int play_time = 3;
  std::string ad_type;
  bool is_video = false;

 private:
  void burst(bool moving);
  SimulatedAds& module_;
  engine::ListenerId close_listener_ = 0;
  int shape_counter_ = 0;
  int shape_number_ = 0;
};

// The simulated network of debug runs in the desktop simulator: a fake adapter for every network but
// the house ads, answering loads after 2 s (interstitials fill nine times in ten) and showing fake ads.
class SimulatedAds {
 public:
  static constexpr const char* kTag = "SIMULATED_ADS";
  static constexpr double kPreloadDelayMs = 2000;

  explicit SimulatedAds(game::Game& game);

  // The real module for a provider in keep_libraries (null here: the caller loads it), else a fake one.
  std::shared_ptr<Adapter> get_lib_ads_simulated_plugin(const nlohmann::json& params);
  void preload(const std::string& kind, bool success, double delay_ms = kPreloadDelayMs,
               const nlohmann::json& extra = nlohmann::json::object());
  std::shared_ptr<SimulatedAdView> show(const std::string& ad_type, const std::string& provider);
  // The override mode: with on, the core's rewarded-video readiness answers the fake readiness, every
  // unit counts as enabled and a rewarded show opens a fake video, and a rewarded preload starts; off
  // gives the core its members back. Only in debug builds, in the simulator unless forced, and once the
  // core is loaded. Answers whether it acted.
  bool load_simulated_ads(bool force = false, bool on = true);
  bool loaded = false;  // the override mode is on

  bool is_simulator = false;
  bool allow_simulated_ads = false;
  std::set<std::string> keep_libraries = {"zelmor"};
  std::map<std::string, bool> ready;  // "interstitial", "interstitial_video", "rewarded_video"

  game::Game& game() { return game_; }
  const shell::DebugLog& debug() const { return debug_; }
  double width() const;
  double height() const;
  engine::Color random_color();

 private:
  game::Game& game_;
  shell::DebugLog debug_;
  std::shared_ptr<SimulatedAdView> open_;
  LibAdsV2::StandIns kept_;  // the core's members while the override mode stands in for them
};

// In a debug run in the simulator (force_simulated_ads), every adapter module the enablement table
// names but the house ads' is defined as a fake adapter of the simulated network.
// Answers the network, or null outside those runs.
std::shared_ptr<SimulatedAds> define_simulated_modules(game::Game& game);

}  // namespace lib_ads
