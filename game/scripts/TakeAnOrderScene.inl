// The order-list builders, over any random generator.
#pragma once

#include <random>

#include "game/TrunelLib/RecoUtils.h"

namespace scripts {

template <class Random>
std::vector<std::string> OrderLists::makeItemList(int& cursor, Random& random) {
  auto groups = activeGroups();
  const int n = static_cast<int>(groups.size());
  if (cursor < 1 || cursor > n) cursor = 1;
  std::vector<std::string> list;
  for (int k = 0; k < 3; ++k) {
    auto& group = groups[static_cast<std::size_t>((cursor + k - 1) % n)];
    TrunelLib::RecoUtils::shuffle(group, random);
    list.insert(list.end(), group.begin(), group.begin() + 3);
  }
  list.push_back("rake");
  boxFiller = groups[static_cast<std::size_t>((cursor + 2) % n)].front();
  rake_count = rake_count.value_or(0) + 1;
  if (*rake_count == 4 || std::uniform_int_distribution<int>(1, 100)(random) < 10) {
    std::swap(list[1], list[9]);
    rake_count = 0;
  }
  cursor += 3;
  if (cursor > n) cursor -= n;
  return list;
}

template <class Random>
std::vector<std::string> OrderLists::makeItemListFirstTime(Random& random) {
  auto groups = activeGroups();
  std::vector<std::string> list;
  for (std::size_t g = 0; g < 2 && g < groups.size(); ++g) {
    TrunelLib::RecoUtils::shuffle(groups[g], random);
    list.insert(list.end(), groups[g].begin(), groups[g].begin() + 4);
  }
  list.insert(list.begin() + 1, "rake");
  return list;
}

}  // namespace scripts
