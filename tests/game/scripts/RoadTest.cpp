// The road of one order, played headless by the driver from a committed script.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "GameHarness.h"
#include "orchard/SortingHarness.h"
#include "support/TestPaths.h"

namespace {

using scripts_test::GameHarness;
using testing_support::find_node;

nlohmann::json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Every node of a dump whose field key equals value.
void collect(const nlohmann::json& node, const std::string& key, const nlohmann::json& value,
             std::vector<nlohmann::json>& out) {
  if (node.value(key, nlohmann::json()) == value) out.push_back(node);
  if (node.contains("children"))
    for (const auto& c : node["children"]) collect(c, key, value, out);
}

TEST(OrderRoad, DriverScriptPlaysOneOrderFromTheTitleToAPaidCoin) {
  GameHarness run;
  testing_support::TempDir out;
  std::ifstream in(std::string(PLANTIVO_FIXTURES_DIR) + "/road/order_road.script");
  std::string script{std::istreambuf_iterator<char>(in), {}};
  script = std::regex_replace(script, std::regex("\\$\\{OUT\\}"), out.path().string());
  script =
      std::regex_replace(script, std::regex("\\$\\{ORCHARD\\}"), testing_support::orchard_steps_script());
  run.boot();
  EXPECT_EQ(run.game->global.score, 5);
  // The conveyor's part of the road is played from what the test sees between the script's two halves.
  const auto sorting = script.find("${SORTING}");
  ASSERT_NE(sorting, std::string::npos);
  const auto error = run.script(script.substr(0, sorting));
  ASSERT_FALSE(error) << *error;
  sorting_test::Sorter(run).sortUntil(scripts::orchard::SortingScene::kGoal);
  const auto rest = run.script(script.substr(sorting + std::string("${SORTING}").size()));
  ASSERT_FALSE(rest) << *rest;

  // The title's music started on channel 1.
  EXPECT_TRUE(run.engine().audio().isChannelPlaying(1));
  const auto title = read_json(out.path() / "title.json");
  EXPECT_FALSE(find_node(title["root"], "name", "play").is_null());

  EXPECT_EQ(read_json(out.path() / "hub-bonus.json")["overlay"], "scripts.other.DailyBonusScene");
  // The hub: two customers, each with its bubble, shown after the pop-in.
  const auto hub = read_json(out.path() / "hub.json");
  for (const char* name : {"customer_1", "customer_2", "bubble_1", "bubble_2"}) {
    const auto node = find_node(hub["root"], "name", name);
    ASSERT_FALSE(node.is_null()) << name;
    EXPECT_TRUE(node["visible"]) << name;
  }
  // The first launch: customer 1 asks for the rake, customer 2 for an orchard fruit.
  EXPECT_FALSE(find_node(find_node(hub["root"], "name", "bubble_1"), "image", "images/scene_1/icon_rake.png")
                   .is_null());
  EXPECT_EQ(run.game->global.firstLaunch, 0);

  // The order was routed to the orchard with its fruit.
  ASSERT_TRUE(run.game->global.vegeName);
  const std::vector<std::string> orchard{"apple", "pear", "plum", "lemon", "orange"};
  EXPECT_NE(std::find(orchard.begin(), orchard.end(), *run.game->global.vegeName), orchard.end());

  // The popup: stars in its back layer, the rolling coin, Done; the coin counter shows 6 once paid.
  const auto early = read_json(out.path() / "popup-early.json");
  EXPECT_FALSE(find_node(early["root"], "name", "popup_finished").is_null());
  EXPECT_FALSE(find_node(early["root"], "name", "rolling_coin").is_null());
  EXPECT_FALSE(find_node(early["root"], "name", "E1").is_null());
  const auto paid = read_json(out.path() / "popup-paid.json");
  std::vector<nlohmann::json> counts;
  collect(paid["root"], "name", "coin_count", counts);
  bool six = false;
  for (const auto& c : counts) six = six || (c["text"] == "6" && c["visible"] == true);
  EXPECT_TRUE(six);

  // Back at the hub with a new list; the coin reached the file at suspend.
  const auto again = read_json(out.path() / "hub-again.json");
  EXPECT_FALSE(find_node(again["root"], "name", "bubble_2").is_null());
  EXPECT_EQ(run.game->global.score, 6);
  EXPECT_EQ(run.profile_file()["M.score"], 6);
  EXPECT_EQ(run.profile_file()["M.firstLaunch"], 0);
  EXPECT_EQ(run.profile_file()["M.miniGameIndex"], 3);
}

}  // namespace
