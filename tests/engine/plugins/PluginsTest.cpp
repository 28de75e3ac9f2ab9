/*
 * Tests a registry that hands out plugins by name, and the scriptable fake that stands in for a
 * plugin. A Loop plays the engine's part: installing a plugin links its events to the Loop's list,
 * while replies scripted for later queue up as turns. Those run only when a test calls next_turn,
 * so each test decides when time passes. Operations are offered by the list given at construction,
 * and scripts then set what a call answers and when.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/plugins/Plugins.h"
#include "support/FakePlugin.h"

using testing_support::FakePlugin;

namespace {

// The program-wide events raised and the loop turns deferred, as the engine would keep them.
struct Loop {
  std::vector<std::pair<std::string, nlohmann::json>> events;
  std::vector<std::function<void()>> turns;
  // The returned function keeps a pointer to this Loop, so the Loop must outlive the registry; the
  // tests declare it first for that reason.
  engine::EventRaiser raiser() {
    return [this](const std::string& n, const nlohmann::json& p) { events.emplace_back(n, p); };
  }
  FakePlugin::Defer defer() {
    return [this](std::function<void()> f) { turns.push_back(std::move(f)); };
  }
  void next_turn() {
    // The queue is taken out before it runs, so a callback that defers more work adds to the
    // following turn instead of growing the vector being iterated.
    auto now = std::move(turns);
    turns.clear();
    for (auto& f : now) f();
  }
};

}  // namespace

TEST(PluginRegistry, AnswersNotPresentUntilAPluginIsInstalled) {
  Loop loop;
  engine::PluginRegistry plugins(loop.raiser());
  for (auto name : {engine::plugin_names::kConsent, engine::plugin_names::kAttribution}) {
    EXPECT_EQ(plugins.find(name), nullptr) << name;
  }
  EXPECT_EQ(plugins.find(engine::plugin_names::ad_network("ironsource")), nullptr);

  auto fake = std::make_shared<FakePlugin>(std::vector<std::string>{"init"});
  plugins.install(engine::plugin_names::ad_network("ironsource"), fake);
  // The literal pins the format of the built name: ad_network("ironsource") has to equal
  // "ads.ironsource".
  EXPECT_EQ(plugins.find("ads.ironsource"), fake);
  EXPECT_EQ(plugins.find("ads.admob"), nullptr);

  // Once installed the plugin's events reach the program.
  fake->raise_event("IronsourceEvent", {{"status", "loaded"}});
  ASSERT_EQ(loop.events.size(), 1u);
  EXPECT_EQ(loop.events[0].first, "IronsourceEvent");

  plugins.uninstall("ads.ironsource");
  EXPECT_EQ(plugins.find("ads.ironsource"), nullptr);
}

TEST(NativePlugin, OperationsNotOfferedDoNothingAndAnswerNull) {
  FakePlugin fake({"is_subject_to_gdpr"});
  fake.script("is_subject_to_gdpr", {.result = true});
  // Scripted although not offered, so the null below shows that the offer check comes before the
  // script.
  fake.script("consent_given", {.result = true});
  EXPECT_TRUE(fake.offers("is_subject_to_gdpr"));
  EXPECT_FALSE(fake.offers("consent_given"));
  EXPECT_EQ(fake.call("consent_given"), nullptr);
  EXPECT_EQ(fake.call("is_subject_to_gdpr"), true);
  // Only the offered operation reached the plugin; a lone argument arrives as a list of one.
  fake.call("is_subject_to_gdpr", "x");
  EXPECT_EQ(fake.ops_called(), (std::vector<std::string>{"is_subject_to_gdpr", "is_subject_to_gdpr"}));
  EXPECT_EQ(fake.calls()[0].args, nlohmann::json::array());
  EXPECT_EQ(fake.calls()[1].args, nlohmann::json::array({"x"}));
}

TEST(FakePlugin, RecordsCallsAndAnswersNowLaterOrNever) {
  Loop loop;
  engine::PluginRegistry plugins(loop.raiser());
  auto fake = std::make_shared<FakePlugin>(std::vector<std::string>{"init", "load", "show"}, loop.defer());
  plugins.install(std::string(engine::plugin_names::kConsent), fake);

  fake->script(
      "init",
      {.result = nullptr, .when = FakePlugin::When::Now, .listener_event = {{{"result", "success"}}}});
  fake->script("load", {.result = true,
                        .when = FakePlugin::When::Later,
                        .events = {{"AdmobEvent", {{"type", "interstitial"}, {"status", "loaded"}}}}});
  fake->script("show", {.when = FakePlugin::When::Never, .listener_event = {{{"result", "shown"}}}});

  std::vector<nlohmann::json> heard;
  auto listener = [&](const nlohmann::json& e) { heard.push_back(e); };

  // At once: the listener hears before the call returns.
  fake->call("init", {{{"app_key", "k"}, {"fullscreen", false}}}, listener);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]["result"], "success");

  // Later: the answer waits for the next loop turn.
  EXPECT_EQ(fake->call("load", {"placement", nullptr}), true);
  // The call has already returned true; only the scripted event waits for the turn.
  EXPECT_TRUE(loop.events.empty());
  loop.next_turn();
  ASSERT_EQ(loop.events.size(), 1u);
  EXPECT_EQ(loop.events[0].second["status"], "loaded");

  // Never: nothing comes, however many turns pass, until the test answers by hand.
  fake->call("show", nlohmann::json::array(), listener);
  loop.next_turn();
  // Still only the "init" reply from before.
  EXPECT_EQ(heard.size(), 1u);
  // Calls are numbered from 0 in the order made: init is 0, load 1, show 2.
  EXPECT_TRUE(fake->answer(2, {{"result", "by hand"}}));
  EXPECT_EQ(heard.back()["result"], "by hand");
  EXPECT_FALSE(fake->answer(1, {}));  // that call had no listener

  ASSERT_EQ(fake->calls_of("load").size(), 1u);
  // An argument that is already a list is kept as it is, not wrapped again, and its trailing null
  // survives.
  EXPECT_EQ(fake->calls_of("load")[0].args, (nlohmann::json{"placement", nullptr}));
  EXPECT_TRUE(fake->calls_of("load")[0].args[1].is_null());
}

TEST(FakePlugin, ALaterReplyOutlivesItsPlugin) {
  Loop loop;
  engine::PluginRegistry plugins(loop.raiser());
  int answers = 0;
  {
    // Uninstalling and leaving this block drop the registry's and the test's hold on the plugin,
    // so the queued reply must carry all it needs itself.
    auto fake = std::make_shared<FakePlugin>(std::vector<std::string>{"init"}, loop.defer());
    // An empty object still counts as an event to deliver, so the listener is due one call.
    fake->script("init", {.when = FakePlugin::When::Later, .listener_event = nlohmann::json::object()});
    plugins.install("attribution", fake);
    fake->call("init", {}, [&](const nlohmann::json&) { ++answers; });
    plugins.uninstall("attribution");
  }
  loop.next_turn();
  EXPECT_EQ(answers, 1);
}
