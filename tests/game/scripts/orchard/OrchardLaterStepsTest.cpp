// The orchard's later steps and its frame: the rain's timeline and what it leaves on channel 2, the
// spray bottle, the mower, the moles, tools taken while they slide in, the back key in every step.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "OrchardHarness.h"
#include "engine/particles/Particles.h"
#include "support/TestPaths.h"

namespace {

using orchard_test::OrchardRun;
using scripts::orchard::HitMoleView;
using scripts::orchard::OrchardScene;

// Plays the first steps up to the named one, until its tool has slid in (or `early` ms before).
void playUpTo(OrchardRun& run, const std::string& step, double early = 0) {
  const auto wait = [&](double ms, const char* next) { run.wait(step == next ? ms - early : ms); };
  wait(2100, "dig-hole");
  if (step == "dig-hole") return;
  run.dig();
  wait(2100, "plant-tree");
  if (step == "plant-tree") return;
  run.plant();
  wait(2100, "fill-hole");
  if (step == "fill-hole") return;
  run.fill();
  wait(1600, "watering");
  if (step == "watering") return;
  run.tapCloud();
  wait(OrchardScene::kRainStepMs + 2100, "spray");
  if (step == "spray") return;
  run.sprayAll();
  wait(2600, "cut-grass");
  if (step == "cut-grass") return;
  run.mowAll();
  wait(1100, "hit-mole");
}

TEST(OrchardRain, TheCloudsTapStartsATimelineThatEndsTheStep13SecondsLater) {
  OrchardRun run("orange");
  auto& o = run.o();
  playUpTo(run, "watering");
  ASSERT_EQ(o.step, "watering");
  EXPECT_NEAR(o.blackCloud->x, 240, 1e-6);
  run.tapCloud();
  struct Moment {
    double at;  // ms after the tap
    bool raining, loop;
    int growPhase;
    double bar;
    const char* step;
  };
  const std::vector<Moment> timeline = {
      {600, true, true, 2, 0.5, "watering"},     {3900, true, true, 2, 0.5, "watering"},
      {4100, true, true, 3, 0.5, "watering"},    {5900, true, true, 3, 0.5, "watering"},
      {6300, false, false, 3, 0.5, "watering"},  {8100, false, false, 4, 0.5, "watering"},
      {12900, false, false, 4, 0.5, "watering"}, {13600, false, false, 4, 1, "watering"},
      {14100, false, false, 4, 1, "spray"},
  };
  double now = 0;
  for (const auto& m : timeline) {
    SCOPED_TRACE(m.at);
    run.wait(m.at - now);
    now = m.at;
    auto* rain = run.game->particles().getEmitter("Rain01").get("test");
    ASSERT_TRUE(rain);
    EXPECT_EQ(rain->running(), m.raining);
    EXPECT_EQ(run.engine().audio().isChannelPlaying(2), m.loop);
    EXPECT_EQ(o.liveTree->growPhase, m.growPhase);
    EXPECT_NEAR(o.progress->value(), m.bar, 1e-6);
    EXPECT_EQ(o.step, m.step);
    if (m.at == 3900) run.tapCloud();  // a second tap changes nothing
  }
  // The cloud has faded; the lightning struck once and rests invisible.
  EXPECT_NEAR(o.blackCloud->alpha, 0.01, 1e-6);
  EXPECT_NEAR(o.lightning->xScale, 0.01, 1e-6);
  // The faded channel plays the next work sound at full volume.
  EXPECT_DOUBLE_EQ(run.engine().audio().getVolume(2), 1);
}

TEST(OrchardRain, LeavingDuringTheRainLeavesChannel2AtFullVolume) {
  OrchardRun run("lemon");
  auto& o = run.o();
  playUpTo(run, "watering");
  run.tapCloud();
  run.wait(2000);
  ASSERT_TRUE(run.engine().audio().isChannelPlaying(2));
  run.key("back");
  run.wait(100);
  ASSERT_TRUE(o.popup);
  run.tap(240 + 35, 160 + 53);  // confirm
  run.wait(1000);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
  EXPECT_DOUBLE_EQ(run.engine().audio().getVolume(2), 1);
  // Back in the orchard no step of the last visit goes on: it starts again at the dig.
  run.enter("lemon");
  EXPECT_EQ(o.step, "");
  run.wait(1000);
  EXPECT_EQ(o.step, "dig-hole");
  EXPECT_FALSE(o.liveTree);
  EXPECT_EQ(o.holes.front().digPhase, 0);
}

// However the orchard is left, its coin counter goes as the cross-fade begins.
TEST(OrchardFrame, LeavingRemovesTheCoinCounter) {
  struct Way {
    const char* name;
    std::function<void(OrchardRun&)> leave;
    const char* next;
  };
  const Way ways[] = {
      {"through the exit popup",
       [](OrchardRun& r) {
         r.wait(1100);
         r.key("back");
         r.wait(100);
         r.tap(240 + 35, 160 + 53);  // confirm
       },
       "scripts.TakeAnOrderScene"},
      {"through Next",
       [](OrchardRun& r) {
         r.playToNext();
         r.pressNext();
       },
       "scripts.orchard.SortingScene"},
  };
  for (const auto& way : ways) {
    OrchardRun run("plum");
    const auto counter = run.o().coinUi;
    ASSERT_TRUE(counter && counter->parent()) << way.name;
    way.leave(run);
    run.wait(520);  // the button's press, then into the cross-fade
    EXPECT_EQ(counter->parent(), nullptr) << way.name;
    run.wait(300);
    EXPECT_EQ(run.scene(), way.next) << way.name;
  }
}

TEST(OrchardSpray, ThePatchesCountInThirdsOrQuartersAndTheBottlePuffsOverTheTree) {
  std::set<int> counts;
  for (std::uint64_t seed = 1; seed <= 16 && counts.size() < 2; ++seed) {
    OrchardRun run("pear", seed);
    auto& o = run.o();
    playUpTo(run, "spray");
    ASSERT_EQ(o.step, "spray");
    counts.insert(o.numDirty);
    // One zone per patch and one over the tree; the fourth point is clean when there are three.
    ASSERT_EQ(o.positionDetectors.size(), static_cast<std::size_t>(o.numDirty) + 1);
    run.pick(*o.spray.sprite);
    run.bring([&] { return run.nozzle(); }, {o.geometry().centerX + 40, 230}, 700);
    EXPECT_TRUE(o.spray.sprite->isPlaying());
    // The patches' zones overlap: one hold may clean two. The bar moves in thirds or quarters.
    for (int i = 0; i < o.numDirty; ++i) {
      run.bring([&] { return run.nozzle(); }, OrchardScene::kDirtPoints[static_cast<std::size_t>(i)], 600);
      EXPECT_GE(o.progressValue, 1);
      EXPECT_NEAR(o.progress->value(), static_cast<double>(o.progressValue) / o.numDirty, 1e-6);
    }
    EXPECT_EQ(o.progressValue, o.numDirty);
    // Done, the bottle stays in the hand and the step waits for it to be let go.
    run.wait(3000);
    EXPECT_EQ(o.step, "spray");
    run.letGo();
    run.wait(2600);
    EXPECT_EQ(o.step, "cut-grass");
  }
  EXPECT_EQ(counts, (std::set<int>{3, 4}));
}

TEST(OrchardMower, ItKeepsToTheLawnAndItsLoopWaitsFor1622Ms) {
  OrchardRun run("apple");
  auto& o = run.o();
  playUpTo(run, "cut-grass");
  ASSERT_EQ(o.step, "cut-grass");
  struct Case {
    double fingerY;
    double y;
  };
  run.pick(*o.mower.group);
  // Far to the right of the tufts, so that none is cut.
  for (const auto& c : std::vector<Case>{{100, 240}, {262, 262}, {400, 280}, {250, 250}}) {
    run.move(470, c.fingerY);
    EXPECT_NEAR(o.mower.group->y, c.y, 1e-6) << c.fingerY;
  }
  // Let go before 1622 ms: the loop never starts.
  run.wait(1500);
  run.letGo();
  run.wait(500);
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
  // Held longer it runs on channel 2 until let go; the mower goes home, hinting again.
  run.wait(600);
  run.pick(*o.mower.group);
  run.wait(1700);
  EXPECT_TRUE(run.engine().audio().isChannelPlaying(2));
  run.letGo();
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
  run.wait(600);
  EXPECT_NEAR(o.mower.group->x, 427, 1e-6);
  EXPECT_NEAR(o.mower.group->y, 262, 1e-6);
  EXPECT_LT(o.progressValue, OrchardScene::kTufts);
  EXPECT_EQ(o.step, "cut-grass");
}

TEST(OrchardSpray, TheLastPatchCleanedAsTheLetGoBottleGlidesHomeEndsTheStepAsItsReleaseWould) {
  for (std::uint64_t seed : {1, 2}) {
    OrchardRun run("apple", seed);
    auto& o = run.o();
    playUpTo(run, "spray");
    SCOPED_TRACE(o.numDirty);
    run.pick(*o.spray.sprite);
    const auto nozzle = [&] { return run.nozzle(); };
    // The patches' zones overlap: the first's hold cleans the third too and a point of the fourth's zone
    // alone cleans it.
    run.bring(nozzle, OrchardScene::kDirtPoints[0]);
    if (o.numDirty == 4) run.bring(nozzle, {234, 140});
    // The second, left for last, at a point of its own zone alone: the finger lets go after a moment too
    // short to clean it, and the bottle finishes it on its way home.
    run.bring(nozzle, {250, 215}, 17);
    ASSERT_LT(o.progressValue, o.numDirty);
    run.letGo();
    run.wait(600);
    ASSERT_EQ(o.progressValue, o.numDirty);
    run.wait(2600);
    EXPECT_EQ(o.step, "cut-grass");
  }
}

TEST(OrchardTools, ATouchWhileAToolSlidesInStopsTheSlideAndTheToolFollowsTheFinger) {
  for (const char* step : {"dig-hole", "plant-tree", "spray", "cut-grass"}) {
    SCOPED_TRACE(step);
    OrchardRun run("plum");
    auto& o = run.o();
    playUpTo(run, step, 700);
    ASSERT_EQ(o.step, step);
    const auto tool = [&]() -> engine::ObjectPtr {
      if (o.step == "spray") return o.spray.sprite;
      if (o.step == "cut-grass") return o.mower.group;
      if (o.step == "plant-tree") return o.sapling->group;
      return o.shovel->group;
    }();
    ASSERT_GT(tool->contentBounds().xMax, o.geometry().right - 60);  // still on its way in
    run.pick(*tool);
    const auto held = orchard_test::centre(*tool);
    run.wait(1000);
    const auto after = orchard_test::centre(*tool);
    EXPECT_NEAR(after.x, held.x, 1e-6);
    EXPECT_NEAR(after.y, held.y, 1e-6);
    run.letGo();
  }
}

TEST(HitMole, WavesUseDistinctFreeHillsAndNoMoleComesAfterTheSixthHit) {
  OrchardRun run("lemon");
  auto& o = run.o();
  playUpTo(run, "hit-mole");
  auto& moles = o.hitMole();
  ASSERT_EQ(moles.hills.size(), 4u);
  // A tap on a hill with no mole out counts nothing.
  for (const auto& p : HitMoleView::kHillPoints) run.tap(p.x, p.y - 20);
  EXPECT_EQ(moles.hits, 0);
  std::set<int> waveSizes;
  int hits = 0;
  const auto out = [&] {
    int n = 0;
    for (const auto& h : moles.hills) n += h->moleOut;
    return n;
  };
  // Each wave sends one or two moles, every one on a hill without one.
  for (int wave = 0; hits < HitMoleView::kHits; ++wave) {
    ASSERT_LT(wave, 40);
    run.wait(run.engine().timers().remaining(moles.moleTimer) + 20);
    const int n = out();
    EXPECT_TRUE(n == 1 || n == 2) << n;
    if (wave == 0) {
      run.wait(300);  // risen
      run.screenshot(testing_support::binary_dir() / "orchard_moles.png");
    }
    waveSizes.insert(n);
    // Each mole out hit twice: the second tap counts nothing.
    for (const auto& h : moles.hills) {
      if (!h->moleOut || hits == HitMoleView::kHits) continue;
      run.tap(h->point.x, h->point.y - 20);
      run.tap(h->point.x, h->point.y - 20);
      ++hits;
      EXPECT_EQ(moles.hits, hits);
    }
    run.wait(520);
    EXPECT_NEAR(o.progress->value(), hits / 6.0, 1e-6);
  }
  EXPECT_EQ(waveSizes, (std::set<int>{1, 2}));
  // After the sixth: every mole in at once, none out again, taps count nothing.
  EXPECT_EQ(out(), 0);
  for (int i = 0; i < 9; ++i) {
    run.wait(100);
    EXPECT_EQ(out(), 0);
    for (const auto& p : HitMoleView::kHillPoints) run.tap(p.x, p.y - 20);
  }
  EXPECT_EQ(moles.hits, HitMoleView::kHits);
  run.wait(1000 + 1200);
  EXPECT_TRUE(o.nextButton->isVisible);
  EXPECT_TRUE(moles.hills.empty());
}

TEST(OrchardFrame, TheBackKeyOpensTheExitPopupInEveryStepUntilNextShows) {
  OrchardRun run("pear");
  auto& o = run.o();
  const auto backOpensAndCloses = [&] {
    run.key("back");
    run.wait(100);
    EXPECT_TRUE(o.popup);
    run.key("back");
    run.wait(100);
    EXPECT_FALSE(o.popup);
  };
  run.waitForTool();
  for (const char* step :
       {"dig-hole", "plant-tree", "fill-hole", "watering", "spray", "cut-grass", "hit-mole"}) {
    SCOPED_TRACE(step);
    ASSERT_EQ(o.step, step);
    run.screenshot(testing_support::binary_dir() / ("orchard_" + std::string(step) + ".png"));
    backOpensAndCloses();
    if (o.step == "dig-hole")
      run.dig(), run.waitForTool();
    else if (o.step == "plant-tree")
      run.plant(), run.waitForTool();
    else if (o.step == "fill-hole")
      run.fill(), run.wait(1600);
    else if (o.step == "watering")
      run.tapCloud(), run.wait(OrchardScene::kRainStepMs + 2100);
    else if (o.step == "spray")
      run.sprayAll(), run.wait(2600);
    else if (o.step == "cut-grass")
      run.mowAll(), run.wait(1100);
    else
      run.hitMoles();
  }
  ASSERT_TRUE(o.nextButton->isVisible);
  run.key("back");
  run.wait(100);
  EXPECT_FALSE(o.popup);
}

}  // namespace
