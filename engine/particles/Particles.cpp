/*
 * Simulates particle emitters and shows each particle as an image in its emitter's stage group. An
 * emitter refers to its particle types by name through attachments, so a type has to exist before
 * it is attached. Each update() turns clock time into a step for advance(), which works out how
 * many particles are due, has emit() set them up and then has move() age, shift and fade them.
 * Particles are pooled per emitter: the first live_ entries of particles_ are in use, and the rest
 * wait with hidden images to be used again.
 */
#include "engine/particles/Particles.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/Files.h"

namespace engine {

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180;

// Travel direction in degrees (0 up, 90 right) to a unit vector in y-down coordinates.
Point heading(double degrees) { return {std::sin(degrees * kRadPerDeg), -std::cos(degrees * kRadPerDeg)}; }

// An unknown name gives nothing instead of a default, so that set_particle_property() can report
// it.
std::optional<BlendMode> blend_from_name(const std::string& name) {
  if (name == "normal") return BlendMode::Normal;
  if (name == "add") return BlendMode::Add;
  if (name == "screen") return BlendMode::Screen;
  if (name == "multiply") return BlendMode::Multiply;
  return std::nullopt;
}

}  // namespace

// Looks the name up in tables of member pointers, then tries the properties that need their own
// conversion. An unknown name or a value of the wrong kind gives false and leaves the type as it
// was.
bool set_particle_property(ParticleType& t, const std::string& property, const nlohmann::json& value) {
  struct Number {
    const char* name;
    double ParticleType::*field;
  };
  static constexpr Number numbers[] = {
      {"imageWidth", &ParticleType::imageWidth},
      {"imageHeight", &ParticleType::imageHeight},
      {"yReference", &ParticleType::yReference},
      {"velocityStart", &ParticleType::velocityStart},
      {"velocityVariation", &ParticleType::velocityVariation},
      {"velocityChange", &ParticleType::velocityChange},
      {"directionVariation", &ParticleType::directionVariation},
      {"weight", &ParticleType::weight},
      {"alphaStart", &ParticleType::alphaStart},
      {"alphaVariation", &ParticleType::alphaVariation},
      {"fadeInSpeed", &ParticleType::fadeInSpeed},
      {"fadeOutSpeed", &ParticleType::fadeOutSpeed},
      {"fadeOutDelay", &ParticleType::fadeOutDelay},
      {"scaleStart", &ParticleType::scaleStart},
      {"scaleVariation", &ParticleType::scaleVariation},
      {"scaleInSpeed", &ParticleType::scaleInSpeed},
      {"rotationStart", &ParticleType::rotationStart},
      {"rotationVariation", &ParticleType::rotationVariation},
      {"rotationChange", &ParticleType::rotationChange},
      {"emissionRadius", &ParticleType::emissionRadius},
      {"lifeTime", &ParticleType::lifeTime},
  };
  for (const Number& n : numbers) {
    if (property != n.name) continue;
    // The name is settled at this point, so a wrong kind of value ends the search at once.
    if (!value.is_number()) return false;
    t.*n.field = value.get<double>();
    return true;
  }
  struct Flag {
    const char* name;
    bool ParticleType::*field;
  };
  static constexpr Flag flags[] = {{"followEmitterRotation", &ParticleType::followEmitterRotation},
                                   {"faceMotion", &ParticleType::faceMotion},
                                   {"killOutsideScreen", &ParticleType::killOutsideScreen}};
  for (const Flag& f : flags) {
    if (property != f.name) continue;
    if (!value.is_boolean()) return false;
    t.*f.field = value.get<bool>();
    return true;
  }
  // Only whole JSON numbers pass: 2 is taken, 2.0 is not.
  if (property == "emissionShape" && value.is_number_integer()) {
    t.emissionShape = value.get<int>();
    return true;
  }
  if (property == "blendMode" && value.is_string()) {
    const auto mode = blend_from_name(value.get<std::string>());
    if (mode) t.blendMode = *mode;
    return mode.has_value();
  }
  // Three numbers give an opaque colour and a fourth sets alpha; further ones are ignored.
  if (property == "colorStart" && value.is_array() && value.size() >= 3 &&
      std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_number(); })) {
    t.colorStart = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                    value.size() > 3 ? value[3].get<float>() : 1.0f};
    return true;
  }
  if (property == "images" && value.is_array() &&
      std::all_of(value.begin(), value.end(), [](const auto& v) { return v.is_string(); })) {
    t.images = value.get<std::vector<std::string>>();
    return true;
  }
  return false;
}

ParticleLibrary::ParticleLibrary(Engine& engine) : engine_(engine) {}

// An empty or reversed range gives lo without drawing a random number, as does a NaN bound. The
// standard distribution requires ordered bounds, and a variation of 0 comes here as such an empty
// range.
double ParticleLibrary::uniform(double lo, double hi) {
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<double>(lo, hi)(engine_.random());
}

EmitterHandle ParticleLibrary::createEmitter(const std::string& name, double x, double y, double direction,
                                             bool visible, bool loop) {
  // A name stands for one emitter: an earlier one is taken off the stage, and its particle images
  // go with its node.
  if (auto old = emitters_.find(name); old != emitters_.end()) {
    old->second->node->removeSelf();
    emitters_.erase(old);
  }
  auto made = std::make_shared<Emitter>();
  emitters_[name] = made;
  Emitter& e = *made;
  e.name_ = name;
  e.node = engine_.stage().newGroup();
  e.node->name = name;
  e.node->x = x;
  e.node->y = y;
  e.direction = direction;
  e.loop = loop;
  if (visible) {  // the marker: a small ring where the emitter stands
    auto marker = engine_.stage().newCircle(e.node.get(), 0, 0, 4);
    marker->setFillColor(1, 0, 0, 0.5f);
  }
  return getEmitter(name);
}

// Creates an emitter from a JSON description, with one particle type and attachment for each
// object in "types", and starts it. A file that cannot be read or parsed is logged and gives an
// empty handle.
EmitterHandle ParticleLibrary::newEmitter(const std::string& path, double x, double y) {
  auto& log = engine_.log();
  const auto text = Files::read(engine_.files().resourcePath(path));
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object() test below
  // just as a missing file does.
  const auto description = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  const auto* types = description.is_object() ? &description["types"] : nullptr;
  if (!types || !types->is_array() || types->empty()) {
    log.print("PARTICLES: no emitter described in " + path);
    return {};
  }
  const auto number = [](const nlohmann::json& j, const char* key, double fallback) {
    const auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
  };
  // The counter keeps emitters from the same description apart: "fire.json" may give "fire.json#1"
  // and later "fire.json#2".
  const std::string name = path + "#" + std::to_string(++described_);
  const auto loop = description.find("loop");
  // The emitter loops unless "loop" is present and is the boolean false.
  createEmitter(name, x, y, number(description, "direction", 0), false,
                loop == description.end() || !loop->is_boolean() || loop->get<bool>());
  for (std::size_t i = 0; i < types->size(); ++i) {
    const auto& t = (*types)[i];
    if (!t.is_object()) continue;
    // Prefixed with the emitter's name so that types of two emitters do not overwrite each other.
    // An unnamed type takes its position counted from 1, as in "fire.json#1/2".
    const std::string type =
        name + "/" +
        (t.contains("name") && t["name"].is_string() ? t["name"].get<std::string>() : std::to_string(i + 1));
    ParticleType made;
    if (const auto props = t.find("properties"); props != t.end() && props->is_object())
      for (const auto& [property, value] : props->items())
        if (!engine::set_particle_property(made, property, value))
          log.print("PARTICLES: " + path + ": unknown or bad property \"" + property + "\"");
    createParticleType(type, std::move(made));
    attachParticleType(name, type, number(t, "rate", 10), number(t, "duration", 1000), number(t, "delay", 0));
  }
  startEmitter(name);
  return getEmitter(name);
}

Emitter* ParticleLibrary::find(const std::string& name) {
  auto it = emitters_.find(name);
  return it == emitters_.end() ? nullptr : it->second.get();
}

EmitterHandle ParticleLibrary::getEmitter(const std::string& name) {
  auto it = emitters_.find(name);
  if (it == emitters_.end()) return {};
  return {it->second, engine_.log(), "particle emitter \"" + name + "\""};
}

void ParticleLibrary::createParticleType(const std::string& name, ParticleType type) {
  types_[name] = std::move(type);  // in place: live particles of an older type keep a valid type
}

ParticleType* ParticleLibrary::getParticleType(const std::string& name) {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

bool ParticleLibrary::setParticleProperty(const std::string& typeName, const std::string& property,
                                          const nlohmann::json& value) {
  ParticleType* t = getParticleType(typeName);
  if (!t) return false;
  const bool ok = engine::set_particle_property(*t, property, value);
  if (!ok) engine_.log().print("particles: " + typeName + " has no property " + property + " of that kind");
  return ok;
}

// Negative rates and times become 0. The two lists grow together because advance() pairs them by
// index. Attaching the same type twice gives two independent streams.
bool ParticleLibrary::attachParticleType(const std::string& emitterName, const std::string& typeName,
                                         double rate, double duration, double delay) {
  Emitter* e = find(emitterName);
  if (!e || !getParticleType(typeName)) return false;
  e->attachments_.push_back({typeName, std::max(0.0, rate), std::max(0.0, duration), std::max(0.0, delay)});
  e->running_state_.emplace_back();
  return true;
}

// Reads the list as pairs of distance and heading in degrees, measured from the emitter: {10, 90}
// is the point 10 to the right. A last value without a partner is left out. The new points replace
// the old shape, and an empty list goes back to the shape of the particle type.
bool ParticleLibrary::defineEmissionShape(const std::string& emitterName, const std::vector<double>& list,
                                          bool closed, bool, bool) {
  Emitter* e = find(emitterName);
  if (!e) return false;
  e->shape_.clear();
  for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
    const Point h = heading(list[i + 1]);
    e->shape_.push_back({h.x * list[i], h.y * list[i]});
  }
  e->shape_closed_ = closed;
  return true;
}

// Restarts the emission cycle of each attachment, also when the emitter is already running.
// Particles in flight stay as they are.
bool ParticleLibrary::startEmitter(const std::string& name) {
  Emitter* e = find(name);
  if (!e) return false;
  e->running_ = true;
  for (auto& r : e->running_state_) r = {};
  return true;
}

// Ends emission only: advance() goes on moving the live particles until they die.
bool ParticleLibrary::stopEmitter(const std::string& name) {
  Emitter* e = find(name);
  if (!e) return false;
  e->running_ = false;
  return true;
}

// Live particles do not follow, since their positions are kept in the parent's coordinates; move()
// works out their image offsets again from the new node position.
bool ParticleLibrary::placeEmitter(const std::string& name, double x, double y) {
  Emitter* e = find(name);
  if (!e) return false;
  e->node->x = x;
  e->node->y = y;
  return true;
}

void ParticleLibrary::update() {
  const double now = engine_.clock().nowMs();
  // The first call has no earlier time and advances by nothing. Later steps are capped, so a long
  // pause does not release a flood of particles, and a clock that goes back counts as 0.
  const double dt = last_ms_ ? std::clamp(now - *last_ms_, 0.0, kMaxUpdateMs) : 0;
  last_ms_ = now;
  advance(dt);
}

// Moves the reference time without simulating, so the time passed since the last update() is
// skipped.
void ParticleLibrary::resetTimeBase() { last_ms_ = engine_.clock().nowMs(); }

void ParticleLibrary::cleanUp() {
  // Emitters go before types, because their particles hold plain pointers into types_.
  for (auto& [name, e] : emitters_) e->node->removeSelf();
  emitters_.clear();
  types_.clear();
}

std::size_t ParticleLibrary::liveParticles() const {
  std::size_t n = 0;
  for (const auto& [name, e] : emitters_) n += e->live_;
  return n;
}

void ParticleLibrary::advance(double dt_ms) {
  if (dt_ms <= 0) return;
  for (auto& [name, emitter] : emitters_) {
    Emitter& e = *emitter;
    if (e.running_) {
      for (std::size_t i = 0; i < e.attachments_.size(); ++i) {
        const Emitter::Attachment& a = e.attachments_[i];
        const ParticleType* type = getParticleType(a.type);
        if (!type) continue;
        Emitter::Running& r = e.running_state_[i];
        // The emitting window of this cycle, at least one frame long so that a burst emits.
        const double end = a.delay + std::max(a.duration, dt_ms);
        // Only the part of this frame inside the window counts, and fractions are kept for later
        // frames. At rate 10 a 16 ms frame adds 10 * 16 / 1000 = 0.16, so the seventh frame
        // reaches 1.12, emits one particle and keeps 0.12. With duration 0 and no delay the window
        // is the frame itself: rate 500 then emits 8 at once.
        const double from = r.time, to = r.time + dt_ms;
        const double overlap = std::max(0.0, std::min(to, end) - std::max(from, a.delay));
        r.pending += a.rate * overlap / 1000;
        r.time = to;
        // The overshoot carries into the next cycle: with end at 1000, a time of 1010 becomes 10.
        // The divisor is above zero because dt_ms is.
        if (e.loop && r.time >= end) r.time = std::fmod(r.time - end, end);
        // A hair under one counts as one: frame times do not add up exactly.
        for (; r.pending >= 1 - 1e-9; r.pending -= 1) emit(e, *type);
      }
    }
    // Runs for stopped emitters too, and after emission, since emit() leaves it to move() to place
    // a new particle's image.
    move(e, dt_ms / 1000);
  }
}

// Gives the birth point as an offset from the emitter. A defined shape takes precedence over the
// type's emissionShape. The caller passes travel already set, and only the burst case replaces it.
Point ParticleLibrary::emission_point(const Emitter& e, const ParticleType& type, double direction,
                                      double& travel) {
  if (!e.shape_.empty()) {
    if (e.shape_.size() == 1) return e.shape_.front();
    // Four points make four segments when closed and three when open.
    const std::size_t segments = e.shape_.size() - (e.shape_closed_ ? 0 : 1);
    const std::size_t s =
        std::min(segments - 1, static_cast<std::size_t>(uniform(0, static_cast<double>(segments))));
    // The modulo joins the last point to the first, which only a closed shape reaches.
    const Point a = e.shape_[s], b = e.shape_[(s + 1) % e.shape_.size()];
    const double t = uniform(0, 1);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  const double r = type.emissionRadius;
  switch (type.emissionShape) {
    case 2: {  // a burst: on the circle, outwards
      travel = uniform(0, 360);
      const Point h = heading(travel);
      return {h.x * r, h.y * r};
    }
    case 3: {  // a spout: across the direction of travel
      const Point across = heading(direction + 90);
      const double t = uniform(-r, r);
      return {across.x * t, across.y * t};
    }
    default: {  // a disc
      // The square root spreads points evenly over the area: a draw of 0.25 gives half the radius,
      // and that inner disc holds a quarter of the area. Without it they would crowd at the
      // centre.
      const double d = r * std::sqrt(uniform(0, 1));
      const Point h = heading(uniform(0, 360));
      return {h.x * d, h.y * d};
    }
  }
}

void ParticleLibrary::emit(Emitter& e, const ParticleType& type) {
  // The pool grows only when no hidden particle is left, so images are reused instead of being
  // made anew for each birth.
  if (e.live_ == e.particles_.size()) {
    Emitter::Particle p;
    p.image = std::make_shared<Image>("", "", type.imageWidth, type.imageHeight);
    e.node->insert(p.image);
    e.particles_.push_back(std::move(p));
  }
  Emitter::Particle& p = e.particles_[e.live_++];
  // Kept as a pointer into types_, so later changes to velocityChange, weight or the fade speeds
  // reach particles in flight. The values copied below, such as life and fadeOutDelay, stay as
  // they were at birth.
  p.type = &type;
  // This base steers the direction of travel; the turn of the image comes from rotation0 or
  // faceMotion.
  const double base = type.followEmitterRotation ? e.direction : type.rotationStart;
  double travel = base + uniform(-type.directionVariation, type.directionVariation);
  const Point at = emission_point(e, type, base, travel);
  p.x = e.node->x + at.x;
  p.y = e.node->y + at.y;
  p.speed0 = std::max(0.0, type.velocityStart + uniform(-type.velocityVariation, type.velocityVariation));
  const Point h = heading(travel);
  p.vx = h.x * p.speed0;
  p.vy = h.y * p.speed0;
  p.age = 0;
  p.life = type.lifeTime;
  p.fadeOutDelay = type.fadeOutDelay;
  p.alpha0 = std::clamp(type.alphaStart + uniform(-type.alphaVariation, type.alphaVariation), 0.0, 1.0);
  p.scale0 = std::max(0.0, type.scaleStart + uniform(-type.scaleVariation, type.scaleVariation));
  // The variation is the full width here: 20 means up to 10 either way, while the other variations
  // apply in full on both sides.
  p.rotation0 = type.rotationStart + uniform(-type.rotationVariation / 2, type.rotationVariation / 2);
  p.alive = true;

  Image& img = *p.image;
  const std::string& path =
      type.images.empty()
          ? std::string()
          : type.images[std::min(type.images.size() - 1, static_cast<std::size_t>(uniform(
                                                             0, static_cast<double>(type.images.size()))))];
  // A reused image that already shows this path keeps its resolved file and skips the lookup.
  if (img.path != path || img.resolved.empty()) {
    img.path = path;
    img.resolved = path.empty() ? std::string() : engine_.stage().resolve(path);
  }
  img.setWidth(type.imageWidth);
  img.setHeight(type.imageHeight);
  img.anchorY = type.yReference;
  img.blendMode = type.blendMode;
  img.setFillColor(type.colorStart);
  img.isVisible = true;
}

// Ages and moves the live particles and writes the result to their images. Dead ones are swapped
// behind the live range during the same pass.
void ParticleLibrary::move(Emitter& e, double dt_s) {
  if (e.live_ == 0) return;
  const Screen& screen = engine_.screen();
  const Bounds visible{screen.screenOriginX(), screen.screenOriginY(),
                       screen.screenOriginX() + screen.actualContentWidth(),
                       screen.screenOriginY() + screen.actualContentHeight()};
  // Particles live in the parent's coordinates; the node sits at the emitter's position.
  const Affine toContent = e.node->parent() ? e.node->parent()->contentTransform() : Affine{};
  for (std::size_t i = 0; i < e.live_;) {
    Emitter::Particle& p = e.particles_[i];
    const ParticleType& t = *p.type;
    p.age += dt_s * 1000;
    bool dead = p.age > p.life + 1e-6;  // it shows for its whole life
    if (!dead) {
      // The change is a share of the speed per second: -0.5 over 0.016 s multiplies it by 0.992.
      // The floor at 0 lets a particle stop but not turn back.
      const double speedFactor = std::max(0.0, 1 + t.velocityChange * dt_s);
      p.vx *= speedFactor;
      p.vy *= speedFactor;
      // With y pointing down, a positive weight adds to vy whatever the speed factor did.
      p.vy += t.weight * ParticleType::kWeightPull * dt_s;
      p.x += p.vx * dt_s;
      p.y += p.vy * dt_s;
      const double age_s = p.age / 1000;
      // The fade-in is capped at 1 before the fade-out is applied, so the fade-out starts from a
      // visible value at most 1. From 1, with fadeOutSpeed -2 and a delay of 500 ms, alpha is 0.5
      // at an age of 750 ms.
      double alpha = std::min(1.0, p.alpha0 + t.fadeInSpeed * age_s);
      if (p.age > p.fadeOutDelay) alpha += t.fadeOutSpeed * (p.age - p.fadeOutDelay) / 1000;
      // The longer image side serves as a margin, so a particle is not dropped the moment its
      // position crosses the screen edge.
      const double size = std::max(t.imageWidth, t.imageHeight);
      if (t.killOutsideScreen) {
        const Point c = toContent.apply({p.x, p.y});
        dead = c.x < visible.xMin - size || c.x > visible.xMax + size || c.y < visible.yMin - size ||
               c.y > visible.yMax + size;
      }
      // Requires a fade-out under way, so a particle that starts at alpha 0 and fades in is not
      // removed at birth.
      if (alpha <= 0 && t.fadeOutSpeed < 0 && p.age > p.fadeOutDelay) dead = true;
      Image& img = *p.image;
      // The image is a child of the emitter's node, so the node's position is taken off again.
      img.x = p.x - e.node->x;
      img.y = p.y - e.node->y;
      img.alpha = std::clamp(alpha, 0.0, 1.0);
      img.xScale = img.yScale = std::max(0.0, p.scale0 + t.scaleInSpeed * age_s);
      // The inverse of heading(): moving right, with vx 1 and vy 0, gives 90 degrees.
      img.rotation =
          t.faceMotion ? std::atan2(p.vx, -p.vy) / kRadPerDeg : p.rotation0 + t.rotationChange * age_s;
    }
    if (dead) {
      p.alive = false;
      p.image->isVisible = false;
      // The index stays put after the swap, because the particle brought to this place has not
      // been moved yet this frame.
      std::swap(e.particles_[i], e.particles_[--e.live_]);  // keep the live ones in front
      continue;
    }
    ++i;
  }
}

}  // namespace engine
