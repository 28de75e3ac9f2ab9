/*
 * Drives the engine's timers with a simulated frame clock, so hundreds of milliseconds pass
 * without waiting. Each test sets timers, runs the clock for a stretch and counts what fired;
 * callbacks run only inside the clock's updates, so nothing fires between two runs. The checks
 * cover repeat counts, pausing, cancelling, work done from inside a callback, thrown errors and
 * timers tied to a display object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/Timers.h"
#include "support/FrameClock.h"

namespace {

// The clock's lambda holds the address of this Loop, so a Loop must stay where it was built. The
// timers are constructed from errors, which is why errors is declared first.
struct Loop {
  engine::Errors errors;
  engine::Timers timers{errors};
  testing_support::FrameClock clock{[this](double now) { timers.update(now); }};
  void run(double ms) { clock.run(ms); }
};

TEST(Timers, RepeatingTimerFiresExactlyItsCountAndReportsEachCount) {
  struct Case {
    int iterations;
    double run_ms;
    int expected;
  };
  // With 100 ms between firings, 450 ms reaches 100, 200, 300 and 400 but not the fifth at 500.
  // Both -1 and 0 mean no limit, so 1000 ms gives ten.
  for (const Case c :
       {Case{1, 1000, 1}, Case{3, 1000, 3}, Case{5, 450, 4}, Case{-1, 1000, 10}, Case{0, 1000, 10}}) {
    Loop loop;
    std::vector<int> counts;
    loop.timers.performWithDelay(
        100, engine::Timers::Callback([&](const engine::TimerEvent& e) { counts.push_back(e.count); }),
        c.iterations);
    loop.run(c.run_ms);
    ASSERT_EQ(static_cast<int>(counts.size()), c.expected) << "iterations " << c.iterations;
    for (std::size_t i = 0; i < counts.size(); ++i) EXPECT_EQ(counts[i], static_cast<int>(i) + 1);
  }
}

TEST(Timers, PauseKeepsTheRemainingTimeAndResumeContinuesFromIt) {
  Loop loop;
  int fired = 0;
  auto t = loop.timers.performWithDelay(1000, [&] { ++fired; });
  loop.run(400);
  const double left = loop.timers.pause(t);
  // Time moves in frames, so the pause can land up to about a frame (1000/60 ms) off 400 ms.
  EXPECT_NEAR(left, 600, 17);
  loop.run(5000);  // paused: time does not count
  EXPECT_EQ(fired, 0);
  EXPECT_NEAR(loop.timers.remaining(t), left, 1e-9);
  loop.timers.resume(t);
  // Stops 20 ms short of the due time, then goes 20 ms past it: more than a frame on either side.
  loop.run(left - 20);
  EXPECT_EQ(fired, 0);
  loop.run(40);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(t.active());
}

TEST(Timers, CancelIsHarmlessOnFinishedAndCancelledTimersAndNeverFires) {
  Loop loop;
  int fired = 0;
  auto once = loop.timers.performWithDelay(10, [&] { ++fired; });
  auto later = loop.timers.performWithDelay(500, [&] { ++fired; });
  loop.run(100);
  EXPECT_EQ(loop.timers.cancel(once), 0);  // already finished
  loop.timers.cancel(later);
  loop.timers.cancel(later);
  // Neither call may revive a cancelled timer; the run below goes well past its 500 ms.
  loop.timers.pause(later);
  loop.timers.resume(later);
  loop.timers.cancel(engine::Timer{});
  loop.run(1000);
  EXPECT_EQ(fired, 1);
}

TEST(Timers, ATimerMadeOrCancelledInsideACallbackBehaves) {
  Loop loop;
  std::vector<std::string> order;
  // Declared ahead of the first callback, which captures it by reference, and filled in before any
  // frame runs.
  engine::Timer victim;
  loop.timers.performWithDelay(0, [&] {
    order.push_back("a");
    loop.timers.cancel(victim);
    loop.timers.performWithDelay(0, [&] { order.push_back("c"); });
  });
  victim = loop.timers.performWithDelay(0, [&] { order.push_back("victim"); });
  // Both timers are due on this frame. The first runs first and cancels the other before its turn.
  loop.run(17);
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));  // the new one waits for the next frame
  loop.run(17);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
}

TEST(Timers, AnExceptionInACallbackReachesTheErrorHandler) {
  Loop loop;
  std::string seen;
  // Answering true marks the error as dealt with, so fatal() stays false.
  loop.errors.setHandler([&](const engine::ErrorEvent& e) {
    seen = e.message;
    return true;
  });
  loop.timers.performWithDelay(10, [] { throw std::runtime_error("boom"); });
  loop.run(100);
  EXPECT_EQ(seen, "boom");
  EXPECT_FALSE(loop.errors.fatal());
}

TEST(Timers, ATimerWithAnOwnerEndsWithItsOwner) {
  enum class End { Removed, Destroyed, RemovedByItsOwnCallback };
  for (const End end : {End::Removed, End::Destroyed, End::RemovedByItsOwnCallback}) {
    Loop loop;
    auto root = std::make_shared<engine::Group>();
    auto owner = std::make_shared<engine::Group>();
    root->insert(owner);
    int fired = 0;
    auto t = loop.timers.performWithDelay(
        owner, 100,
        [&] {
          ++fired;
          if (end == End::RemovedByItsOwnCallback) owner->removeSelf();
        },
        0);
    // Long enough for the firing at 100 ms but not the one at 200. The timer has no limit, so only
    // the owner's end can stop it.
    loop.run(150);
    EXPECT_EQ(fired, 1);
    if (end == End::Removed) owner->removeSelf();
    if (end == End::Destroyed) {
      // The root shares ownership of the owner, so both pointers must go before the object is
      // destroyed.
      root.reset();
      owner.reset();
    }
    // For the first two endings no frame has run since the owner went, so the handle must notice
    // by itself.
    EXPECT_FALSE(t.active());
    EXPECT_EQ(loop.timers.activeCount(), 0u);
    EXPECT_EQ(loop.timers.remaining(t), 0);
    loop.run(1000);
    EXPECT_EQ(fired, 1) << static_cast<int>(end);
  }
}

TEST(Timers, AnOwnedTimerOutlivesAMoveAndIsCancelledWithItsOwnerAlone) {
  Loop loop;
  auto root = std::make_shared<engine::Group>(), other = std::make_shared<engine::Group>();
  auto a = std::make_shared<engine::Group>(), b = std::make_shared<engine::Group>();
  root->insert(a);
  root->insert(b);
  std::vector<std::string> fired;
  loop.timers.performWithDelay(a, 100, [&] { fired.push_back("a"); });
  loop.timers.performWithDelay(b, 100, [&] { fired.push_back("b"); });
  other->insert(a);  // moved, not removed
  loop.timers.cancel(b.get());
  loop.run(200);
  EXPECT_EQ(fired, (std::vector<std::string>{"a"}));
}

}  // namespace
