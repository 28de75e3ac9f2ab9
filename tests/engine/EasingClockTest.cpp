/*
 * Checks the easing curves and the clock by their numbers alone, with no engine running. Easings
 * are functions from progress to value, looked up by name or called directly. The clock is tested
 * through its static UTC conversions and through one instance whose run time and epoch are moved
 * by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Clock.h"
#include "engine/Easing.h"

namespace {

TEST(Easing, EveryNamedEasingStartsAtZeroAndEndsAtOne) {
  for (std::string family :
       {"Sine", "Quad", "Cubic", "Quart", "Quint", "Expo", "Circ", "Back", "Elastic", "Bounce"}) {
    for (std::string kind : {"in", "out", "inOut", "outIn"}) {
      const std::string name = kind + family;
      auto f = engine::easing::by_name(name);
      ASSERT_NE(f, nullptr) << name;
      EXPECT_NEAR(f(0), 0, 1e-9) << name;
      EXPECT_NEAR(f(1), 1, 1e-9) << name;
      // The two-part curves are joined in the middle, so at half the time they must be at half the
      // value.
      if (kind == "inOut" || kind == "outIn") {
        EXPECT_NEAR(f(0.5), 0.5, 1e-9) << name;
      }
    }
  }
  EXPECT_EQ(engine::easing::by_name("linear")(0.25), 0.25);
  EXPECT_EQ(engine::easing::by_name("nope"), nullptr);
}

TEST(Easing, ShapesAreTheNamedOnes) {
  using namespace engine::easing;
  EXPECT_NEAR(inQuad(0.5), 0.25, 1e-12);
  EXPECT_NEAR(outQuad(0.5), 0.75, 1e-12);
  EXPECT_NEAR(inCubic(0.5), 0.125, 1e-12);
  EXPECT_LT(inBack(0.2), 0);   // pulls back first
  EXPECT_GT(outBack(0.8), 1);  // overshoots
  // Unlike the other curves this one returns to its start: 0.5 at a quarter, 1 at half and 0 again
  // at the end.
  EXPECT_NEAR(continuousLoop(0.5), 1, 1e-12);
  EXPECT_NEAR(continuousLoop(1), 0, 1e-12);
  EXPECT_NEAR(continuousLoop(0.25), 0.5, 1e-12);
}

TEST(Clock, UtcDatesAcrossMonthYearAndLeapBoundaries) {
  struct Case {
    std::int64_t epoch;
    int y, m, d, h, wd;
  };
  // Weekdays count from Sunday as 0, so Thursday 1 January 1970 is 4. Epoch -1 must fall back to
  // 23 h on the day before.
  for (const Case c : {Case{0, 1970, 1, 1, 0, 4}, Case{951782400, 2000, 2, 29, 0, 2},
                       Case{1704067199, 2023, 12, 31, 23, 0}, Case{1704067200, 2024, 1, 1, 0, 1},
                       Case{1711846800, 2024, 3, 31, 1, 0}, Case{-1, 1969, 12, 31, 23, 3}}) {
    const auto d = engine::Clock::utcDate(c.epoch);
    EXPECT_EQ(d.year, c.y) << c.epoch;
    EXPECT_EQ(d.month, c.m) << c.epoch;
    EXPECT_EQ(d.day, c.d) << c.epoch;
    EXPECT_EQ(d.hour, c.h) << c.epoch;
    EXPECT_EQ(d.weekday, c.wd) << c.epoch;
  }
  EXPECT_EQ(engine::Clock::utcDayNumber(86399), 0);
  EXPECT_EQ(engine::Clock::utcDayNumber(86400), 1);
  // Day numbers round down, not towards zero: plain integer division would put second -1 into day
  // 0.
  EXPECT_EQ(engine::Clock::utcDayNumber(-1), -1);
}

TEST(Clock, EpochMovesWithTheRunAndCanBeShifted) {
  engine::Clock clock(1000.5);
  clock.advance(1500);
  // 1000.5 s plus 1500 ms is 1002 s, so the fraction of the starting epoch has to be kept.
  EXPECT_EQ(clock.epochSeconds(), 1002);
  clock.shiftEpoch(86400);
  EXPECT_EQ(clock.epochSeconds(), 1002 + 86400);
  // Shifting the epoch leaves the run time as it was.
  EXPECT_DOUBLE_EQ(clock.nowMs(), 1500);
}

}  // namespace
