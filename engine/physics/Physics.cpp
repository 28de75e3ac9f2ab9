/*
 * Runs a Box2D world over display objects, converting between pixels and degrees on the game's
 * side and metres and radians on Box2D's. Each frame, advance() turns elapsed time into fixed
 * steps; a step drops the bodies of removed objects, pushes positions the game changed into Box2D,
 * simulates, writes the results back and then delivers the contacts. The contact listener just
 * queues records, because Box2D's world is locked while it calls out. A BodyState ties the three
 * sides together: the map owns it, Box2D's user data points at it and Body handles refer to it, so
 * it has to outlive its b2Body's destruction.
 */
#include "engine/physics/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"

namespace engine {

namespace {

// Multiply radians by this to get degrees, divide degrees by it to get radians.
constexpr double kDegPerRad = 180.0 / std::numbers::pi;

// Serves positions, velocities and impulses alike, since all of them scale linearly with length:
// 300 px/s becomes 10 m/s.
b2Vec2 to_metres(double px, double py) {
  return {static_cast<float>(px / Physics::kPixelsPerMetre),
          static_cast<float>(py / Physics::kPixelsPerMetre)};
}

b2BodyType to_box2d(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

// The polygon's vertices in metres when Box2D can build a convex hull of them: 3 to 8 points, none
// closer than Box2D welds, not all in a line. Box2D asserts on anything else.
std::optional<std::vector<b2Vec2>> polygon_vertices(const std::vector<double>& shape) {
  // Sizes here count coordinates, two per vertex, so 3 to 8 vertices means 6 to 16 numbers.
  if (shape.size() % 2 != 0 || shape.size() < 6 || shape.size() > 2 * b2_maxPolygonVertices)
    return std::nullopt;
  std::vector<b2Vec2> points;
  // Box2D's own weld distance, 0.0025 m or about 0.075 px. Points closer than this are merged here
  // first, so the count checked below is the one Box2D will be left with.
  const float weld = 0.5f * b2_linearSlop;
  for (std::size_t i = 0; i < shape.size(); i += 2) {
    if (!std::isfinite(shape[i]) || !std::isfinite(shape[i + 1])) return std::nullopt;
    const b2Vec2 p = to_metres(shape[i], shape[i + 1]);
    const bool welded = std::any_of(points.begin(), points.end(),
                                    [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld * weld; });
    if (!welded) points.push_back(p);
  }
  if (points.size() < 3) return std::nullopt;
  // Finds the largest doubled triangle area over all triples of points; near zero means they lie
  // in a line. (0,0), (30,0), (60,0) px gives 0 and is refused, while (0,0), (30,0), (0,30) gives
  // 1 square metre.
  float largest = 0;
  for (std::size_t i = 0; i < points.size(); ++i)
    for (std::size_t j = i + 1; j < points.size(); ++j)
      for (std::size_t k = j + 1; k < points.size(); ++k)
        largest = std::max(largest, std::abs(b2Cross(points[j] - points[i], points[k] - points[i])));
  if (largest < b2_linearSlop * b2_linearSlop) return std::nullopt;
  // The points stay in the caller's order; b2PolygonShape::Set builds the hull from them, so a
  // dented outline collides as its convex hull.
  return points;
}

}  // namespace

// Records contacts during a step; they are delivered once the world is unlocked.
class Physics::ContactRecorder : public b2ContactListener {
 public:
  explicit ContactRecorder(Physics& physics) : physics_(physics) {}
  void BeginContact(b2Contact* contact) override { record(contact, true); }
  void EndContact(b2Contact* contact) override { record(contact, false); }

 private:
  // Reads the BodyState that addBody stored in the user data, so that state must still exist
  // whenever Box2D can report a contact, including during DestroyBody.
  static WeakObject object_of(b2Fixture* fixture) {
    const auto* body = reinterpret_cast<const detail::BodyState*>(fixture->GetBody()->GetUserData().pointer);
    return body ? body->object : WeakObject{};
  }
  // Keeps weak references to the objects, not fixtures or bodies, because a listener may destroy
  // those before the record's turn comes. Box2D reports per pair of fixtures, so two bodies with
  // several fixtures can produce several records.
  void record(b2Contact* contact, bool began) {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    physics_.contacts_.push_back({began, object_of(a), object_of(b), a->IsSensor() || b->IsSensor()});
  }
  Physics& physics_;
};

// --- Body ----------------------------------------------------------------------------------------

b2Body* Body::body(std::string_view use) const {
  // A stale handle yields null here, which is why the setters below do nothing and the getters
  // fall back to a default.
  const detail::BodyState* state = state_.get(use);
  return state ? state->body : nullptr;
}

// The lock is released on return, so the raw pointer shares no ownership: it is good only while
// something else keeps the object alive.
DisplayObject* Body::object() const {
  const detail::BodyState* state = state_.get("object");
  return state ? state->object.lock().get() : nullptr;
}

void Body::setLinearVelocity(double vx, double vy) {
  if (b2Body* b = body("setLinearVelocity")) b->SetLinearVelocity(to_metres(vx, vy));
}
Point Body::linearVelocity() const {
  const b2Body* b = body("getLinearVelocity");
  if (!b) return {};
  const b2Vec2 v = b->GetLinearVelocity();
  return {v.x * Physics::kPixelsPerMetre, v.y * Physics::kPixelsPerMetre};
}
void Body::setAngularVelocity(double degPerSecond) {
  if (b2Body* b = body("setAngularVelocity"))
    b->SetAngularVelocity(static_cast<float>(degPerSecond / kDegPerRad));
}
double Body::angularVelocity() const {
  const b2Body* b = body("getAngularVelocity");
  return b ? b->GetAngularVelocity() * kDegPerRad : 0;
}
void Body::setLinearDamping(double d) {
  if (b2Body* b = body("setLinearDamping")) b->SetLinearDamping(static_cast<float>(d));
}
double Body::linearDamping() const {
  const b2Body* b = body("linearDamping");
  return b ? b->GetLinearDamping() : 0;
}
void Body::setAngularDamping(double d) {
  if (b2Body* b = body("setAngularDamping")) b->SetAngularDamping(static_cast<float>(d));
}
double Body::angularDamping() const {
  const b2Body* b = body("angularDamping");
  return b ? b->GetAngularDamping() : 0;
}
void Body::setGravityScale(double s) {
  if (b2Body* b = body("setGravityScale")) b->SetGravityScale(static_cast<float>(s));
}
double Body::gravityScale() const {
  const b2Body* b = body("gravityScale");
  return b ? b->GetGravityScale() : 0;
}
// Box2D drops the body's contacts when its type changes, so touching pairs get an "ended" record,
// delivered with the next step's. Turning static also zeroes the velocities.
void Body::setBodyType(BodyType type) {
  if (b2Body* b = body("setBodyType")) b->SetType(to_box2d(type));
}
BodyType Body::bodyType() const {
  const b2Body* b = body("bodyType");
  // A stale handle reads as Static.
  switch (b ? b->GetType() : b2_staticBody) {
    case b2_staticBody:
      return BodyType::Static;
    case b2_kinematicBody:
      return BodyType::Kinematic;
    case b2_dynamicBody:
      break;
  }
  return BodyType::Dynamic;
}
// Disabling a body ends its contacts, which are queued as "ended" like those from a step.
void Body::setActive(bool active) {
  if (b2Body* b = body("setActive")) b->SetEnabled(active);
}
bool Body::isActive() const {
  const b2Body* b = body("isBodyActive");
  return b && b->IsEnabled();
}
void Body::setAwake(bool awake) {
  if (b2Body* b = body("setAwake")) b->SetAwake(awake);
}
bool Body::isAwake() const {
  const b2Body* b = body("isAwake");
  return b && b->IsAwake();
}
void Body::setSleepingAllowed(bool allowed) {
  if (b2Body* b = body("setSleepingAllowed")) b->SetSleepingAllowed(allowed);
}
// Box2D also zeroes the angular velocity when this setting changes.
void Body::setFixedRotation(bool fixed) {
  if (b2Body* b = body("setFixedRotation")) b->SetFixedRotation(fixed);
}
void Body::setSensor(bool sensor) {
  if (b2Body* b = body("setSensor"))
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
}
// An impulse of 600 on a 2 kg body becomes 20 kg m/s, which adds 10 m/s, or 300 px/s. The final
// true wakes a sleeping body, which would otherwise ignore the push.
void Body::applyLinearImpulse(double ix, double iy) {
  // An impulse in kg px/s: divided like a velocity.
  if (b2Body* b = body("applyLinearImpulse")) b->ApplyLinearImpulseToCenter(to_metres(ix, iy), true);
}
// In kg, from density times area in square metres: a dynamic 30 x 30 px box of density 1 weighs 1
// kg.
double Body::mass() const {
  const b2Body* b = body("mass");
  return b ? b->GetMass() : 0;
}

// --- Physics -------------------------------------------------------------------------------------

Physics::Physics(Engine& engine) : engine_(engine) {}

// The world is reset by hand because recorder_ is declared after world_ and would otherwise be
// destroyed first, while the world still points at it.
Physics::~Physics() {
  if (frame_listener_) engine_.events().removeFrameListener(frame_listener_);
  bodies_.clear();
  world_.reset();
}

// After pause() the world, the bodies and the leftover time are still there and only running_
// changes; after stop() the world is rebuilt empty, with the last gravity set.
void Physics::start() {
  if (!world_) {
    world_ =
        std::make_unique<b2World>(b2Vec2(static_cast<float>(gravity_.x), static_cast<float>(gravity_.y)));
    recorder_ = std::make_unique<ContactRecorder>(*this);
    world_->SetContactListener(recorder_.get());
    accumulator_ = 0;
  }
  // An id of 0 means no frame listener is registered, so repeated start() calls don't add a second
  // one.
  if (!frame_listener_)
    frame_listener_ = engine_.events().addFrameListener(alive_, [this](double dt_ms) { advance(dt_ms); });
  running_ = true;
}

// The frame listener stays registered, but advance() returns before adding time, so a pause leaves
// nothing to catch up on.
void Physics::pause() { running_ = false; }

// The collision listeners and the debug layer survive a stop and serve the next start().
void Physics::stop() {
  // Cleared even when the rest is postponed, so that advance() leaves its loop after the current
  // delivery.
  running_ = false;
  if (delivering_) {  // a collision listener stopped the world: finish the delivery first
    stop_requested_ = true;
    return;
  }
  if (frame_listener_) engine_.events().removeFrameListener(frame_listener_);
  frame_listener_ = 0;
  // Order matters: the states go before the b2Bodies they point to, and the world before the
  // recorder it calls. Contacts still queued are dropped, so stopping sends no "ended" events.
  bodies_.clear();
  contacts_.clear();
  world_.reset();
  recorder_.reset();
  if (debug_layer_) {
    while (debug_layer_->numChildren() > 0) debug_layer_->child(0)->removeSelf();
  }
}

// Bodies already asleep stay asleep under the new gravity until something wakes them.
void Physics::setGravity(double gx, double gy) {
  gravity_ = {gx, gy};
  if (world_) world_->SetGravity({static_cast<float>(gx), static_cast<float>(gy)});
}

Body Physics::addBody(const ObjectPtr& obj, BodyType type, const std::vector<FixtureDef>& fixtures) {
  if (!obj || !world_) return {};
  // Contacts of the replaced body are queued as "ended" here.
  removeBody(*obj);
  b2BodyDef def;
  def.type = to_box2d(type);
  def.position = to_metres(obj->x, obj->y);
  def.angle = static_cast<float>(obj->rotation / kDegPerRad);
  b2Body* b2body = world_->CreateBody(&def);
  // The object's current placement is stored as the last known one, so the first step doesn't
  // mistake it for a move by the game.
  auto body =
      std::make_shared<detail::BodyState>(detail::BodyState{b2body, obj, obj->x, obj->y, obj->rotation});
  b2body->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(body.get());

  // The shapes can be locals because CreateFixture copies them. If every fixture is left out, the
  // body still exists, without a shape.
  for (const FixtureDef& f : fixtures) {
    b2PolygonShape polygon;
    b2CircleShape circle;
    b2FixtureDef fd;
    // A radius wins when a shape is given too.
    if (f.radius) {
      // Written as a negated comparison so that NaN is refused along with zero and negative radii.
      if (!(*f.radius > 0) || !std::isfinite(*f.radius)) {
        engine_.log().print("physics: a circle fixture of radius " + std::to_string(*f.radius) +
                            " is left out");
        continue;
      }
      circle.m_radius = static_cast<float>(*f.radius / kPixelsPerMetre);
      fd.shape = &circle;
    } else if (!f.shape.empty()) {
      const auto vertices = polygon_vertices(f.shape);
      if (!vertices) {
        engine_.log().print("physics: a polygon fixture of " + std::to_string(f.shape.size()) +
                            " coordinates makes no convex shape and is left out");
        continue;
      }
      polygon.Set(vertices->data(), static_cast<int32>(vertices->size()));
      fd.shape = &polygon;
    } else {
      // The object's own box, scaled; at least 1 px each way so a thin line still has a shape.
      const Bounds lb = obj->localBounds();
      const double sx = std::abs(obj->xScale), sy = std::abs(obj->yScale);
      // Half sizes in px: bounds of 100 x 40 at scale 0.5 give 25 and 10, and a line of zero
      // height gets 0.5.
      const double hw = std::max(0.5, lb.width() * sx / 2), hh = std::max(0.5, lb.height() * sy / 2);
      // The box is offset from the body's origin because the object's origin need not be its
      // middle: bounds from 0 to 100 at scale 0.5 put the centre 25 px to the right.
      const b2Vec2 centre = to_metres((lb.xMin + lb.xMax) / 2 * sx, (lb.yMin + lb.yMax) / 2 * sy);
      polygon.SetAsBox(static_cast<float>(hw / kPixelsPerMetre), static_cast<float>(hh / kPixelsPerMetre),
                       centre, 0);
      fd.shape = &polygon;
    }
    fd.density = static_cast<float>(f.density);
    fd.friction = static_cast<float>(f.friction);
    fd.restitution = static_cast<float>(f.bounce);
    fd.filter.categoryBits = f.filter.categoryBits;
    fd.filter.maskBits = f.filter.maskBits;
    fd.filter.groupIndex = f.filter.groupIndex;
    fd.isSensor = f.isSensor;
    b2body->CreateFixture(&fd);
  }
  // Made before the next line moves the shared pointer into the map and leaves body empty.
  Body handle(Handle<detail::BodyState>(body, engine_.log(), "the physics body of \"" + obj->name + "\""));
  bodies_[obj] = std::move(body);
  return handle;
}

// The caller takes the state out of bodies_ first but keeps it alive through this call, since the
// recorder reads it for each contact that ends. The world must exist.
void Physics::destroy(detail::BodyState& body) {
  // Box2D reports the contacts the body ends while it goes; they are delivered with the others.
  world_->DestroyBody(body.body);
}

bool Physics::removeBody(const DisplayObject& obj) {
  auto it = bodies_.find(obj.weak_from_this());
  if (it == bodies_.end()) return false;
  // Held locally so that the state outlives the DestroyBody call; handles go stale when it is
  // released on return.
  auto body = std::move(it->second);
  bodies_.erase(it);
  if (world_) destroy(*body);
  return true;
}

Body Physics::body(const DisplayObject& obj) {
  auto it = bodies_.find(obj.weak_from_this());
  if (it == bodies_.end()) return {};
  return Body(
      Handle<detail::BodyState>(it->second, engine_.log(), "the physics body of \"" + obj.name + "\""));
}

// Both kinds of listener draw ids from one counter, so removeCollisionListener needs just the id.
ListenerId Physics::addCollisionListener(const ObjectPtr& obj, CollisionListener fn) {
  listeners_.add(next_listener_id_, obj, {true, obj, std::move(fn)});
  return next_listener_id_++;
}

ListenerId Physics::addCollisionListener(CollisionListener fn) {
  listeners_.add(next_listener_id_, {false, {}, std::move(fn)});
  return next_listener_id_++;
}

void Physics::removeCollisionListener(ListenerId id) { listeners_.remove(id); }

// Lines left in the old layer are removed first, as nothing would clear them after the switch.
void Physics::setDebugDraw(std::shared_ptr<Group> layer) {
  if (debug_layer_)
    while (debug_layer_->numChildren() > 0) debug_layer_->child(0)->removeSelf();
  debug_layer_ = std::move(layer);
}

// Whole steps are taken from the accumulated time and the rest waits. With 16 ms frames the first
// takes no step; the second reaches 32 ms, takes one and keeps about 15.3 ms.
void Physics::advance(double dt_ms) {
  if (!world_ || !running_) return;
  accumulator_ += std::max(0.0, dt_ms) / 1000.0;
  int steps = 0;
  // The small tolerance lets a frame of 1/60 s take its step despite rounding.
  while (accumulator_ + 1e-9 >= kStepSeconds && steps < kMaxStepsPerFrame) {
    accumulator_ -= kStepSeconds;
    ++steps;
    step();
    // Checked before touching the world again, as the delivery in step() may have destroyed it.
    if (!world_ || !running_) return;  // a listener stopped or paused the world
  }
  // At the step limit, at most one step's time is carried over. A 500 ms frame runs 8 steps (133
  // ms), and the remaining 367 ms is cut to 16.7.
  if (steps == kMaxStepsPerFrame) accumulator_ = std::min(accumulator_, kStepSeconds);
  if (debug_layer_) draw_debug();
}

// Pruning comes first because sync_from_objects uses each object unchecked. Delivery comes last,
// so listeners see the new positions and find the world unlocked; it may end in stop(), so world_
// can be null on return.
void Physics::step() {
  prune_removed_objects();
  sync_from_objects();
  world_->Step(static_cast<float>(kStepSeconds), kVelocityIterations, kPositionIterations);
  sync_to_objects();
  deliver();
}

void Physics::prune_removed_objects() {
  for (auto it = bodies_.begin(); it != bodies_.end();) {
    const ObjectPtr obj = it->second->object.lock();
    // An object taken off the tree loses its body even if the game still holds a reference to it.
    if (obj && !obj->removed()) {
      ++it;
      continue;
    }
    const auto body = std::move(it->second);
    it = bodies_.erase(it);
    destroy(*body);
  }
}

// Every body's object is alive here: the removed ones have just lost their bodies.
void Physics::sync_from_objects() {
  for (auto& [key, body] : bodies_) {
    const ObjectPtr obj = body->object.lock();
    // Exact comparison works because sync_to_objects writes the same value to both sides, so a
    // difference means the game moved the object.
    if (obj->x == body->placed_x && obj->y == body->placed_y && obj->rotation == body->placed_rotation)
      continue;
    body->body->SetTransform(to_metres(obj->x, obj->y), static_cast<float>(obj->rotation / kDegPerRad));
    // SetTransform doesn't wake a body, and a sleeping one moved into mid-air would hang there.
    body->body->SetAwake(true);
    // Needed above all for static bodies, which sync_to_objects skips: without it they would be
    // placed anew at every step.
    body->placed_x = obj->x;
    body->placed_y = obj->y;
    body->placed_rotation = obj->rotation;
  }
}

void Physics::sync_to_objects() {
  for (auto& [key, body] : bodies_) {
    // A step doesn't move static bodies, so their objects keep the exact numbers the game gave
    // them, not ones rounded through Box2D's floats.
    if (body->body->GetType() == b2_staticBody) continue;
    const ObjectPtr obj = body->object.lock();
    if (!obj) continue;
    const b2Vec2 p = body->body->GetPosition();
    obj->x = body->placed_x = p.x * kPixelsPerMetre;
    obj->y = body->placed_y = p.y * kPixelsPerMetre;
    // The angle isn't wrapped: a body that has turned twice gives 720, not 0.
    obj->rotation = body->placed_rotation = body->body->GetAngle() * kDegPerRad;
  }
}

void Physics::deliver() {
  // While this is set, stop() just leaves a request, so the world and the queue survive until the
  // loop is done.
  delivering_ = true;
  // Listeners may remove bodies, which records more ended contacts: the loop takes them too.
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    // Copied, because a listener that removes a body can grow the vector and move its elements.
    const ContactRecord record = contacts_[i];
    dispatch(record);
  }
  contacts_.clear();
  // Must be cleared before the stop() below, which would otherwise postpone itself again.
  delivering_ = false;
  if (stop_requested_) {
    stop_requested_ = false;
    stop();
  }
}

void Physics::dispatch(const ContactRecord& record) {
  // These strong references keep both objects alive through all the listeners. If either is
  // already gone the contact is dropped, "ended" ones included.
  const ObjectPtr a = record.a.lock(), b = record.b.lock();
  if (!a || !b) return;
  CollisionEvent event;
  event.phase = record.began ? "began" : "ended";
  event.object1 = a;
  event.object2 = b;
  event.sensor = record.sensor;
  // One event is shared by all listeners; target and other are set anew for each, so an object's
  // own listener sees itself as target whichever side of the contact it was on.
  listeners_.dispatch([&](const Listener& l) {
    if (!l.has_object) {
      event.target = a;
      event.other = b;
    } else {
      // When the listener's object is gone this is null, which matches neither side, so the
      // listener is skipped.
      const ObjectPtr owner = l.object.lock();
      if (owner == a) {
        event.target = a;
        event.other = b;
      } else if (owner == b) {
        event.target = b;
        event.other = a;
      } else {
        return false;
      }
    }
    engine_.errors().guard("collision listener", [&] { l.fn(event); });
    return false;
  });
}

// Rebuilds the lines from scratch on each call, in the same pixel coordinates the bodies' objects
// use.
void Physics::draw_debug() {
  while (debug_layer_->numChildren() > 0) debug_layer_->child(0)->removeSelf();
  for (const auto& [key, body] : bodies_) {
    const b2Transform& xf = body->body->GetTransform();
    for (const b2Fixture* f = body->body->GetFixtureList(); f; f = f->GetNext()) {
      std::vector<Point> points;
      if (f->GetType() == b2Shape::e_circle) {
        const auto* c = static_cast<const b2CircleShape*>(f->GetShape());
        const b2Vec2 centre = b2Mul(xf, c->m_p);
        // 17 points for 16 segments: the last repeats the first to close the circle.
        for (int i = 0; i <= 16; ++i) {
          const double a = i * 2 * std::numbers::pi / 16;
          points.push_back({(centre.x + c->m_radius * std::cos(a)) * kPixelsPerMetre,
                            (centre.y + c->m_radius * std::sin(a)) * kPixelsPerMetre});
        }
      } else if (f->GetType() == b2Shape::e_polygon) {
        const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
        // Runs one past the last vertex, and the modulo brings it back to the first, closing the
        // outline.
        for (int i = 0; i <= poly->m_count; ++i) {
          const b2Vec2 v = b2Mul(xf, poly->m_vertices[i % poly->m_count]);
          points.push_back({v.x * kPixelsPerMetre, v.y * kPixelsPerMetre});
        }
      }
      auto line = engine_.stage().newLine(debug_layer_.get(), std::move(points));
      // Sensors are blue, awake bodies red and sleeping ones orange.
      if (f->IsSensor())
        line->setStrokeColor(0.2f, 0.6f, 1);
      else
        line->setStrokeColor(1, body->body->IsAwake() ? 0.3f : 0.7f, 0.3f);
    }
  }
}

}  // namespace engine
