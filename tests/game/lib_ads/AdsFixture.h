#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/utils.h"
#include "support/FakeAdapter.h"
#include "support/FakeHttpTransport.h"
#include "support/TestPaths.h"

namespace ads_test {

using nlohmann::json;
using testing_support::FakeAdapter;

constexpr double kEpoch = 1'700'000'000;

// One hook of an ad settings document, with the fields every hook carries.
inline json hook(const std::string& p, const std::string& pid, double pr, json extra = json::object()) {
  json h = {{"p", p},   {"pid", pid}, {"sid", ""}, {"tid", ""}, {"ty", "interstitial"},
            {"pr", pr}, {"cap", "1"}, {"mid", 0},  {"fpe", 0},  {"s", 0},
            {"v", "5"}, {"par", ""}};
  for (const auto& [k, v] : extra.items()) h[k] = v;
  return h;
}

// A house-ads hook as the service sends it: a Chartboost hook with a house-ads id.
inline json house_hook(const std::string& tid, double pr, json extra = json::object()) {
  json h = hook("chartboost", "cb", pr, std::move(extra));
  h["tid"] = tid;
  return h;
}

// An ad settings document for one store.
inline json document(json hooks, const std::string& store = "play",
                     const std::string& names = "minigame_finished,minigame_exit") {
  return {{"a", "verdigo"}, {"uh", "6"}, {"tba", "60"}, {"eu", "0"}, {"h", names}, {"s", {{store, hooks}}}};
}

// A game on a device profile (the desktop simulator serves no ads) with a scripted network that is
// offline unless a test scripts an answer, and fake ad networks defined as adapter modules.
class AdsFixture : public ::testing::Test {
 protected:
  void make(const std::string& device = "android", const std::string& edition = "play", bool debug = false) {
    game_.reset();
    adapters_.clear();
    closes = 0;
    analytics.clear();
    core_events.clear();
    engine_.reset();
    docs_ = std::make_unique<testing_support::TempDir>();
    engine::EngineConfig config;
    config.environment = {};  // the machine's locale stays out of the tests
    config.headless = true;
    config.documents = docs_->path();
    config.device = device;
    config.debug = debug;
    config.epoch = kEpoch;
    config.seed = 1;
    config.make_http_transport = [this] {
      auto transport = std::make_unique<testing_support::FakeHttpTransport>();
      http_ = transport.get();
      return transport;
    };
    engine_ = std::make_unique<engine::Engine>(config);
    game_ = std::make_unique<game::Game>(*engine_, edition);
    engine_->events().addEventListener("interstitialClose", [this](const json&) { ++closes; });
    engine_->events().addEventListener(
        "analytics_event", [this](const json& e) { analytics.push_back(e.value("log_name", "")); });
    engine_->events().addEventListener("lib_ads_v2_event",
                                       [this](const json& e) { core_events.push_back(e); });
  }

  void SetUp() override { make(); }

  engine::Engine& engine() { return *engine_; }
  game::Game& game() { return *game_; }
  lib_ads::LibAdsV2& core() { return game_->load_lib_ads(); }
  testing_support::FakeHttpTransport& http() { return *http_; }
  const std::filesystem::path& documents() const { return docs_->path(); }

  // A fake network under a provider id; ids other than the edition's are added to the provider list.
  FakeAdapter& network(const std::string& provider) {
    auto& slot = adapters_[provider];
    if (!slot) {
      slot = std::make_unique<FakeAdapter>(*engine_, provider);
      auto module = slot->module();
      game_->lib_ads_modules.define(lib_ads::AdapterModules::module_name(provider),
                                    [module] { return module; });
    }
    return *slot;
  }
  void allow(const std::string& provider) {
    network(provider);
    core().provider_list[provider] = lib_ads::AdapterModules::module_name(provider);
  }

  // A cached, fresh settings document: the start applies it without a download.
  void cache(const json& doc) {
    ASSERT_TRUE(game_->utils.saveTable(doc, lib_ads::LibAdsV2::kSettingsFile));
    ASSERT_TRUE(game_->utils.saveTable({{"last_update", kEpoch}}, lib_ads::LibAdsV2::kDataFile));
  }

  void wait(double ms) { engine_->advance(ms); }

  json unit() { return core().road_map.value("interstitial", json()); }
  int counter() { return unit().value("counter", 0); }

  int closes = 0;
  std::vector<std::string> analytics;
  std::vector<json> core_events;

 private:
  std::unique_ptr<testing_support::TempDir> docs_;
  testing_support::FakeHttpTransport* http_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::map<std::string, std::unique_ptr<FakeAdapter>> adapters_;
  std::unique_ptr<game::Game> game_;
};

}  // namespace ads_test
