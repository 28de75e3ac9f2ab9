/*
 * Lets the engine's frames step a physics world and checks what reaches the display objects:
 * positions in pixels with y growing downwards, rotation in degrees, collision events and body
 * handles. Each test starts with a running world under downward gravity, gives bodies to objects
 * on the stage, advances the engine and reads the objects back. A body is tied to its object:
 * moving the object moves the body, and removing the object ends it. Handles may outlive their
 * body and then refuse to work.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {

using engine::BodyType;
using engine::CollisionEvent;
using engine::FixtureDef;

class PhysicsTest : public testing_support::EngineFixture {
 protected:
  // engine() is called while the fixture is being constructed, before SetUp() runs.
  engine::Physics physics{engine()};

  // start() comes first because a stopped world refuses bodies. The gravity of 72 is not in
  // pixels: the tests count it as 72 x 30 = 2160 px/s².
  void SetUp() override {
    physics.start();
    physics.setGravity(0, 72);
  }
  // Makes the display object only; each test adds the body itself, with the type and fixture it
  // needs.
  std::shared_ptr<engine::Circle> ball(double x, double y, double r = 5) {
    return stage().newCircle(nullptr, x, y, r);
  }
  static FixtureDef circle(double r) {
    FixtureDef f;
    f.radius = r;
    return f;
  }
  // A static floor 1000 px wide, 20 high, centred at (x, y).
  std::shared_ptr<engine::Rect> floor(double x, double y) {
    // The plain FixtureDef leaves the shape to the rectangle. With y = 300 the top edge is at 290,
    // so a ball of radius 5 comes to rest at 285.
    auto r = stage().newRect(nullptr, x, y, 1000, 20);
    physics.addBody(r, BodyType::Static, FixtureDef{});
    return r;
  }
};

// The world steps in 1/60 s with semi-implicit Euler: after n steps the drop under g is
// g dt^2 n (n + 1) / 2. A unit slip (px vs metres, gravity scaled twice) misses by far more than 1 px.
TEST_F(PhysicsTest, ThrownBodyFollowsTheProjectileArithmetic) {
  struct Case {
    double vx, vy, gravityScale;
  } cases[] = {{150, -300, 1}, {-80, 0, 1}, {0, -500, 0.5}, {117.5, 0, 0}};
  for (const Case& c : cases) {
    // Each case has its own ball from the same start, removed at the end so that it cannot get in
    // the way of the next.
    auto b = ball(100, 200);
    auto body = physics.addBody(b, BodyType::Dynamic, circle(5));
    body.setLinearVelocity(c.vx, c.vy);
    body.setGravityScale(c.gravityScale);
    engine().advance(500);  // 30 frames, one step each
    const int n = 30;
    // First case: x = 100 + 150 x 0.5 = 175. For y, the gravity part is 2160 / 3600 x 30 x 31 / 2
    // = 279, so 200 - 150 + 279 = 329. The continuous formula g t² / 2 would give 270 instead of
    // 279, too far off for the tolerance of 1 px.
    const double dt = 1.0 / 60, g = 72 * 30 * c.gravityScale;
    EXPECT_NEAR(b->x, 100 + c.vx * n * dt, 0.5) << c.vx << "," << c.vy;
    EXPECT_NEAR(b->y, 200 + c.vy * n * dt + g * dt * dt * n * (n + 1) / 2, 1.0) << c.vx << "," << c.vy;
    EXPECT_NEAR(body.linearVelocity().y, c.vy + g * n * dt, 1.0);
    b->removeSelf();
  }
}

TEST_F(PhysicsTest, AngularVelocityTurnsTheObjectInDegrees) {
  auto b = ball(100, 100);
  auto body = physics.addBody(b, BodyType::Dynamic, circle(5));
  // Without gravity the ball stays in place and only turns: 90 degrees per second for one second.
  body.setGravityScale(0);
  body.setAngularVelocity(90);
  engine().advance(1000);
  EXPECT_NEAR(b->rotation, 90, 1);
  EXPECT_NEAR(body.angularVelocity(), 90, 0.01);
}

TEST_F(PhysicsTest, ContactsBeginAndEndNamingBothObjects) {
  auto ground = floor(240, 300);
  auto b = ball(240, 250);
  physics.addBody(b, BodyType::Dynamic, circle(5));
  std::vector<std::string> world, own;
  physics.addCollisionListener([&](const CollisionEvent& e) {
    // Which of the two objects comes first is left open, so both orders count as the right pair.
    const bool pair = (e.object1 == b && e.object2 == ground) || (e.object1 == ground && e.object2 == b);
    // A wrong pair is marked in the text itself, so that one comparison of the lists checks phases
    // and objects together.
    world.push_back(e.phase + (pair ? "" : " wrong pair"));
  });
  // A listener tied to an object sees that object as target and the counterpart as other.
  physics.addCollisionListener(b, [&](const CollisionEvent& e) {
    own.push_back(e.phase + (e.target == b && e.other == ground ? "" : " wrong sides"));
  });
  // The fall of 35 px takes about 0.18 s, so the ball lies on the floor for most of this second.
  // The single "began" shows that a lasting contact is not reported again.
  engine().advance(1000);
  EXPECT_EQ(world, std::vector<std::string>{"began"});
  EXPECT_EQ(own, std::vector<std::string>{"began"});
  EXPECT_NEAR(b->y, 300 - 10 - 5, 1) << "rests on the floor";
  // Negative y is upwards. At 600 px/s the ball would need about 0.56 s to come back, so 200 ms
  // show the end of the contact and no second beginning.
  physics.body(*b).setLinearVelocity(0, -600);
  engine().advance(200);
  EXPECT_EQ(world, (std::vector<std::string>{"began", "ended"}));
  EXPECT_EQ(own, (std::vector<std::string>{"began", "ended"}));
}

// Listeners run after the step, with the world unlocked: they can take a body away, give another
// object a body and remove objects, and the world goes on.
TEST_F(PhysicsTest, BodiesChangeInsideCollisionListeners) {
  floor(240, 300);
  auto b = ball(240, 250);
  auto spawned = ball(100, 100);
  physics.addBody(b, BodyType::Dynamic, circle(5));
  std::vector<std::string> phases;
  physics.addCollisionListener(b, [&](const CollisionEvent& e) {
    phases.push_back(e.phase);
    // The changes belong to the first event only: taking the body away ends the contact, and that
    // calls this listener again with "ended".
    if (e.phase == "began") {
      EXPECT_TRUE(physics.removeBody(*b));
      EXPECT_TRUE(physics.addBody(spawned, BodyType::Dynamic, circle(5)));
    }
  });
  engine().advance(1000);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
  EXPECT_FALSE(physics.body(*b));
  const double yNow = b->y;
  engine().advance(300);
  EXPECT_EQ(b->y, yNow) << "an object without a body stays put";
  EXPECT_GT(spawned->y, 150) << "the body made in the listener falls";
}

TEST_F(PhysicsTest, RemovedObjectLosesItsBody) {
  auto b = ball(100, 100);
  physics.addBody(b, BodyType::Dynamic, circle(5));
  auto other = ball(200, 100);
  physics.addBody(other, BodyType::Dynamic, circle(5));
  // Two ways to go: other also loses the reference held here, while b stays alive outside the
  // tree. Both bodies have to disappear.
  other->removeSelf();
  other.reset();
  b->removeSelf();  // still held here, but out of the tree
  engine().advance(50);
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_FALSE(physics.body(*b));
}

TEST_F(PhysicsTest, MovedObjectCarriesItsBody) {
  auto ground = floor(240, 300);
  // Position is set on the object after it got its body. The floor now spans 1500 to 2500; had the
  // body stayed behind, the ball would stop at 285 and never pass 400.
  ground->x = 2000;  // the floor moves away: the ball falls past where it was
  auto b = ball(240, 250);
  physics.addBody(b, BodyType::Dynamic, circle(5));
  engine().advance(1000);
  EXPECT_GT(b->y, 400);
}

TEST_F(PhysicsTest, FiltersAndSensorsLetBodiesPass) {
  struct Case {
    const char* what;
    std::uint16_t mask;
    bool sensor;
    bool rests;
    int contacts;
  } cases[] = {
      {"collides", 0xFFFF, false, true, 1},
      {"masked out", 0, false, false, 0},
      {"sensor", 0xFFFF, true, false, 2},  // began on entering, ended on leaving
  };
  for (const Case& c : cases) {
    auto ground = floor(240, 300);
    auto b = ball(240, 250);
    FixtureDef f = circle(5);
    // A mask of 0 on the ball alone is enough to let it through; the floor keeps its default
    // filter.
    f.filter.maskBits = c.mask;
    f.isSensor = c.sensor;
    physics.addBody(b, BodyType::Dynamic, f);
    int contacts = 0;
    const auto id = physics.addCollisionListener([&](const CollisionEvent& e) {
      ++contacts;
      EXPECT_EQ(e.sensor, c.sensor);
    });
    engine().advance(1000);
    // A ball that rests is at 285, one that passes is far below 300 after a second.
    EXPECT_EQ(b->y < 300, c.rests) << c.what;
    EXPECT_EQ(contacts, c.contacts) << c.what;
    // The listener refers to the contacts counter of this round, so it has to be gone before the
    // round ends.
    physics.removeCollisionListener(id);
    b->removeSelf();
    ground->removeSelf();
  }
}

TEST_F(PhysicsTest, FixturesThatMakeNoShapeAreLeftOut) {
  auto b = ball(100, 100);
  // The points of line all lie on x = y and enclose no area, and tooMany has nine corners. Neither
  // may keep the good triangle from being added to the same body.
  FixtureDef line, tooMany, good;
  line.shape = {0, 0, 10, 10, 20, 20};
  tooMany.shape = {0, 0, 1, 0, 2, 1, 3, 3, 2, 5, 1, 6, 0, 6, -1, 5, -2, 3};
  good.shape = {-10, -10, 10, -10, 0, 10};
  FixtureDef zero = circle(0);
  auto body = physics.addBody(b, BodyType::Dynamic, {line, tooMany, zero, good});
  ASSERT_TRUE(body);
  EXPECT_GT(body.mass(), 0) << "the good triangle is there";
}

TEST_F(PhysicsTest, PausedAndStoppedWorldsHoldStill) {
  auto b = ball(100, 100);
  physics.addBody(b, BodyType::Dynamic, circle(5));
  // A pause keeps the bodies, and start() lets the ball fall on. stop() below discards them: the
  // count drops to 0 and a new body is refused.
  physics.pause();
  engine().advance(500);
  // Compared exactly, since a world at rest must not write to the object at all.
  EXPECT_EQ(b->y, 100);
  physics.start();
  engine().advance(100);
  EXPECT_GT(b->y, 100);
  physics.stop();
  const double y = b->y;
  engine().advance(500);
  EXPECT_EQ(b->y, y);
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_FALSE(physics.addBody(b, BodyType::Dynamic, circle(5)));
}

TEST_F(PhysicsTest, BodyTypeAndActivityChangesTakeEffect) {
  auto b = ball(100, 100);
  auto body = physics.addBody(b, BodyType::Static, circle(5));
  engine().advance(200);
  EXPECT_EQ(b->y, 100);
  // The same handle stays valid through the change of type, and the ball begins to fall.
  body.setBodyType(BodyType::Dynamic);
  engine().advance(200);
  EXPECT_GT(b->y, 100);
  // An inactive body holds still although it is dynamic and was already falling; its handle still
  // answers.
  body.setActive(false);
  const double y = b->y;
  engine().advance(200);
  EXPECT_EQ(b->y, y);
  EXPECT_FALSE(body.isActive());
}

TEST_F(PhysicsTest, DebugDrawOutlinesEveryFixture) {
  auto layer = stage().newGroup();
  physics.setDebugDraw(layer);
  floor(240, 300);
  physics.addBody(ball(100, 100), BodyType::Dynamic, circle(5));
  engine().advance(20);
  // One outline for the floor and one for the ball, each with a single fixture.
  EXPECT_EQ(layer->numChildren(), 2u);
}

// A body handle kept past its body's end answers false and refuses every use with a log line, whether
// the body was removed, replaced by a new one for its object, or went with its object.
TEST_F(PhysicsTest, AStaleBodyHandleIsRefusedWithALogLine) {
  std::vector<std::string> lines;
  engine().log().setTap([&](std::string_view l) { lines.emplace_back(l); });
  enum class End { Removed, Replaced, ObjectRemoved };
  for (const End end : {End::Removed, End::Replaced, End::ObjectRemoved}) {
    auto b = ball(100, 100);
    b->name = "pebble";
    auto kept = physics.addBody(b, BodyType::Dynamic, circle(5));
    ASSERT_TRUE(kept);
    if (end == End::Removed) physics.removeBody(*b);
    // A second addBody for the same object ends the first body, and kept must not pass over to the
    // new one.
    if (end == End::Replaced) {
      EXPECT_TRUE(physics.addBody(b, BodyType::Dynamic, circle(8)));
    }
    // Here a frame has to run before the handle is tested, so that the world can drop the body of
    // the removed object.
    if (end == End::ObjectRemoved) {
      b->removeSelf();
      engine().advance(engine().frameMs());
    }
    // Forgets what the setup may have logged, so that the lines counted below come from the two
    // uses of kept.
    lines.clear();
    // Testing the handle is not a use and logs nothing; the setter and the getter below give one
    // line each, and the refused getter returns 0.
    EXPECT_FALSE(kept);
    kept.setLinearVelocity(0, -600);
    EXPECT_EQ(kept.linearVelocity().y, 0);
    ASSERT_EQ(lines.size(), 2u) << static_cast<int>(end);
    EXPECT_NE(lines[0].find("the physics body of \"pebble\" is gone; setLinearVelocity refused"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(static_cast<bool>(physics.body(*b)), end == End::Replaced) << "the new body answers";
  }
}

}  // namespace
