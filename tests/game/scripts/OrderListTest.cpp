#include <gtest/gtest.h>

#include <random>
#include <set>

#include "game/scripts/TakeAnOrderScene.h"

namespace {

using scripts::OrderLists;

std::string group_of(const std::string& product) {
  const char* names[] = {"orchard", "garden", "greenhouse", "flowers"};
  for (std::size_t g = 0; g < 4; ++g)
    for (const auto& p : OrderLists::kProductGroups[g])
      if (p == product) return names[g];
  return product;
}

TEST(OrderLists, TheCursorRotatesTheThreeGroupsOnOffer) {
  struct Case {
    int cursor;
    std::vector<std::string> groups;  // of items 1, 4 and 7
    std::string filler;
    int next;
  };
  const Case cases[] = {
      {1, {"orchard", "garden", "greenhouse"}, "orchid", 4},
      {4, {"flowers", "orchard", "garden"}, "tomato", 3},
      {3, {"greenhouse", "flowers", "orchard"}, "strawberry", 2},
      {2, {"garden", "greenhouse", "flowers"}, "apple", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursor);
    std::mt19937 random(3);
    OrderLists lists(true, true);
    lists.rake_count = 1;  // far from the fourth build
    int cursor = c.cursor;
    std::vector<std::string> list;
    // Draws that move the rake are skipped: this case is about the rotation.
    do {
      lists.rake_count = 1;
      cursor = c.cursor;
      list = lists.makeItemList(cursor, random);
    } while (list[9] != "rake");
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(group_of(list[0]), c.groups[0]);
    EXPECT_EQ(group_of(list[3]), c.groups[1]);
    EXPECT_EQ(group_of(list[6]), c.groups[2]);
    EXPECT_EQ(lists.boxFiller, c.filler);
    EXPECT_EQ(cursor, c.next);
  }
}

TEST(OrderLists, TheRakeReachesCustomerOneOnTheFourthBuildAtTheLatest) {
  std::mt19937 random(11);
  OrderLists lists(true, true);
  int cursor = 1;
  int since = 0;
  for (int build = 0; build < 200; ++build) {
    const auto list = lists.makeItemList(cursor, random);
    ++since;
    if (list[1] == "rake") {
      EXPECT_LE(since, 4);
      EXPECT_EQ(list[9] == "rake", false);
      EXPECT_EQ(*lists.rake_count, 0);
      since = 0;
    } else {
      EXPECT_EQ(list[9], "rake");
    }
  }
}

TEST(OrderLists, EveryProductIsOrderedSoonerOrLater) {
  // Customer 1 orders list item 2 and customer 2 item 5.
  std::mt19937 random(17);
  OrderLists lists(true, true);
  int cursor = 1;
  std::set<std::string> ordered;
  for (int build = 0; build < 400; ++build) {
    const auto list = lists.makeItemList(cursor, random);
    ordered.insert(list[1]);
    ordered.insert(list[4]);
  }
  for (const auto& group : OrderLists::kProductGroups)
    for (const auto& product : group) EXPECT_TRUE(ordered.count(product)) << product;
}

TEST(OrderLists, FirstLaunchListAndGroupsSwitchedOff) {
  std::mt19937 random(5);
  OrderLists lists(true, true);
  const auto first = lists.makeItemListFirstTime(random);
  ASSERT_EQ(first.size(), 9u);
  EXPECT_EQ(first[1], "rake");
  EXPECT_EQ(group_of(first[4]), "orchard");  // customer 2: the fourth product of group 1
  EXPECT_EQ(group_of(first[5]), "garden");

  OrderLists small(false, false);  // only the garden and the flowers
  int cursor = 1;
  const auto list = small.makeItemList(cursor, random);
  for (const auto& item : list)
    EXPECT_TRUE(group_of(item) == "garden" || group_of(item) == "flowers" || item == "rake");
  EXPECT_EQ(cursor, 2);
}

TEST(OrderRouting, EveryOrderGoesToItsMiniGameWithItsName) {
  struct Case {
    const char* product;
    const char* scene;
    std::optional<std::string> vegeName;
  };
  const Case cases[] = {
      {"tomato", "scripts.green-house.PlantScene-02", "tomato"},
      {"peas", "scripts.green-house.PlantScene-02", "peas"},
      {"tulip", "scripts.flower-shop.FlowerShopScene", "tulips"},
      {"orchid", "scripts.flower-shop.FlowerShopScene", "orchid"},
      {"pear", "scripts.orchard.OrchardScene", "pear"},
      {"red_cabbage", "scripts.vegetable.VegetableScene", "cabbage"},
      {"pumpkin", "scripts.vegetable.VegetableScene", "pumpkin"},
      {"rake", "scripts.other.GardenShedScene", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    const auto route = scripts::route_order(c.product);
    ASSERT_TRUE(route);
    EXPECT_EQ(route->scene, c.scene);
    EXPECT_EQ(route->vegeName, c.vegeName);
  }
  EXPECT_FALSE(scripts::route_order("banana"));
}

}  // namespace
