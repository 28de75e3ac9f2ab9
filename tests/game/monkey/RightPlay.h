#pragma once
// What a child who knows the game does where it stands: takes an order on the hub, puts a shed tool away,
// plays the step of the mini-game in progress (now and then buying a piece to dress with), takes the
// finished popup's coin.
// The mini-games are played by their own tests' players.
#include <functional>
#include <map>
#include <string>

#include "Screen.h"
#include "tests/game/scripts/flower-shop/FlowerHarness.h"
#include "tests/game/scripts/green-house/GreenhouseHarness.h"
#include "tests/game/scripts/orchard/OrchardHarness.h"
#include "tests/game/scripts/orchard/SortingHarness.h"
#include "tests/game/scripts/vegetable/GardenHarness.h"

namespace monkey {

class RightPlay {
 public:
  // pick(lo, hi): a whole number from lo to hi, both included, from the monkey's own random numbers.
  RightPlay(testing_support::EngineHarness& run, std::function<int(int, int)> pick);

  // The right move where the run stands; `played` counts the actions on each scene so far, so that the
  // order taken on the hub leads where the child has played least. What it did, for a failure message.
  std::string play(const std::map<std::string, int>& played);

 private:
  std::string order(const std::map<std::string, int>& played, const std::vector<Box>& boxes);
  std::string popup(const std::vector<Box>& boxes);
  std::string putAway(const std::vector<Box>& boxes);
  std::string garden();
  void harvest(scripts::vegetable::VegetableScene& g);
  std::string flowers();
  std::string greenhouse();
  std::string orchard();
  std::string sorting();
  std::string tapBox(const Box& box);
  std::string tapCell(const scripts::DecorationMenu& menu);

  testing_support::EngineHarness& run_;
  std::function<int(int, int)> pick_;
  garden_test::GardenPlayer garden_;
  flower_test::FlowerPlayer flowers_;
  greenhouse_test::GreenhousePlayer greenhouse_;
  orchard_test::OrchardPlayer orchard_;
  sorting_test::Sorter sorter_;
};

}  // namespace monkey
