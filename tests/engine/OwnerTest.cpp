#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/Owner.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"
#include "engine/physics/Physics.h"
#include "support/EngineFixture.h"

namespace {

using engine::ObjectPtr;
using engine::Owner;

int eased = 0;  // calls of the display tween's easing, a plain function

// One kind of timed thing: bind() ties a callback to an owner (a display tween's owner is its object),
// poke() gives every kind a reason to call it.
struct Kind {
  const char* name;
  bool own_properties;  // a tween of the object itself: display objects only
  std::function<void(engine::Engine&, const ObjectPtr&, Owner, std::function<void()>)> bind;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"timer", false,
       [](engine::Engine& e, const ObjectPtr&, Owner owner, std::function<void()> fn) {
         e.timers().performWithDelay(std::move(owner), 20, std::move(fn), 0);
       }},
      {"display tween", true,
       [](engine::Engine& e, const ObjectPtr& object, Owner, std::function<void()> fn) {
         engine::TweenOptions opts;
         opts.iterations = 0;
         opts.easing = [](double p) {
           ++eased;
           return p;
         };
         opts.onStart = std::move(fn);
         e.tweens().to(object, {.x = 100}, std::move(opts));
       }},
      {"value tween", false,
       [](engine::Engine& e, const ObjectPtr&, Owner owner, std::function<void()> fn) {
         engine::TweenOptions opts;
         opts.iterations = 0;
         e.tweens().value(
             std::move(owner), 0, 1, [fn = std::move(fn)](double) { fn(); }, std::move(opts));
       }},
      {"named event listener", false,
       [](engine::Engine& e, const ObjectPtr&, Owner owner, std::function<void()> fn) {
         e.events().addEventListener("poke", std::move(owner),
                                     [fn = std::move(fn)](const nlohmann::json&) { fn(); });
       }},
      {"frame listener", false,
       [](engine::Engine& e, const ObjectPtr&, Owner owner, std::function<void()> fn) {
         e.events().addFrameListener(std::move(owner), [fn = std::move(fn)](double) { fn(); });
       }},
      {"key listener", false,
       [](engine::Engine& e, const ObjectPtr&, Owner owner, std::function<void()> fn) {
         e.events().addKeyListener(std::move(owner), [fn = std::move(fn)](const engine::KeyEvent&) {
           fn();
           return false;
         });
       }},
      {"runtime touch listener", false,
       [](engine::Engine& e, const ObjectPtr&, Owner owner, std::function<void()> fn) {
         e.input().addRuntimeTouchListener(std::move(owner),
                                           [fn = std::move(fn)](const engine::TouchEvent& t) {
                                             if (t.phase == engine::TouchPhase::Began) fn();
                                             return false;
                                           });
       }},
  };
  return all;
}

enum class End { Removed, RemovedWithItsGroup, RemovedAndPutBack, RemovedByItsCallback, Destroyed, Moved };
const char* to_string(End end) {
  switch (end) {
    case End::Removed:
      return "removed";
    case End::RemovedWithItsGroup:
      return "removed with its group";
    case End::RemovedAndPutBack:
      return "removed and put back";
    case End::RemovedByItsCallback:
      return "removed by its own callback";
    case End::Destroyed:
      return "destroyed";
    case End::Moved:
      return "moved to another group";
  }
  return "";
}

class OwnerRule : public testing_support::EngineFixture {
 protected:
  // One frame and a bit: every kind gets a call.
  int poke(const int& calls) {
    const int before = calls + eased;
    engine().events().dispatchEvent("poke");
    engine().events().dispatchKey({"q", engine::KeyPhase::Down});
    tap(3, 3);
    wait(50);
    return calls + eased - before;
  }
};

// What is bound to a display object ends when the object is removed (with itself or a group it lies in,
// for good even when it comes back) or destroyed, whichever comes first, and at once when its own
// callback removes it; a move to another group keeps it.
TEST_F(OwnerRule, WhatIsBoundToADisplayObjectEndsWithItsRemovalOrDestruction) {
  for (const Kind& kind : kinds()) {
    for (const End end : {End::Removed, End::RemovedWithItsGroup, End::RemovedAndPutBack,
                          End::RemovedByItsCallback, End::Destroyed, End::Moved}) {
      SCOPED_TRACE(std::string(kind.name) + ", " + to_string(end));
      auto group = stage().newGroup();
      auto other = stage().newGroup();
      // A destroyed object was never in the tree: one in it is removed before it can go.
      ObjectPtr object =
          end == End::Destroyed ? std::make_shared<engine::Group>() : stage().newGroup(group.get());
      int calls = 0;
      std::function<void()> fn = [&] { ++calls; };
      if (end == End::RemovedByItsCallback) {
        fn = [&calls, raw = object.get()] {
          ++calls;
          raw->removeSelf();
        };
        if (!kind.own_properties) kind.bind(engine(), object, object, fn);  // a second one, never called
      }
      kind.bind(engine(), object, object, fn);
      if (end == End::RemovedByItsCallback) {
        poke(calls);
        EXPECT_EQ(calls, 1) << "removed by the first call, the rest end at once";
        EXPECT_EQ(poke(calls), 0);
        continue;
      }
      ASSERT_GT(poke(calls), 0) << "bound and live";
      switch (end) {
        case End::Removed:
          object->removeSelf();
          break;
        case End::RemovedWithItsGroup:
          group->removeSelf();
          break;
        case End::RemovedAndPutBack:
          object->removeSelf();
          other->insert(object);
          break;
        case End::Destroyed:
          object.reset();
          break;
        case End::Moved:
          other->insert(object);
          break;
        case End::RemovedByItsCallback:
          break;
      }
      if (end == End::Moved) {
        EXPECT_GT(poke(calls), 0);
        object->removeSelf();
      } else {
        EXPECT_EQ(poke(calls), 0);
      }
      group->removeSelf();
      other->removeSelf();
    }
  }
  EXPECT_EQ(engine().timers().activeCount(), 0u);
  EXPECT_EQ(engine().tweens().activeCount(), 0u);
  EXPECT_EQ(engine().events().listenerCount("poke"), 0u);
}

// Bound to anything else (a service, a model), it lasts as long as that lives, wherever it is used.
TEST_F(OwnerRule, WhatIsBoundToAnyOtherOwnerEndsWhenItsLastReferenceGoes) {
  for (const Kind& kind : kinds()) {
    if (kind.own_properties) continue;
    SCOPED_TRACE(kind.name);
    auto owner = std::make_shared<std::string>("a service");
    int calls = 0;
    kind.bind(engine(), nullptr, owner, [&] { ++calls; });
    auto second = owner;
    owner.reset();
    EXPECT_GT(poke(calls), 0) << "one reference left";
    kind.bind(engine(), nullptr, std::weak_ptr<std::string>(second), [&] { ++calls; });
    second.reset();
    EXPECT_EQ(poke(calls), 0);
  }
  EXPECT_EQ(engine().timers().activeCount(), 0u);
  EXPECT_EQ(engine().tweens().activeCount(), 0u);
}

// A callback may use its owner by a plain pointer even when it lets go of the last reference to it.
TEST_F(OwnerRule, AnOwnerLivesUntilItsCallbackReturns) {
  for (const Kind& kind : kinds()) {
    if (kind.own_properties) continue;
    SCOPED_TRACE(kind.name);
    auto owner = std::make_shared<std::string>("a service");
    int calls = 0;
    kind.bind(engine(), nullptr, owner, [&calls, &owner, raw = owner.get()] {
      owner.reset();
      EXPECT_EQ(*raw, "a service");
      ++calls;
    });
    EXPECT_EQ(poke(calls), 1);
  }
}

TEST_F(OwnerRule, AnObjectsOwnListenersStopWhenOneRemovesIt) {
  auto button = stage().newRect(nullptr, 50, 50, 40, 40);
  std::vector<std::string> heard;
  button->addTapListener([&](const engine::TapEvent&) {
    heard.push_back("first");
    button->removeSelf();
    return false;
  });
  button->addTapListener([&](const engine::TapEvent&) {
    heard.push_back("second");
    return false;
  });
  tap(50, 50);
  EXPECT_EQ(heard, std::vector<std::string>{"first"});
}

TEST_F(OwnerRule, AnObjectsCollisionListenerEndsWithItsRemovalForGood) {
  engine::Physics physics{engine()};
  physics.start();
  auto ground = stage().newRect(nullptr, 240, 300, 1000, 20);
  physics.addBody(ground, engine::BodyType::Static, engine::FixtureDef{});
  auto ball = stage().newCircle(nullptr, 240, 250, 5);
  engine::FixtureDef round;
  round.radius = 5;
  int contacts = 0;
  physics.addCollisionListener(ball, [&](const engine::CollisionEvent&) { ++contacts; });
  physics.addBody(ball, engine::BodyType::Dynamic, round);
  engine().advance(1000);
  EXPECT_EQ(contacts, 1);
  ball->removeSelf();
  stage().root().insert(ball);
  ball->y = 250;
  physics.addBody(ball, engine::BodyType::Dynamic, round);
  engine().advance(1000);
  EXPECT_EQ(contacts, 1) << "the new body's contact is not heard by the old listener";
}

}  // namespace
