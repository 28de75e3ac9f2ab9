// The road of one order with house ads on: the finished popup's interstitial comes from the house-ads
// server (the service stand-in) and is closed through its close control. The coin is saved before the
// ad shows, so a run killed under the ad keeps it, and it is paid once.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "GameHarness.h"
#include "orchard/SortingHarness.h"
#include "support/StandinServer.h"
#include "support/TestPaths.h"

namespace {

using scripts_test::GameHarness;
using scripts_test::GameOptions;
using testing_support::find_node;
using testing_support::StandinServer;

TEST(HouseAdRoad, FinishedPopupShowsAHouseAdAndAKilledRunKeepsTheCoin) {
  // The stand-in's ad settings, with the first opportunity of a run allowed to show ("s": 1).
  testing_support::TempDir fixtures;
  std::filesystem::copy(testing_support::fixtures_dir() / "standin", fixtures.path(),
                        std::filesystem::copy_options::recursive);
  const auto settings_file = fixtures.path() / "ads_get_settings_v3.json";
  const std::string settings = engine::Files::read(settings_file).value_or("");
  std::ofstream(settings_file) << std::regex_replace(settings, std::regex("\"s\": 0"), "\"s\": 1");
  StandinServer server(fixtures.path());
  GameOptions options;
  options.engine.debug = true;  // the simulator serves ads only in debug runs
  options.engine.services = server.url();
  GameHarness run(options);
  std::vector<nlohmann::json> zelmor;
  run.engine().events().addEventListener("ZelmorAdsEvent",
                                         [&](const nlohmann::json& e) { zelmor.push_back(e); });
  int closes = 0;
  run.engine().events().addEventListener("interstitialClose", [&](const nlohmann::json&) { ++closes; });
  // The network answers in real time: every frame waits a little for it.
  auto pump_until = [&](const std::function<bool()>& pred, int frames) {
    for (int i = 0; i < frames && !pred(); ++i) {
      run.wait(1000.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pred();
  };
  run.boot();
  // The core starts, downloads the ad settings (the hook "minigame_finished" is a house-ads hook) and
  // its first walk loads the house ad.
  ASSERT_TRUE(pump_until([&] { return !zelmor.empty(); }, 60 * 20)) << "no house ad loaded";
  ASSERT_EQ(zelmor.front()["status"], "loaded") << zelmor.front().dump();

  const int score = run.game->global.score;
  const auto error = run.script(R"(
expect-scene scripts.FirstScreenScene
tap 393 240
wait 1500
expect-scene scripts.TakeAnOrderScene
key back
wait 500
tap 415 140
wait 900
expect-scene scripts.orchard.OrchardScene
)" + testing_support::orchard_steps_script() +
                                R"(
wait 1000
expect-scene scripts.orchard.SortingScene
)");
  ASSERT_FALSE(error) << *error;
  sorting_test::Sorter(run).sortUntil(scripts::orchard::SortingScene::kGoal);
  run.wait(2000);
  // The popup asked at its start; the show came 1000 ms later and put up the creative.
  ASSERT_TRUE(
      pump_until([&] { return !find_node(run.dump()["root"], "name", "zelmor_creative").is_null(); }, 300));
  auto dump = run.dump();
  const auto close = find_node(dump["root"], "name", "close");
  ASSERT_FALSE(close.is_null());
  EXPECT_FALSE(find_node(dump["root"], "name", "star_1").is_null());
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
  run.wait(2000);
  // The run is killed here: what is on disk is all the next run finds. It has the coin.
  {
    GameOptions next;
    next.profile = run.profile_file();
    GameHarness after_kill(next);
    EXPECT_EQ(after_kill.toolkit().loadAttribute("M.score", 0), score + 1);
    after_kill.game->load_helper();
    EXPECT_EQ(after_kill.game->global.score, score + 1);
  }
  const auto& b = close["bounds"];
  run.tap((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2,
          (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
  run.wait(1 + 1500 + 500 + 100);  // the coin's flight
  EXPECT_FALSE(find_node(run.dump()["root"], "name", "rolling_coin").is_null());
  EXPECT_EQ(run.game->global.score, score + 1);  // paid once
  EXPECT_EQ(run.profile_file()["M.score"], score + 1);

  std::vector<std::string> statuses;
  for (const auto& e : zelmor) statuses.push_back(e["status"]);
  ASSERT_GE(statuses.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(statuses.begin(), statuses.begin() + 3),
            (std::vector<std::string>{"loaded", "displayed", "closed"}));
  // The server heard "loaded" then "displayed", each with the creative's id and a valid aaid.
  pump_until(
      [&] {
        int n = 0;
        for (const auto& l : server.requests()) n += l.find("&cn=") != std::string::npos;
        return n >= 2;
      },
      300);
  std::vector<std::string> reports;
  for (const auto& l : server.requests()) {
    const auto at = l.find("&cn=");
    if (at == std::string::npos) continue;
    reports.push_back(l.substr(at + 4, l.find('&', at + 4) - at - 4));
    const auto aaid_at = l.find("&aaid=") + 6;
    EXPECT_FALSE(l.substr(aaid_at, l.find('&', aaid_at) - aaid_at).empty());
  }
  ASSERT_GE(reports.size(), 2u);
  EXPECT_EQ(reports[0], "loaded");
  EXPECT_EQ(reports[1], "displayed");
}

}  // namespace
