// The flower shop's rules as tables: pour timelines, the grey-leaf draw over many visits of every kind,
// watering that adds up per pot, the blooms' flight into the basket and the caterpillar counts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "FlowerHarness.h"
#include "engine/particles/Particles.h"

namespace {

using flower_test::FlowerRun;
using scripts::flower_shop::PickFlowerView;
using scripts::flower_shop::WaterFlowerView;

bool running(FlowerRun& run, const std::string& emitter) {
  const auto e = run.game->particles().getEmitter(emitter);
  return e && e.get("test")->running();
}

TEST(FlowerPour, TheSeedBagSowsAPotOnlyWhenHeldThereASecond) {
  struct Case {
    double releaseMs;   // after the drop point entered the pot's zone
    bool seedsRunning;  // just before the release
    bool sown;
  };
  // The zone reports after 33 ms; the seeds run from 500 ms after that, the pot is sown at 1000 ms.
  for (const Case c :
       {Case{20, false, false}, Case{300, false, false}, Case{700, true, false}, Case{1100, false, true}}) {
    SCOPED_TRACE(c.releaseMs);
    FlowerRun run;
    auto& s = run.s();
    run.wait(1000);
    run.pick(run.bag());
    const std::string seeds = "Seeds" + std::to_string(s.putSeedsView().kind);
    run.holdOver(run.bag(), 0, c.releaseMs);
    EXPECT_EQ(running(run, seeds), c.seedsRunning);
    run.letGo();
    EXPECT_FALSE(running(run, seeds));
    run.wait(1500);
    EXPECT_EQ(s.pots[0].seedsIn, c.sown);
    EXPECT_EQ(s.putSeeds, c.sown ? 1 : 0);
    // Back home, upright, inviting a touch; a pot not sown takes a new pour from the start.
    EXPECT_NEAR(run.bag().image->x, s.geometry().right - 80, 1e-6);
    EXPECT_NEAR(run.bag().image->rotation, 0, 1e-6);
    if (!c.sown) {
      run.pick(run.bag());
      run.holdOver(run.bag(), 0, 1100);
      EXPECT_TRUE(s.pots[0].seedsIn);
    }
  }
}

TEST(FlowerPour, TheCanPoursFrom300MsInsideAZoneAndStopsWhenLetGoOrMovedOff) {
  struct Case {
    double holdMs;
    bool letGo;   // else moved off the zone, still held
    bool poured;  // the water ran before it stopped
  };
  for (const Case c :
       {Case{200, true, false}, Case{200, false, false}, Case{500, true, true}, Case{1500, false, true}}) {
    SCOPED_TRACE(std::to_string(c.holdMs) + (c.letGo ? " let go" : " moved off"));
    FlowerRun run;
    run.holdCan();
    run.holdOver(run.can(), 1, c.holdMs);
    EXPECT_EQ(running(run, "WaterCan"), c.poured);
    EXPECT_EQ(run.engine().audio().isChannelPlaying(2), c.poured);
    if (c.letGo) {
      run.letGo();
    } else {
      run.move(run.can().image->x, 40);
    }
    // Nothing starts late: the pending start went with the pour.
    run.wait(400);
    EXPECT_FALSE(running(run, "WaterCan"));
    EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
    EXPECT_NEAR(run.can().image->rotation, 0, 1e-6);
  }
}

TEST(FlowerPour, AParticleLifeIsNeverNegativeWhenTheToolDropsBelowItsZone) {
  // Pouring, the can is swept down below the shelf in one move: until the zone notices it has left, the
  // water's fall from the can to the zone would last less than nothing.
  FlowerRun run;
  run.holdCan();
  run.holdOver(run.can(), 1, 500);
  run.move(420, 310);
  ASSERT_GT(run.can().image->y, 182);
  const auto* water = run.game->particles().getParticleType("Water135");
  ASSERT_NE(water, nullptr);
  EXPECT_GE(water->lifeTime, 0);
}

// The can's drops turn to face their way as they fall, each hanging from a point low on the drop.
TEST(FlowerPour, TheCansDropsFaceTheirWayAsTheyFall) {
  FlowerRun run;
  run.holdCan();
  run.holdOver(run.can(), 1, 1500);
  auto* water = run.game->particles().getEmitter("WaterCan").get("test");
  ASSERT_TRUE(water && water->running());
  std::map<const engine::DisplayObject*, engine::Point> before;
  for (const auto& drop : water->node->children())
    if (drop->isVisible) before[drop.get()] = {drop->x, drop->y};
  run.wait(17);
  int checked = 0;
  for (const auto& drop : water->node->children()) {
    const auto was = before.find(drop.get());
    if (!drop->isVisible || was == before.end()) continue;
    const double dx = drop->x - was->second.x, dy = drop->y - was->second.y;
    if (std::hypot(dx, dy) < 0.5 || std::hypot(dx, dy) > 10) continue;  // still, or a new drop
    const double heading = std::atan2(dx, -dy) * 180 / M_PI;
    EXPECT_NEAR(std::remainder(drop->rotation - heading, 360), 0, 10);
    EXPECT_DOUBLE_EQ(drop->anchorY, 0.75);
    ++checked;
  }
  EXPECT_GT(checked, 5);
}

TEST(FlowerGrey, TheRuleMakesTheFirstSlotGreyAndTheMiddleOneGreen) {
  struct Case {
    std::vector<bool> drawn, grey;
  };
  for (const auto& c : std::vector<Case>{
           {{false}, {true}},
           {{false, true}, {true, false}},  // two slots: the middle is the second
           {{false, true, true}, {true, false, true}},
           {{true, true, true, true}, {true, false, true, true}},
           {{false, true, true, true, false, true, true}, {true, true, true, false, false, true, true}},
       })
    EXPECT_EQ(WaterFlowerView::greyRule(c.drawn), c.grey);
}

TEST(FlowerGrey, EveryKindDrawsItsGreyLeavesWithinItsRangeAndTheShopAlwaysHasTwo) {
  struct Kind {
    const char* item;
    std::size_t slots;
    int most;  // grey leaves a plant can have
  };
  for (const Kind k : {Kind{"orchid", 2, 1}, Kind{"rose", 3, 2}, Kind{"tulips", 3, 2}, Kind{"daisy", 4, 3},
                       Kind{"violet", 7, 6}}) {
    SCOPED_TRACE(k.item);
    FlowerRun run(k.item, 7);
    std::set<int> seen;
    for (int visit = 0; visit < 12; ++visit) {
      if (visit > 0) {
        run.engine().scenes().gotoScene("scripts.TakeAnOrderScene", {});
        run.wait(300);
        run.enter(k.item);
      }
      run.playTo("water-flower");
      auto& s = run.s();
      ASSERT_EQ(s.step, "water-flower");
      int total = 0, spared = 0;
      for (const auto& plant : s.trees) {
        ASSERT_EQ(plant.leaves.size(), k.slots);
        int grey = 0;
        for (const auto& leaf : plant.leaves) grey += leaf.active;
        EXPECT_FALSE(plant.leaves[(k.slots + 1) / 2 == 1 ? 1 : (k.slots + 1) / 2 - 1].active);
        if (!plant.leaves[0].active) ++spared;
        EXPECT_LE(grey, k.most);
        seen.insert(grey);
        total += grey;
      }
      EXPECT_LE(spared, 1);
      EXPECT_GE(total, 2);
    }
    EXPECT_GT(seen.size(), k.most > 1 ? 1u : 0u);
  }
}

TEST(FlowerGrey, ATulipOrderGrowsThreeColoursAndEveryOtherOrderOneKind) {
  for (const char* item : {"tulips", "rose", "violet", "orchid", "daisy"}) {
    SCOPED_TRACE(item);
    std::set<std::string> blooms;
    for (int pot = 1; pot <= 3; ++pot)
      blooms.insert(WaterFlowerView::spec(WaterFlowerView::specKey(item, pot)).phases[2]);
    EXPECT_EQ(blooms.size(), std::string(item) == "tulips" ? 3u : 1u);
  }
}

TEST(FlowerWatering, TimeOverAPotAddsUpAndAPotTakesThreeWaterings) {
  struct Hold {
    int pot;
    double ms;
  };
  struct Case {
    std::vector<Hold> holds;
    int firstPotWaterings;
    int total;
  };
  for (const auto& c : std::vector<Case>{
           {{{0, 1500}, {1, 100}, {0, 550}}, 1, 1},  // 1.5 s, away, 0.5 s more: one watering
           {{{0, 6100}}, 3, 3},                      // bloom at 2, 4 and 6 s
           {{{0, 6100}, {0, 4000}}, 3, 3},           // a full pot takes no more
           {{{0, 2100}, {1, 4100}, {2, 6100}}, 1, 6},
       }) {
    FlowerRun run;
    auto& s = run.s();
    run.holdCan();
    for (const auto& h : c.holds) run.holdOver(run.can(), h.pot, h.ms);
    EXPECT_EQ(s.trees[0].waterCount, c.firstPotWaterings);
    EXPECT_EQ(s.putSeeds, c.total);
    EXPECT_EQ(s.trees[0].plant->growPhase, c.firstPotWaterings);
    run.wait(600);
    EXPECT_NEAR(s.progress->value(), c.total / 9.0, 1e-6);
    EXPECT_EQ(s.step, "water-flower");
  }
}

TEST(FlowerWatering, AFullPotStopsItsWaterTwoSecondsAfterItsThirdWatering) {
  FlowerRun run;
  run.holdCan();
  run.holdOver(run.can(), 0, 6100);
  EXPECT_EQ(run.s().trees[0].waterCount, 3);
  run.wait(1800);
  EXPECT_TRUE(running(run, "WaterCan"));
  run.wait(200);
  EXPECT_FALSE(running(run, "WaterCan"));
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
}

TEST(FlowerPicking, EachBloomFliesInItsTimeAndLiesByPickingOrder) {
  for (const auto& [pot, ms] : std::vector<std::pair<double, double>>{{255, 600}, {170, 689.25}, {85, 778.5}})
    EXPECT_NEAR(PickFlowerView::flightMs(pot), ms, 1e-9);
  for (const std::vector<int>& order : std::vector<std::vector<int>>{{0, 1, 2}, {2, 1, 0}, {1, 2, 0}}) {
    FlowerRun run;
    auto& s = run.s();
    run.playTo("pick-flower");
    ASSERT_EQ(s.step, "pick-flower");
    for (std::size_t i = 0; i < order.size(); ++i) {
      const int pot = order[i];
      const auto bloom = s.trees[static_cast<std::size_t>(pot)].bloom();
      const double t = PickFlowerView::flightMs(bloom->x);
      run.tap(run.bloom(pot).x, run.bloom(pot).y);
      run.wait(t - 40);
      EXPECT_GT(std::abs(bloom->x - 420 - 5.0 * static_cast<double>(i)), 0.5);
      run.wait(80);
      const double k = static_cast<double>(i);
      EXPECT_NEAR(bloom->x, 420 + 5 * k, 1.01);
      EXPECT_NEAR(bloom->y, 275 - 5 * k, 1.01);
      EXPECT_NEAR(bloom->rotation, -60 + 3 * k, 1.01);
      EXPECT_NEAR(bloom->xScale, 0.75, 1e-9);
      // A second touch never sends it flying again.
      run.tap(bloom->contentBounds().xMin + 5, bloom->contentBounds().yMin + 5);
      run.wait(50);
      EXPECT_NEAR(bloom->x, 420 + 5 * k, 1.01);
    }
    EXPECT_EQ(s.flowers.size(), 3u);
  }
}

TEST(FlowerCaterpillars, ThreeToFiveSitOnTheItemsSpotsAndEachTapMovesTheBar) {
  std::set<int> counts;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    FlowerRun run(seed % 2 ? "tulips" : "violet", seed);
    auto& s = run.s();
    run.playTo("caterpillar");
    ASSERT_EQ(s.step, "caterpillar");
    auto& view = s.caterpillarView();
    const int n = view.count;
    counts.insert(n);
    ASSERT_EQ(static_cast<int>(view.caterpillars.size()), n);
    const auto& spots = scripts::flower_shop::CaterpillarView::spots(s.item);
    std::set<std::pair<double, double>> used;
    for (const auto& weak : view.caterpillars) {
      const auto worm = weak.lock();
      ASSERT_TRUE(worm);
      const bool onSpot = std::any_of(spots.begin(), spots.end(), [&](const engine::Point& p) {
        return p.x == worm->x && p.y == worm->y;
      });
      EXPECT_TRUE(onSpot);
      used.insert({worm->x, worm->y});
    }
    EXPECT_EQ(static_cast<int>(used.size()), n);
    run.wait(2100);
    int tapped = 0;
    for (const auto& weak : std::vector(view.caterpillars)) {
      const auto worm = weak.lock();
      run.tapObject(*worm);
      run.wait(600);
      ++tapped;
      EXPECT_NEAR(s.progress->value(), static_cast<double>(tapped) / n, 1e-6);
      EXPECT_TRUE(worm->removed());
    }
    run.wait(1600);
    EXPECT_EQ(s.step, "pick-flower");
  }
  EXPECT_GE(*counts.begin(), 3);
  EXPECT_LE(*counts.rbegin(), 5);
  EXPECT_GT(counts.size(), 1u);
}

}  // namespace
