#pragma once
// One game on a device profile with a recording fake in place of a network's native plugin, and what
// the adapter under test raises and logs.
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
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

// One network's adapter over a recording fake of its plugin, made once the settings are in place.
template <class Network>
struct NetworkRun {
  explicit NetworkRun(std::vector<std::string> ops, RunOptions o = {}, const json& settings = json::object())
      : run(o) {
    run.settings().update(settings);
    plugin = run.plugin(Network::kProvider, std::move(ops));
    adapter = std::make_shared<Network>(*run.game);
    module = adapter->module();
  }
  AdapterRun run;
  std::shared_ptr<FakePlugin> plugin;
  std::shared_ptr<Network> adapter;
  std::shared_ptr<lib_ads::Adapter> module;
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

// A table of several parts, in order.
inline std::vector<Translated> rows(std::initializer_list<std::vector<Translated>> parts) {
  std::vector<Translated> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The usual rows of an interstitial: loaded, no fill (with the reason), on screen (the network's word
// for it), closed and clicked.
inline std::vector<Translated> usual_interstitial_rows(const std::string& opened = "opened") {
  const std::string i = "interstitial_event";
  return {
      {"interstitial", "loaded", i, "preload", true, nullptr, "interstitial_loaded"},
      {"interstitial", "noads", i, "preload", false, "no fill here", "interstitial_noads"},
      {"interstitial", opened, i, "displayed", nullptr, nullptr, "interstitial_displayed"},
      {"interstitial", "closed", i, "closed", nullptr, nullptr, "interstitial_closed"},
      {"interstitial", "clicked", "", "", nullptr, nullptr, "interstitial_clicked"},
  };
}

// The usual rows of a banner: loaded, no fill and clicked.
inline std::vector<Translated> usual_banner_rows() {
  const std::string b = "banner_event";
  return {
      {"banner", "loaded", b, "show", true, nullptr, "banner_loaded"},
      {"banner", "noads", b, "show", false, nullptr, "banner_noads"},
      {"banner", "clicked", "", "", nullptr, nullptr, "banner_clicked"},
  };
}

// The usual rows of a rewarded video: loaded, no fill, started, finished, an error and an abort (the
// network's word for it and its log action).
inline std::vector<Translated> usual_rewarded_rows(const std::string& aborted = "show_video_aborted",
                                                   const std::string& aborted_log = "rewarded_aborted") {
  const std::string v = "video_event";
  return {
      {"rewardedVideo", "loaded", v, "preload", true, nullptr, "rewarded_loaded"},
      {"rewardedVideo", "noads", v, "preload", false, nullptr, "rewarded_noads"},
      {"rewardedVideo", "show_video_started", v, "displayed", nullptr, nullptr, "rewarded_displayed"},
      {"rewardedVideo", "show_video_finished", v, "playback_ended", true, nullptr, "rewarded_finished"},
      {"rewardedVideo", "show_video_error", v, "playback_ended", false, nullptr, "rewarded_error"},
      {"rewardedVideo", aborted, v, "playback_ended", false, nullptr, aborted_log},
  };
}

}  // namespace adapters_test
