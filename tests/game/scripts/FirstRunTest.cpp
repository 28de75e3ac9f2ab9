// The first visit of a fresh install, played through the driver: title, hub, the daily bonus collected,
// the rake order, every loose tool of the shed dragged onto its silhouette as found in the dump, the
// finished popup's coin and back to the hub.
#include <gtest/gtest.h>

#include "GameHarness.h"

namespace {

using scripts_test::GameHarness;
using testing_support::find_node;

std::string centre(const nlohmann::json& node) {
  const auto& b = node["bounds"];
  return std::to_string((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2) + " " +
         std::to_string((b["yMin"].get<double>() + b["yMax"].get<double>()) / 2);
}

// The loose tools of the shed's view in drawing order: a tool is loose while its silhouette shows.
std::vector<std::pair<nlohmann::json, nlohmann::json>> looseTools(const nlohmann::json& root) {
  std::vector<std::pair<nlohmann::json, nlohmann::json>> out;
  std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
    const std::string name = node.value("name", "");
    if (name.rfind("tool_", 0) == 0 && node.value("type", "") == "group") {
      const auto silhouette = find_node(root, "name", "silhouette_" + name.substr(5));
      if (!silhouette.is_null() && silhouette["visible"] == true) out.emplace_back(node, silhouette);
    }
    if (node.contains("children"))
      for (const auto& c : node["children"]) walk(c);
  };
  walk(root);
  return out;
}

TEST(FirstRun, BonusThenTheShedPaysItsCoin) {
  GameHarness run;
  run.boot();
  auto error = run.script(
      "wait 1000\nexpect-scene scripts.FirstScreenScene\ntap 393 240\nwait 1500\n"
      "expect-scene scripts.TakeAnOrderScene\n");
  ASSERT_FALSE(error) << *error;
  ASSERT_EQ(run.dump()["overlay"], "scripts.other.DailyBonusScene");
  error = run.script("tap 72 182\nwait 200\n");
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(run.profile_file()["M.bonusCollected"], 1);  // saved at collection, with the day's coin
  EXPECT_EQ(run.profile_file()["M.score"], 6);
  error = run.script("wait 1500\n");
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(run.game->global.score, 6);
  EXPECT_EQ(run.dump()["overlay"], "");

  const auto bubble = find_node(run.dump()["root"], "name", "bubble_1");
  ASSERT_FALSE(bubble.is_null());
  error = run.script("tap " + centre(bubble) +
                     "\nwait 1500\nexpect-scene scripts.other.GardenShedScene\nwait 3000\n");
  ASSERT_FALSE(error) << *error;

  for (int placed = 0; placed < 10; ++placed) {
    const auto tools = looseTools(run.dump()["root"]);
    ASSERT_EQ(tools.size(), static_cast<std::size_t>(10 - placed));
    const auto& [tool, silhouette] = tools.back();  // the front one: nothing covers it
    const auto& s = silhouette["bounds"];
    const double x = (s["xMin"].get<double>() + s["xMax"].get<double>()) / 2;
    const double y = (s["yMin"].get<double>() + s["yMax"].get<double>()) / 2 + 20;  // tools ride 20 above
    error = run.script("touch " + centre(tool) + "\nwait 20\nmove " + std::to_string(x) + " " +
                       std::to_string(y) + "\nrelease " + std::to_string(x) + " " + std::to_string(y) +
                       "\nwait 100\n");
    ASSERT_FALSE(error) << *error;
  }
  EXPECT_TRUE(looseTools(run.dump()["root"]).empty());
  error = run.script("wait 9000\ntap 240 223\nwait 1000\nexpect-scene scripts.TakeAnOrderScene\n");
  ASSERT_FALSE(error) << *error;
  EXPECT_EQ(run.game->global.score, 7);
}

}  // namespace
