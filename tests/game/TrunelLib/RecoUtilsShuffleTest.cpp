// The list shuffle: which orders it can produce, from a seeded generator.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "game/TrunelLib/RecoUtils.h"

namespace TrunelLib::RecoUtils {
namespace {

std::map<std::string, int> outcomes(const std::string& items, int runs, unsigned seed) {
  std::mt19937 random(seed);
  std::map<std::string, int> seen;
  for (int i = 0; i < runs; ++i) {
    std::vector<char> list(items.begin(), items.end());
    shuffle(list, random);
    ++seen[std::string(list.begin(), list.end())];
  }
  return seen;
}

TEST(Shuffle, EmptyAndOneItemListsStayAsTheyAre) {
  for (const std::string items : {"", "A"}) {
    const auto seen = outcomes(items, 50, 7);
    ASSERT_EQ(seen.size(), 1u) << items;
    EXPECT_EQ(seen.begin()->first, items);
  }
}

TEST(Shuffle, EveryOrderComesAboutEquallyOften) {
  struct Case {
    std::string items;
    std::size_t orders;
    int runs;
  };
  // 2, 6 and 24 orders; each expected runs / orders times, allowed 15 % either way.
  for (const Case& c : {Case{"AB", 2, 2000}, Case{"ABC", 6, 6000}, Case{"ABCD", 24, 24000}}) {
    SCOPED_TRACE(c.items);
    const auto seen = outcomes(c.items, c.runs, 11);
    EXPECT_EQ(seen.size(), c.orders);
    const double expected = static_cast<double>(c.runs) / static_cast<double>(c.orders);
    for (const auto& [order, count] : seen) {
      EXPECT_GT(count, expected * 0.85) << order;
      EXPECT_LT(count, expected * 1.15) << order;
    }
  }
}

TEST(Shuffle, EveryItemReachesTheFirstTwoPlaces) {
  // What the customers order: places 2 and 5 of their lists; every item must be able to get there.
  std::mt19937 random(3);
  std::set<std::pair<int, std::size_t>> placed;  // (item, place)
  for (int i = 0; i < 2000; ++i) {
    std::vector<int> list{0, 1, 2, 3, 4};
    shuffle(list, random);
    for (std::size_t p = 0; p < list.size(); ++p) placed.insert({list[p], p});
  }
  EXPECT_EQ(placed.size(), 25u);
}

TEST(Shuffle, SameSeedGivesTheSameOrderAndKeepsTheItems) {
  EXPECT_EQ(outcomes("ABCDEFGH", 20, 42), outcomes("ABCDEFGH", 20, 42));
  std::mt19937 random(1);
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  shuffle(list, random);
  std::multiset<int> items(list.begin(), list.end());
  EXPECT_EQ(items, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
}  // namespace TrunelLib::RecoUtils
