#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/lib_ads/Adapter.h"

namespace engine {
class Engine;
}

namespace testing_support {

// A scriptable ad network for tests of the mediation core. It answers every load with "preload" (fill
// or no fill) at once from inside the load call, on a later loop turn, or never; a show raises
// "displayed" at once and "closed" when the test closes the ad (or at once when asked to). Every call
// is recorded as "member:hook pid" (or "init:pid").
class FakeAdapter {
 public:
  enum class When { Now, Later, Never };

  FakeAdapter(engine::Engine& engine, std::string provider);

  // The module as the core loads it.
  std::shared_ptr<lib_ads::Adapter> module() const { return module_; }

  // How the next loads are answered.
  When when = When::Now;
  bool fill = true;
  bool close_at_once = false;
  // Offers the readiness query, which answers whether a filled ad is held.
  bool offers_ready_query = true;

  bool holds_ad = false;
  bool showing = false;
  std::vector<std::string> calls;
  std::vector<double> call_times;  // the clock's ms of each call
  std::vector<nlohmann::json> shown_hooks;

  // Closes the ad on screen: "closed" from this provider.
  void close();
  // Raises an interstitial event of this provider with the action and success.
  void raise(const std::string& action, bool success = true);
  int count(const std::string& member) const;

 private:
  void record(const std::string& call);
  void on_load(const std::string& member, const nlohmann::json& hook);
  void on_show(const std::string& member, const nlohmann::json& hook);

  engine::Engine& engine_;
  std::string provider_;
  std::shared_ptr<lib_ads::Adapter> module_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace testing_support
