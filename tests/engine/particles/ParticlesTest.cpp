#include <gtest/gtest.h>

#include "engine/particles/Particles.h"
#include "support/EngineFixture.h"

namespace {

using engine::ParticleType;

class ParticlesTest : public testing_support::EngineFixture {
 protected:
  engine::ParticleLibrary particles{engine()};
  static constexpr double kFrame = 1000.0 / 60;

  void SetUp() override {
    ParticleType t;
    t.images = {"images/particles/drop.png"};
    t.imageWidth = 9;
    t.imageHeight = 12;
    t.lifeTime = 500;
    particles.createParticleType("Drop", t);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) particles.advance(kFrame);
  }
};

// Live particles grow as rate x time until the lifetime caps them at rate x life; a window that ends
// stops the flow and the rest die out.
TEST_F(ParticlesTest, CountFollowsRateTimeAndLifetime) {
  struct Case {
    double rate, duration;
    bool loop;
    int frames;
    std::size_t expected;
  } cases[] = {
      {100, 99999, true, 18, 30},  // 0.3 s x 100/s
      {100, 99999, true, 60, 50},  // capped: 100/s x 0.5 s of life
      {100, 400, false, 24, 40},   // the window of 0.4 s is over
      {100, 400, false, 60, 0},    // and its particles have died
      {60, 0.01, true, 30, 30},    // a burst window on a loop: one frame's worth every frame
  };
  for (const Case& c : cases) {
    particles.createEmitter("E", 240, 160, 0, false, c.loop);
    ASSERT_TRUE(particles.attachParticleType("E", "Drop", c.rate, c.duration, 0));
    particles.startEmitter("E");
    frames(c.frames);
    EXPECT_EQ(particles.liveParticles(), c.expected) << c.rate << " " << c.duration << " " << c.frames;
  }
}

TEST_F(ParticlesTest, DelayHoldsTheFlowBack) {
  particles.createEmitter("E", 240, 160, 0);
  particles.attachParticleType("E", "Drop", 100, 99999, 200);
  particles.startEmitter("E");
  frames(12);
  EXPECT_EQ(particles.liveParticles(), 0u);
  frames(6);
  EXPECT_EQ(particles.liveParticles(), 10u);
}

TEST_F(ParticlesTest, ParticlesAreImagesInTheEmitterGroupAndReused) {
  auto& e = *particles.createEmitter("E", 240, 160, 0).get("test");
  particles.attachParticleType("E", "Drop", 60, 99999, 0);
  particles.startEmitter("E");
  frames(120);  // long past the first particles' life: the pool is reused
  EXPECT_EQ(particles.liveParticles(), 30u);
  EXPECT_LE(e.node->numChildren(), 32u);
  const auto* img = dynamic_cast<const engine::Image*>(e.node->child(0).get());
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(img->path, "images/particles/drop.png");
  particles.stopEmitter("E");
  frames(31);
  EXPECT_EQ(particles.liveParticles(), 0u);
  for (const auto& child : e.node->children()) EXPECT_FALSE(child->isVisible);
}

// Shortening the life touches the particles made after the change; those out keep theirs.
TEST_F(ParticlesTest, LifetimeChangeAppliesToNewParticles) {
  particles.createEmitter("E", 240, 160, 0);
  particles.attachParticleType("E", "Drop", 60, 99999, 0);
  particles.startEmitter("E");
  frames(10);  // 10 particles, ages up to 167 ms
  ASSERT_TRUE(particles.setParticleProperty("Drop", "lifeTime", 50));
  particles.stopEmitter("E");
  frames(6);  // 100 ms on: the old ones live on with their 500 ms
  EXPECT_EQ(particles.liveParticles(), 10u);
  EXPECT_FALSE(particles.setParticleProperty("Drop", "lifeTime", "long"));
  EXPECT_FALSE(particles.setParticleProperty("Nope", "lifeTime", 5));
}

TEST_F(ParticlesTest, MovingTheEmitterLeavesLiveParticlesWhereTheyAre) {
  ParticleType still;
  still.lifeTime = 10000;
  particles.createParticleType("Still", still);
  auto& e = *particles.createEmitter("E", 100, 100, 0).get("test");
  particles.attachParticleType("E", "Still", 60, 99999, 0);
  particles.startEmitter("E");
  frames(1);
  ASSERT_EQ(particles.liveParticles(), 1u);
  particles.placeEmitter("E", 300, 200);
  frames(1);
  const auto& first = e.node->child(0);
  EXPECT_NEAR(first->localToContent(0, 0).x, 100, 1e-6);
  EXPECT_NEAR(first->localToContent(0, 0).y, 100, 1e-6);
}

// The vertical reference is the height on the image that sits on the particle's path.
TEST_F(ParticlesTest, TheVerticalReferenceSitsOnThePath) {
  struct Case {
    double yReference, top, bottom;  // of a 12 px high image on a path at y 100
  };
  for (const Case& c : {Case{0.5, 94, 106}, Case{0.75, 91, 103}, Case{0, 100, 112}}) {
    ParticleType still;
    still.imageHeight = 12;
    still.lifeTime = 10000;
    particles.createParticleType("Still", still);
    ASSERT_TRUE(particles.setParticleProperty("Still", "yReference", c.yReference));
    auto& e = *particles.createEmitter("E", 100, 100, 0, false, false).get("test");
    particles.attachParticleType("E", "Still", 60, 10, 0);
    particles.startEmitter("E");
    frames(1);
    ASSERT_EQ(particles.liveParticles(), 1u);
    const auto b = e.node->child(0)->contentBounds();
    EXPECT_NEAR(b.yMin, c.top, 1e-6) << c.yReference;
    EXPECT_NEAR(b.yMax, c.bottom, 1e-6) << c.yReference;
    particles.cleanUp();
  }
}

TEST_F(ParticlesTest, ParticlesMoveInTheEmittersDirectionAndDieOffScreen) {
  ParticleType fast;
  fast.velocityStart = 600;
  fast.followEmitterRotation = true;
  fast.killOutsideScreen = true;
  fast.lifeTime = 100000;
  particles.createParticleType("Fast", fast);
  auto& e = *particles.createEmitter("E", 240, 160, 90, false, false).get("test");  // to the right, once
  particles.attachParticleType("E", "Fast", 60, 20, 0);
  particles.startEmitter("E");
  frames(30);
  ASSERT_EQ(particles.liveParticles(), 1u);
  EXPECT_NEAR(e.node->child(0)->x, 600 * 30 * kFrame / 1000, 1);
  EXPECT_NEAR(e.node->child(0)->y, 0, 1e-6);
  frames(30);
  EXPECT_EQ(particles.liveParticles(), 0u);
}

TEST_F(ParticlesTest, UpdateCountsTheClockFromTheLastUpdate) {
  particles.createEmitter("E", 240, 160, 0);
  particles.attachParticleType("E", "Drop", 100, 99999, 0);
  particles.startEmitter("E");
  particles.update();  // the first update only sets the time base
  engine().advance(100);
  particles.update();
  EXPECT_EQ(particles.liveParticles(), 10u);
  engine().advance(5000);  // a long stall catches up at most kMaxUpdateMs
  particles.resetTimeBase();
  particles.update();
  EXPECT_EQ(particles.liveParticles(), 10u);
}

TEST_F(ParticlesTest, CleanUpRemovesEveryEmitterAndType) {
  auto& e = *particles.createEmitter("E", 240, 160, 0).get("test");
  auto node = e.node;
  particles.attachParticleType("E", "Drop", 100, 99999, 0);
  particles.startEmitter("E");
  frames(10);
  particles.cleanUp();
  EXPECT_TRUE(node->removed());
  EXPECT_FALSE(particles.getEmitter("E"));
  EXPECT_EQ(particles.getParticleType("Drop"), nullptr);
  EXPECT_FALSE(particles.startEmitter("E"));
  EXPECT_EQ(particles.liveParticles(), 0u);
}

// An emitter made again under its name, or cleaned up, leaves the handles to the old one stale: they
// never reach the new emitter, and a use is refused with a log line.
TEST_F(ParticlesTest, AHandleToAReplacedEmitterIsRefusedWithALogLine) {
  std::vector<std::string> lines;
  engine().log().setTap([&](std::string_view l) { lines.emplace_back(l); });
  auto first = particles.createEmitter("E", 240, 160, 0);
  ASSERT_TRUE(first);
  auto second = particles.createEmitter("E", 10, 10, 0);
  EXPECT_FALSE(first);
  EXPECT_EQ(first.get("placing"), nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "ENGINE: particle emitter \"E\" is gone; placing refused");
  ASSERT_TRUE(second);
  EXPECT_EQ(second, particles.getEmitter("E"));
  particles.cleanUp();
  EXPECT_FALSE(second);
}

}  // namespace
