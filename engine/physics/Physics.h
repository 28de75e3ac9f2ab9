#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Display.h"
#include "engine/Handle.h"

class b2World;
class b2Body;

namespace engine {

class Engine;
class Physics;

enum class BodyType { Static, Dynamic, Kinematic };

struct CollisionFilter {
  std::uint16_t categoryBits = 1;
  std::uint16_t maskBits = 0xFFFF;
  std::int16_t groupIndex = 0;
};

// One fixture of a body. Coordinates are px around the display object's origin (its x, y), y down.
// With neither a shape nor a radius the fixture is a box of the object's scaled size.
struct FixtureDef {
  double density = 1;
  double friction = 0.3;
  double bounce = 0;  // restitution
  CollisionFilter filter;
  std::vector<double> shape;     // one convex polygon x1, y1, x2, y2, ... of 3 to 8 vertices
  std::optional<double> radius;  // a circle instead of a polygon
  bool isSensor = false;
};

// A contact between two bodies' objects. phase is "began" or "ended". For an object's own listener
// target is that object and other the one it touched; for the world's listener target is object1.
struct CollisionEvent {
  std::string phase;
  ObjectPtr object1, object2;
  ObjectPtr target, other;
  bool sensor = false;  // one of the two fixtures is a sensor
};
using CollisionListener = std::function<void(const CollisionEvent&)>;

namespace detail {
// What the world keeps of one body: Box2D's body, its object, and where the body last put the object (a
// different position means the game moved the object, and the body follows it before the next step).
struct BodyState {
  b2Body* body = nullptr;
  WeakObject object;
  double placed_x = 0, placed_y = 0, placed_rotation = 0;
};
}  // namespace detail

// A handle to the body of one display object. Velocities are px/s and deg/s. The handle goes stale once
// its body is removed (removeBody, a new addBody for the object, the object's removal, Physics::stop or
// the end of the Physics): it then answers false, and every use is refused with a log line (getters
// answer 0).
class Body {
 public:
  Body() = default;
  bool valid() const { return state_.valid(); }
  explicit operator bool() const { return valid(); }
  bool operator==(const Body& other) const { return state_ == other.state_; }

  void setLinearVelocity(double vx, double vy);
  Point linearVelocity() const;
  void setAngularVelocity(double degPerSecond);
  double angularVelocity() const;
  void setLinearDamping(double d);
  double linearDamping() const;
  void setAngularDamping(double d);
  double angularDamping() const;
  void setGravityScale(double s);
  double gravityScale() const;
  void setBodyType(BodyType type);
  BodyType bodyType() const;
  // An inactive body takes no part in the simulation (isBodyActive).
  void setActive(bool active);
  bool isActive() const;
  void setAwake(bool awake);
  bool isAwake() const;
  void setSleepingAllowed(bool allowed);
  void setFixedRotation(bool fixed);
  void setSensor(bool sensor);  // every fixture of the body
  void applyLinearImpulse(double ix, double iy);
  double mass() const;

  // Null once the body or its object is gone.
  DisplayObject* object() const;

 private:
  friend class Physics;
  explicit Body(Handle<detail::BodyState> state) : state_(std::move(state)) {}
  b2Body* body(std::string_view use) const;
  Handle<detail::BodyState> state_;
};

// A physics world at 30 px per metre over the objects of one coordinate space: bodies take their
// objects' x, y and rotation as given in the objects' parents, so every object with a body should sit
// in the same group (or groups placed alike). A scene that wants physics makes one
// (`engine::Physics physics(engine)`), calls start() and lets it go (or stop()s it) when it ends; it
// steps once a frame on the frame's time in fixed 1/60 s sub-steps.
//
// Contacts found during a step are delivered after it, so listeners may create and remove bodies and
// objects freely; an object removed from the tree loses its body before the next step. A listener that
// wants the world gone calls stop() (finished once the delivery is over), never destroys the Physics.
class Physics {
 public:
  static constexpr double kPixelsPerMetre = 30;
  static constexpr double kStepSeconds = 1.0 / 60;
  static constexpr int kMaxStepsPerFrame = 8;  // a long frame does not make the next ones slower
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;

  explicit Physics(Engine& engine);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  // start() makes the world (or resumes a paused one); pause() keeps everything still; stop() destroys
  // the world and every body. Bodies can be added only while the world exists.
  void start();
  void pause();
  void stop();
  bool running() const { return running_; }
  bool started() const { return world_ != nullptr; }

  // In the physics engine's units, m/s^2 (at 30 px per metre (0, 9.8) is 294 px/s^2 down). Default
  // (0, 9.8).
  void setGravity(double gx, double gy);
  Point gravity() const { return gravity_; }

  // Gives obj a body (replacing any it has) at its current x, y and rotation. Fixtures that cannot
  // make a shape (fewer than 3 or more than 8 vertices, all in a line, a radius of 0) are left out
  // with a log line. An empty handle when the world is not started or obj is null.
  Body addBody(const ObjectPtr& obj, BodyType type, const std::vector<FixtureDef>& fixtures);
  Body addBody(const ObjectPtr& obj, BodyType type, const FixtureDef& fixture) {
    return addBody(obj, type, std::vector<FixtureDef>{fixture});
  }
  // true when obj had a body.
  bool removeBody(const DisplayObject& obj);
  // The object's body; an empty handle when it has none.
  Body body(const DisplayObject& obj);
  std::size_t bodyCount() const { return bodies_.size(); }

  // The object's own collision listener lives with the object, across its bodies.
  ListenerId addCollisionListener(const ObjectPtr& obj, CollisionListener fn);
  // The world's listener hears every contact.
  ListenerId addCollisionListener(CollisionListener fn);
  void removeCollisionListener(ListenerId id);

  // Draws every fixture's outline as lines into layer after each frame's step (debug aid); nullptr
  // switches it off. Put the layer into the group the bodies' objects live in.
  void setDebugDraw(std::shared_ptr<Group> layer);

  // One frame of dt_ms: fixed sub-steps, contacts delivered after each. Called by the frame listener;
  // public so tests and tools can step a world directly.
  void advance(double dt_ms);

 private:
  struct ContactRecord {
    bool began;
    WeakObject a, b;
    bool sensor;
  };
  class ContactRecorder;
  friend class ContactRecorder;

  void step();
  void sync_from_objects();
  void sync_to_objects();
  void prune_removed_objects();
  void deliver();
  void dispatch(const ContactRecord& record);
  void destroy(detail::BodyState& body);
  void draw_debug();

  Engine& engine_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactRecorder> recorder_;
  // By object identity (not address, which a new object may take over once the old one is freed).
  std::map<std::weak_ptr<const DisplayObject>, std::shared_ptr<detail::BodyState>, std::owner_less<>> bodies_;
  // The world's listeners and the objects' own (which end with their objects), in the order added.
  struct Listener {
    bool has_object;
    WeakObject object;
    CollisionListener fn;
  };
  ListenerList<Listener> listeners_;
  ListenerId next_listener_id_ = 1;
  std::vector<ContactRecord> contacts_;
  Point gravity_{0, 9.8};
  bool running_ = false;
  bool delivering_ = false;
  bool stop_requested_ = false;
  double accumulator_ = 0;
  ListenerId frame_listener_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // owner of the frame listener
  std::shared_ptr<Group> debug_layer_;
};

}  // namespace engine
