#pragma once
// One game on a device profile with a recording fake in place of a network's native plugin, and what
// the adapter under test raises and logs.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Game.h"
#include "support/EngineFixture.h"
#include "support/FakePlugin.h"

namespace adapters_test {

using nlohmann::json;
using testing_support::FakePlugin;

struct RunOptions {
  std::string edition = "play";
  std::string device = "android";
  bool debug = true;
};

class AdapterRun {
 public:
  explicit AdapterRun(RunOptions o = {}) : harness_(engine_options(o)) {
    engine().log().setTap([this](std::string_view line) {
      const std::string l(line);
      if (auto at = l.find("[action] => "); at != std::string::npos && l.find("LIB_ADS_UTILS.log") == 0)
        logged.push_back(l.substr(at + 12));
      lines.push_back(l);
    });
    game = std::make_unique<game::Game>(engine(), o.edition);
    for (const char* name :
         {"interstitial_event", "video_event", "banner_event", "panel_event", "native_ad_event"})
      engine().events().addEventListener(name, [this](const json& e) { raised.push_back(e); });
    engine().events().addEventListener("analytics_event", [this](const json& e) { analytics.push_back(e); });
  }
  ~AdapterRun() { game.reset(); }

  engine::Engine& engine() { return harness_.engine(); }
  testing_support::EngineHarness& harness() { return harness_; }
  json& settings() { return game->zelmor_settings; }

  // A recording fake installed as the network's plugin, replacing any other.
  std::shared_ptr<FakePlugin> plugin(const std::string& provider, std::vector<std::string> ops,
                                     const std::string& name = "") {
    auto fake = std::make_shared<FakePlugin>(std::move(ops));
    game->plugins.install(name.empty() ? engine::plugin_names::ad_network(provider) : name, fake);
    return fake;
  }
  // Raises a plugin event of a network.
  void plugin_event(const std::string& name, const std::string& provider, const std::string& type,
                    const std::string& status, const json& extra = json::object()) {
    json e = {{"name", name}, {"provider", provider}, {"type", type}, {"status", status}};
    e.update(extra);
    engine().events().dispatchEvent(name, e);
  }
  void clear() {
    raised.clear();
    logged.clear();
    analytics.clear();
  }

  std::unique_ptr<game::Game> game;
  std::vector<json> raised;
  std::vector<std::string> logged;  // the ad log's actions, in order
  std::vector<json> analytics;
  std::vector<std::string> lines;

 private:
  static testing_support::EngineOptions engine_options(const RunOptions& o) {
    testing_support::EngineOptions e;
    e.device = o.device;
    e.debug = o.debug;
    return e;
  }
  testing_support::EngineHarness harness_;
};

// The calls a fake received, each as {op: args}.
inline json calls_of(const FakePlugin& plugin) {
  json out = json::array();
  for (const auto& c : plugin.calls()) out.push_back({{c.op, c.args}});
  return out;
}

// A row of a translation table as the tests state it: what a plugin (type, status) becomes.
struct Translated {
  std::string type, status;
  std::string event;  // "" when nothing is raised
  std::string action;
  json success = nullptr;  // null: no success field
  json info = nullptr;     // null: no info field
  std::string logged;
};

// Raises every row's plugin event (with an info text) and checks what the adapter raised and logged.
inline void expect_translations(AdapterRun& run, const std::string& event_name, const std::string& provider,
                                const std::vector<Translated>& rows) {
  for (const auto& row : rows) {
    run.clear();
    run.plugin_event(event_name, provider, row.type, row.status, {{"info", "no fill here"}});
    SCOPED_TRACE(row.type + " " + row.status);
    if (row.logged.empty())
      EXPECT_TRUE(run.logged.empty());
    else
      EXPECT_EQ(run.logged, std::vector<std::string>{row.logged});
    if (row.event.empty()) {
      EXPECT_TRUE(run.raised.empty());
      continue;
    }
    ASSERT_EQ(run.raised.size(), 1u);
    const auto& e = run.raised[0];
    EXPECT_EQ(e["name"], row.event);
    EXPECT_EQ(e["provider"], provider);
    EXPECT_EQ(e["action"], row.action);
    EXPECT_EQ(e.value("success", json()), row.success);
    EXPECT_EQ(e.value("info", json()), row.info);
    EXPECT_EQ(e["_event"]["status"], row.status);
  }
}

}  // namespace adapters_test
