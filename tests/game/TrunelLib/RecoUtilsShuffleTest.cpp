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

TEST(Shuffle, ListsOfUpToTwoItemsStayAsTheyAre) {
  for (const std::string items : {"", "A", "AB"}) {
    const auto seen = outcomes(items, 200, 7);
    ASSERT_EQ(seen.size(), 1u) << items;
    EXPECT_EQ(seen.begin()->first, items);
  }
}

TEST(Shuffle, ThreeItemsEndInOnlyThreeOrdersAboutEquallyOften) {
  const auto seen = outcomes("ABC", 3000, 11);
  const std::set<std::string> orders = [&] {
    std::set<std::string> keys;
    for (const auto& [order, count] : seen) keys.insert(order);
    return keys;
  }();
  EXPECT_EQ(orders, (std::set<std::string>{"ABC", "CBA", "ACB"}));
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 850) << order;
    EXPECT_LT(count, 1150) << order;
  }
}

TEST(Shuffle, FirstTwoPlacesAreNeverSwappedInALastStep) {
  // With four items the draws for positions 4 and 3 decide everything: 4 x 3 orders of the 24.
  const auto seen = outcomes("ABCD", 4000, 3);
  EXPECT_EQ(seen.size(), 12u);
  EXPECT_EQ(seen.count("BACD"), 0u);
  // Five items: 5 x 4 x 3 of the 120 orders.
  EXPECT_EQ(outcomes("ABCDE", 20000, 5).size(), 60u);
}

TEST(Shuffle, SameSeedGivesTheSameOrder) {
  EXPECT_EQ(outcomes("ABCDEFGH", 20, 42), outcomes("ABCDEFGH", 20, 42));
  std::mt19937 random(1);
  std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  shuffle(list, random);
  std::multiset<int> items(list.begin(), list.end());
  EXPECT_EQ(items, (std::multiset<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

}  // namespace
}  // namespace TrunelLib::RecoUtils
