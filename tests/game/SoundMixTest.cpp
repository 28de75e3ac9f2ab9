// The game's loudest moments mixed as the mixer mixes them: the hub's music with the daily bonus's
// collect, and mini-games played by their committed scripts, sounds and volumes as the game plays them.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

#include "engine/Engine.h"
#include "game/scripts/flower-shop/FlowerShopScene.h"
#include "game/scripts/orchard/OrchardScene.h"
#include "game/scripts/vegetable/VegetableScene.h"
#include "scripts/GameHarness.h"
#include "support/MixMeter.h"
#include "support/TestPaths.h"

namespace {

using scripts_test::GameHarness;

void collectTheDailyBonus(GameHarness& run) {
  run.boot();
  run.tap(393, 240);  // play: to the hub, where today's bonus pops up
  run.wait(1500);
  ASSERT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  const auto day = testing_support::find_node(run.dump()["root"], "name", "day_1");
  ASSERT_FALSE(day.is_null());
  const auto [x, y] = testing_support::centre_of(day);
  run.tap(x, y);
  run.wait(2000);
}

// A mini-game entered from the hub and played by its committed script.
void playScript(GameHarness& run, const std::string& scene, const std::string& item,
                const std::string& script) {
  run.boot();
  run.game->global.bonusCollected = 1;
  run.enterMiniGame(scene, item);
  const auto error = run.script(script);
  ASSERT_FALSE(error) << *error;
}

TEST(SoundMix, TheLoudestMomentsStayUnderFullScale) {
  struct Case {
    const char* name;
    std::function<void(GameHarness&)> play;
  };
  testing_support::TempDir out;
  const auto fixture = [&](const char* name) { return testing_support::fixture_script(name, out.path()); };
  for (const auto& c : {
           Case{"the daily bonus's collect", collectTheDailyBonus},
           Case{"a flower order",
                [&](GameHarness& run) {
                  playScript(run, scripts::flower_shop::FlowerShopScene::kName, "rose",
                             fixture("flower/flower_order.script"));
                }},
           Case{"a garden order",
                [&](GameHarness& run) {
                  playScript(run, scripts::vegetable::VegetableScene::kName, "cabbage",
                             fixture("garden/garden_order.script"));
                }},
           Case{"the orchard's steps",
                [&](GameHarness& run) {
                  playScript(run, scripts::orchard::OrchardScene::kName, "apple",
                             testing_support::orchard_steps_script());
                }},
       }) {
    SCOPED_TRACE(c.name);
    GameHarness run;
    testing_support::MixMeter meter(run.engine().audio());
    run.engine().events().addFrameListener([&](double) { meter.sample(run.engine().clock().nowMs()); });
    c.play(run);
    const auto mix = meter.mix();
    std::string heard;
    for (const auto& file : mix.heard) heard += "\n  " + file;
    // The figures of the mix, for whoever sets the mixer's gain.
    std::cout << c.name << ": peak " << mix.peak << " of full scale at " << mix.peak_ms << " ms ("
              << meter.mix(1).peak << " unscaled), clipped for " << mix.clipped_ms << " ms" << heard << "\n";
    EXPECT_LE(mix.peak, 1.0) << heard;
    EXPECT_EQ(mix.clipped_ms, 0);
  }
}

}  // namespace
