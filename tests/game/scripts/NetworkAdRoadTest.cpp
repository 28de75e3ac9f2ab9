// A debug run on a phone profile whose finished popup is served an interstitial by a network adapter over
// its simulated native plugin: the ad settings come from the service stand-in and name one hook of that
// network; the engine-drawn ad is closed by its "X" and the popup pays its coin once.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "GameHarness.h"
#include "game/shell/lib_ui.h"
#include "support/StandinServer.h"

namespace {

using nlohmann::json;
using scripts_test::GameHarness;
using scripts_test::GameOptions;
using testing_support::find_node;
using testing_support::StandinServer;

struct Network {
  std::string provider, event_name, edition, device;
  std::string provider_mode;  // empty: the edition's own
  json hook;
};

json settings_document(const Network& n) {
  json hook = {{"p", n.provider}, {"tid", ""},  {"ty", "interstitial"},
               {"pr", "1"},       {"cap", "1"}, {"mid", 0},
               {"fpe", 0},        {"s", 1},     {"v", "18"},
               {"t", "60"},       {"f", 0},     {"we", "1"},
               {"par", ""}};
  hook.update(n.hook);
  return {{"a", "verdigo"},
          {"c", "Stand-in Country"},
          {"cc", "SC"},
          {"eu", "0"},
          {"u", "1"},
          {"uh", "6"},
          {"h", "minigame_finished,minigame_exit"},
          {"tba", "60"},
          {"s", {{n.edition, {hook}}}}};
}

class NetworkAdRoad : public ::testing::TestWithParam<Network> {};

TEST_P(NetworkAdRoad, FinishedPopupShowsTheNetworksInterstitialAndPaysOnce) {
  const Network& n = GetParam();
  testing_support::TempDir fixtures;
  std::filesystem::copy(testing_support::fixtures_dir() / "standin", fixtures.path(),
                        std::filesystem::copy_options::recursive);
  std::ofstream(fixtures.path() / "ads_get_settings_v3.json") << settings_document(n).dump();
  StandinServer server(fixtures.path());
  GameOptions options;
  options.edition = n.edition;
  options.engine.debug = true;
  options.engine.device = n.device;
  options.engine.services = server.url();
  GameHarness run(options);
  if (!n.provider_mode.empty()) run.game->zelmor_settings["ads_provider_mode"] = n.provider_mode;
  std::vector<std::string> statuses;
  run.engine().events().addEventListener(n.event_name, [&](const json& e) {
    if (e.value("type", "") == "interstitial") statuses.push_back(e.value("status", ""));
  });
  int closes = 0;
  run.engine().events().addEventListener("interstitialClose", [&](const json&) { ++closes; });
  auto pump_until = [&](const std::function<bool()>& pred, int frames) {
    for (int i = 0; i < frames && !pred(); ++i) {
      run.wait(1000.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  };
  run.boot();
  // The core starts, reads the stand-in's settings, starts the adapter and its first walk loads the ad.
  ASSERT_TRUE(pump_until([&] { return !statuses.empty(); }, 60 * 20)) << "no " << n.provider << " load";
  ASSERT_EQ(statuses.front(), "loaded");

  // The finished popup at the end of a mini-game, over the title screen: it asks the core and shows the
  // interstitial 1000 ms later.
  ASSERT_FALSE(run.script("expect-scene scripts.FirstScreenScene\n"));
  run.game->load_helper();
  const int score = run.game->global.score;
  shell::PopupRequest request;
  request.type = "finished";
  request.group = &run.engine().stage().root();
  auto popup = shell::new_popup(*run.game, request);
  ASSERT_TRUE(popup);
  const std::string view = "simulated_" + n.provider + "_ad";
  ASSERT_TRUE(pump_until([&] { return !find_node(run.dump()["root"], "name", view).is_null(); }, 300));
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
  run.wait(2000);
  EXPECT_EQ(closes, 0);
  const auto close = find_node(run.dump()["root"], "name", "ad_close");
  ASSERT_FALSE(close.is_null());
  const auto [x, y] = testing_support::centre_of(close);
  run.tap(x, y);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_TRUE(find_node(run.dump()["root"], "name", view).is_null());
  run.wait(1 + 1500 + 500 + 100);  // the coin's flight
  EXPECT_EQ(run.game->global.score, score + 1);
  ASSERT_GE(statuses.size(), 3u);
  EXPECT_EQ(statuses[1], n.provider == "fyber" ? "displayed" : "opened");
  EXPECT_EQ(statuses[2], n.provider == "fyber" ? "show_interstitial_closed" : "closed");
}

INSTANTIATE_TEST_SUITE_P(Networks, NetworkAdRoad,
                         ::testing::Values(Network{"ironsource",
                                                   "IronsourceEvent",
                                                   "itunes",
                                                   "ios",
                                                   "",
                                                   {{"pid", "e05b2f19"}, {"sid", "DefaultInterstitial"}}},
                                           Network{"admob",
                                                   "AdmobEvent",
                                                   "play",
                                                   "android",
                                                   "fyber",
                                                   {{"pid", "ca-app-pub-8857301464291650/3615084426"},
                                                    {"sid", "ca-app-pub-8857301464291650~1203967845"}}},
                                           Network{"chartboost",
                                                   "ChartboostEvent",
                                                   "play",
                                                   "android",
                                                   "appodeal",
                                                   {{"pid", "b7e40d9a2f6c81e53a1b7d42"},
                                                    {"sid", "e8d1574a09c6b3f2d7e0a5c91b46f83d02a7c5e9"}}},
                                           Network{"fyber",
                                                   "FyberEvent",
                                                   "play",
                                                   "android",
                                                   "fyber",
                                                   {{"pid", "40917"},
                                                    {"sid", "5d0e8b3f27a94c61b8e2f0a7c3d91e46"}}}),
                         [](const ::testing::TestParamInfo<Network>& info) { return info.param.provider; });

}  // namespace
