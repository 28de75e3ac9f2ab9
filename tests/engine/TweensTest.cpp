/*
 * Checks how tweens carry a value or the properties of a display object from start to end over
 * simulated frames. Each test starts tweens with an options record, advances the clock and reads
 * the target between runs, since values move only during an update. A tween is bound to an owner
 * or object and ends without its completion callback when that goes away or the tween is
 * cancelled. Several checks ask for exact equality at the end, because the last update must write
 * the end value itself and not a rounded neighbour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Errors.h"
#include "engine/Tweens.h"
#include "support/FrameClock.h"

namespace {

struct Loop {
  engine::Errors errors;
  engine::Tweens tweens{errors};
  testing_support::FrameClock clock{[this](double now) { tweens.update(now); }};
  void run(double ms) { clock.run(ms); }
};

TEST(Tweens, DelayTimeAndCompletionLandExactlyOnTheEndValue) {
  Loop loop;
  auto owner = std::make_shared<int>();
  // Lies outside 10 to 20, so an unchanged -1 proves the setter was not called during the delay.
  double v = -1;
  int completed = 0;
  engine::TweenOptions o;
  o.time = 500;
  o.delay = 200;
  o.onComplete = [&] { ++completed; };
  loop.tweens.value(
      owner, 10, 20, [&](double x) { v = x; }, o);
  loop.run(190);
  EXPECT_EQ(v, -1);  // still in the delay
  // Now at 450 ms: 200 of delay and 250 of the 500 ms, about half way. The next run reaches 750,
  // past the end at 700.
  loop.run(260);
  EXPECT_GT(v, 10);
  EXPECT_LT(v, 20);
  loop.run(300);
  EXPECT_EQ(v, 20);
  EXPECT_EQ(completed, 1);
  loop.run(300);
  EXPECT_EQ(completed, 1);
}

TEST(Tweens, CancelByTagOnlyTouchesThatTagAndPauseKeepsProgress) {
  Loop loop;
  auto owner = std::make_shared<int>();
  double a = 0, b = 0;
  engine::TweenOptions oa;
  oa.time = 1000;
  oa.tag = "hint";
  engine::TweenOptions ob = oa;
  ob.tag = "tool";
  loop.tweens.value(
      owner, 0, 1, [&](double x) { a = x; }, oa);
  auto tb = loop.tweens.value(
      owner, 0, 1, [&](double x) { b = x; }, ob);
  loop.run(250);
  loop.tweens.cancel("hint");
  loop.tweens.pause(tb);
  const double a_at_cancel = a, b_at_pause = b;
  loop.run(2000);
  EXPECT_EQ(a, a_at_cancel);
  EXPECT_EQ(b, b_at_pause);
  loop.tweens.resume(tb);
  // Half of the 1000 ms adds 0.5. The 0.02 allows for one frame, which is about 0.017 of the way.
  loop.run(500);
  EXPECT_NEAR(b, b_at_pause + 0.5, 0.02);
  loop.run(500);
  EXPECT_EQ(b, 1);
}

TEST(Tweens, AGoneOwnerEndsTheTweenSilently) {
  Loop loop;
  auto owner = std::make_shared<int>();
  int updates = 0, completed = 0;
  engine::TweenOptions o;
  o.time = 100;
  o.onComplete = [&] { ++completed; };
  loop.tweens.value(
      owner, 0, 1, [&](double) { ++updates; }, o);
  loop.run(50);
  const int before = updates;
  // The tween must not keep its owner alive: dropping this last pointer is what ends it.
  owner.reset();
  loop.run(500);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(loop.tweens.activeCount(), 0u);
}

TEST(Tweens, ContinuousLoopGoesThereAndBackForEver) {
  Loop loop;
  auto owner = std::make_shared<int>();
  std::vector<double> seen;
  engine::TweenOptions o;
  o.time = 1000;
  o.iterations = -1;
  o.easing = engine::easing::continuousLoop;
  loop.tweens.value(
      owner, 0, 10, [&](double x) { seen.push_back(x); }, o);
  loop.run(500);
  EXPECT_NEAR(seen.back(), 10, 0.4);
  loop.run(500);
  EXPECT_NEAR(seen.back(), 0, 0.4);
  // This is 3500 ms in all, the middle of the fourth pass, where the curve is back at its far
  // point.
  loop.run(2500);
  EXPECT_NEAR(seen.back(), 10, 0.4);
  EXPECT_EQ(loop.tweens.activeCount(), 1u);
}

}  // namespace

namespace {

TEST(Tweens, ToAndFromOnDisplayPropertiesAndCornerOffsets) {
  Loop loop;
  auto img = std::make_shared<engine::Image>("a.png", "a.png", 10, 10);
  auto rect = std::make_shared<engine::Rect>(10, 10);
  rect->x = 100;
  rect->alpha = 0.5;
  engine::TweenProps to;
  to.x = 50;
  to.rotation = 90;
  to.x1 = -4;
  to.width = 30;
  engine::TweenOptions o;
  o.time = 300;
  o.easing = engine::easing::outQuad;
  loop.tweens.to(img, to, o);
  engine::TweenProps from;
  from.x = 0;
  from.alpha = 0;
  // Here the given values are the start, and those the object has now (x 100, alpha 0.5) become
  // the end.
  loop.tweens.from(rect, from, o);
  EXPECT_EQ(rect->x, 0);  // from-values show at once
  EXPECT_EQ(rect->alpha, 0);
  loop.run(150);
  // At half time outQuad gives 1 - 0.5 * 0.5 = 0.75 of the way, so x is near 37.5.
  EXPECT_GT(img->x, 25);  // outQuad is past half way at half time
  loop.run(200);
  EXPECT_EQ(img->x, 50);
  EXPECT_EQ(img->rotation, 90);
  EXPECT_EQ(img->quad.x1, -4);
  EXPECT_EQ(img->width(), 30);
  EXPECT_EQ(rect->x, 100);
  EXPECT_EQ(rect->alpha, 0.5);
}

TEST(Tweens, ARemovedObjectEndsItsTweenWithoutCompletionAndCancelByObject) {
  Loop loop;
  auto parent = std::make_shared<engine::Group>();
  auto a = std::make_shared<engine::Rect>(1, 1);
  auto b = std::make_shared<engine::Rect>(1, 1);
  parent->insert(a);
  parent->insert(b);
  int completed = 0;
  engine::TweenProps p;
  p.y = 10;
  engine::TweenOptions o;
  o.time = 100;
  o.onComplete = [&] { ++completed; };
  loop.tweens.to(a, p, o);
  loop.tweens.to(b, p, o);
  // A second tween on the same object: cancelling by object has to end both.
  loop.tweens.to(b, p, o);
  loop.run(50);
  a->removeSelf();
  loop.tweens.cancel(b.get());
  loop.run(200);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(loop.tweens.activeCount(), 0u);
  EXPECT_LT(b->y, 10);
}

TEST(Tweens, RepeatedTweensRestartFromTheirStartAndCompleteOnce) {
  Loop loop;
  auto r = std::make_shared<engine::Rect>(1, 1);
  std::vector<double> xs;
  int completed = 0;
  engine::TweenProps p;
  p.x = 10;
  engine::TweenOptions o;
  o.time = 100;
  o.iterations = 3;
  o.onComplete = [&] { ++completed; };
  loop.tweens.to(r, p, o);
  // 25 frames are about 417 ms, enough for three passes of 100 ms with some left over to show that
  // nothing runs again.
  for (int i = 0; i < 25; ++i) {
    loop.run(1000.0 / 60);
    xs.push_back(r->x);
  }
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(r->x, 10);
  int restarts = 0;
  // A drop in x marks a jump back to the start. Three passes have two such jumps, and after the
  // last one x rests at 10.
  for (std::size_t i = 1; i < xs.size(); ++i) restarts += xs[i] < xs[i - 1];
  EXPECT_EQ(restarts, 2);
}

}  // namespace

namespace {

TEST(Tweens, ATweenEndsOnTheFrameItsTimeIsUpDespiteFrameRounding) {
  // 30 frames of 1000/60 ms add up to a hair under or over 500 ms: the tween must end on frame 30.
  for (double time : {500.0, 1000.0, 250.0}) {
    Loop loop;
    auto r = std::make_shared<engine::Rect>(1, 1);
    int completed_at = -1, frame = 0;
    engine::TweenProps p;
    p.x = 1;
    engine::TweenOptions o;
    o.time = time;
    o.onComplete = [&] { completed_at = frame; };
    loop.tweens.to(r, p, o);
    // The limit of 200 frames ends the loop if the tween never completes; the longest case needs
    // 60. The frame number goes up before the clock runs, so the callback records the frame it is
    // called in, counted from one.
    while (completed_at < 0 && frame < 200) {
      ++frame;
      loop.run(1000.0 / 60);
    }
    EXPECT_EQ(completed_at, static_cast<int>(time * 60 / 1000)) << time;
  }
}

}  // namespace
