// The greenhouse's toys: the fan's speed ramps and its loop sound, the lamps, and that a visit leaves
// none of them running.
#include <gtest/gtest.h>

#include "GreenhouseHarness.h"

namespace {

using greenhouse_test::GreenhouseRun;

void tapFan(GreenhouseRun& run) { run.tap(run.g().geometry().centerX, 60); }

TEST(GreenhouseToys, TheFanRampsUpToItsCapAndDownToRest) {
  // Switched on for `on` ms, then off for `off` ms: the speed at the end.
  struct Case {
    double on, off, speed;
  };
  const Case cases[] = {
      {250, 0, 350},    {500, 0, 700},  {600, 0, 720},   {3000, 0, 720},  // 1400 a second, capped at 720
      {3000, 250, 370}, {3000, 600, 0}, {250, 100, 210}, {250, 2000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.on) + " on, " + std::to_string(c.off) + " off");
    GreenhouseRun run;
    auto& state = run.game->global;
    const auto& blades = *run.g().fan->blades;
    tapFan(run);
    EXPECT_TRUE(state.ventOn);
    double last = blades.rotation;
    for (double t = 0; t < c.on; t += 50) {
      run.wait(50);
      EXPECT_LE(state.ventSpeed, 720);
      EXPECT_GE(blades.rotation, last);  // never backwards
      last = blades.rotation;
    }
    if (c.off > 0) {
      tapFan(run);
      EXPECT_FALSE(state.ventOn);
      for (double t = 0; t < c.off; t += 50) {
        run.wait(50);
        EXPECT_GE(state.ventSpeed, 0);
        EXPECT_GE(blades.rotation, last);
        last = blades.rotation;
      }
    }
    EXPECT_NEAR(state.ventSpeed, c.speed, 25);
  }
}

TEST(GreenhouseToys, TheFanLoopStartsOnlyWhileTheFanStaysOn) {
  struct Case {
    const char* name;
    double offAfter;  // ms after switching on; 0: never
    bool leave;       // the greenhouse is left instead
    bool loops;
  };
  const Case cases[] = {
      {"left on", 0, false, true},
      {"off within the start sound", 1000, false, false},
      {"off just before the loop", 1600, false, false},
      {"off after the loop began", 1700, false, false},
      {"greenhouse left within the start sound", 1000, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GreenhouseRun run;
    auto& audio = run.engine().audio();
    tapFan(run);
    if (c.offAfter > 0) {
      run.wait(c.offAfter);
      if (c.leave) {
        run.key("back");
        run.tap(275, 213);  // the exit popup's confirm
      } else {
        tapFan(run);
      }
    }
    run.wait(3000);
    EXPECT_EQ(audio.isChannelPlaying(3), c.loops);
    if (c.leave) {
      EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
    }
  }
}

TEST(GreenhouseToys, ALampSwitchesItsLightAndTheNextVisitStartsDark) {
  GreenhouseRun run;
  auto& g = run.g();
  auto& state = run.game->global;
  // The four lamps, the shade taking the touch while the light is off.
  for (std::size_t i = 0; i < 4; ++i) {
    const auto c = GreenhouseRun::centre(*g.lamps[i]->children()[2]);
    run.tap(c.x, c.y);
    EXPECT_TRUE(g.lamps[i]->lightOn());
    EXPECT_TRUE(state.lightsOn[i]);
  }
  const auto c = GreenhouseRun::centre(*g.lamps[1]->children()[2]);
  run.tap(c.x, c.y);
  EXPECT_FALSE(state.lightsOn[1]);
  tapFan(run);
  run.key("back");
  run.tap(275, 213);
  run.wait(1500);
  run.enter("peas");
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(state.lightsOn[i]);
    EXPECT_FALSE(g.lamps[i]->lightOn());
  }
  EXPECT_FALSE(state.ventOn);
  EXPECT_EQ(state.ventSpeed, 0);
  const double rotation = g.fan->blades->rotation;
  run.wait(500);
  EXPECT_EQ(g.fan->blades->rotation, rotation);
}

}  // namespace
