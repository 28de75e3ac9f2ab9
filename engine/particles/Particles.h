#pragma once
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Handle.h"

namespace engine {

class Engine;

// The looks and motion of one kind of particle. Speeds are px/s, angles degrees (0 up, 90 right), times
// ms. The model: a particle starts at a point of its emitter's emission area with speed velocityStart
// (+- velocityVariation) in its direction, scaled by (1 + velocityChange x dt) each update (-1 slows it to
// about a third in a second); weight pulls it down at kWeightPull px/s^2 per unit (negative rises); alpha
// starts at alphaStart (+- alphaVariation), rises by fadeInSpeed per second up to 1 and, fadeOutDelay ms
// after its birth, falls by fadeOutSpeed (negative) per second; scale starts at scaleStart (+-
// scaleVariation) and grows by scaleInSpeed per second; rotation starts at rotationStart (+-
// rotationVariation / 2) and turns by rotationChange deg/s, unless faceMotion turns the particle to its
// direction of travel. A particle dies at the end of its life, once it has faded out, or off the screen with
// killOutsideScreen.
struct ParticleType {
  static constexpr double kWeightPull = 600;

  std::vector<std::string> images;  // one picked per particle
  double imageWidth = 16, imageHeight = 16;
  // The height on the image, as a fraction from its top, that sits on the particle's path; the image
  // turns and scales about it.
  double yReference = 0.5;
  double velocityStart = 0, velocityVariation = 0, velocityChange = 0;
  // The direction of travel: the emitter's direction when followEmitterRotation, else rotationStart;
  // spread by +- directionVariation.
  double directionVariation = 0;
  bool followEmitterRotation = false;
  bool faceMotion = false;
  double weight = 0;
  double alphaStart = 1, alphaVariation = 0;
  double fadeInSpeed = 0, fadeOutSpeed = 0, fadeOutDelay = 0;
  double scaleStart = 1, scaleVariation = 0, scaleInSpeed = 0;
  double rotationStart = 0, rotationVariation = 0, rotationChange = 0;
  // 1: anywhere in a disc of emissionRadius; 2: on a circle of emissionRadius, travelling outwards (a
  // burst); 3: along a line of 2 x emissionRadius across the direction of travel (a spout).
  int emissionShape = 1;
  double emissionRadius = 0;
  bool killOutsideScreen = false;
  double lifeTime = 1000;
  BlendMode blendMode = BlendMode::Normal;
  Color colorStart{1, 1, 1, 1};
};

// Sets one property of a type by its name ("lifeTime", "weight", "blendMode": "normal" / "add" /
// "screen" / "multiply", "colorStart": [r, g, b], "images": [...], ...); false for an unknown name or a
// value of the wrong kind.
bool set_particle_property(ParticleType& type, const std::string& property, const nlohmann::json& value);

// An emitter: a display group at its position (callers move it) that holds its particles, with a
// direction (degrees, 0 up, 90 right; kept apart from the group's rotation, which would turn the
// particles already out) and the types it emits. Its particles live in the group's parent's coordinates, so
// moving the emitter does not carry the particles already out.
class Emitter {
 public:
  struct Attachment {
    std::string type;
    double rate = 0;      // particles per second
    double duration = 0;  // ms; a window shorter than a frame emits one frame's worth
    double delay = 0;     // ms after start
  };

  std::shared_ptr<Group> node;
  double direction = 0;
  bool loop = true;

  bool running() const { return running_; }
  std::size_t liveParticles() const { return live_; }

 private:
  friend class ParticleLibrary;
  struct Particle {
    std::shared_ptr<Image> image;
    const ParticleType* type = nullptr;
    double x = 0, y = 0, vx = 0, vy = 0, speed0 = 0;
    double age = 0, life = 0;
    double alpha0 = 1, scale0 = 1, rotation0 = 0, fadeOutDelay = 0;
    bool alive = false;
  };
  struct Running {
    double time = 0;     // ms into the current cycle
    double pending = 0;  // fraction of a particle owed
  };
  std::string name_;
  std::vector<Attachment> attachments_;
  std::vector<Running> running_state_;
  std::vector<Point> shape_;  // a custom emission path, emitter-relative
  bool shape_closed_ = false;
  std::vector<Particle> particles_;  // alive ones first: [0, live_)
  std::size_t live_ = 0;
  bool running_ = false;
};

// A caller's reference to an emitter: gone once the emitter is replaced (createEmitter again with its
// name) or cleaned up.
using EmitterHandle = Handle<Emitter>;

// Particle types and emitters by name. update() advances every running emitter and live particle by
// the time since the last update on the engine's clock; cleanUp() removes every emitter and type.
class ParticleLibrary {
 public:
  static constexpr double kMaxUpdateMs = 100;  // after a stall, particles jump at most this far

  explicit ParticleLibrary(Engine& engine);

  // The emitter's group is made in the stage (callers move it into a group of theirs); an existing
  // emitter of that name is replaced, and handles to it turn stale.
  EmitterHandle createEmitter(const std::string& name, double x, double y, double direction,
                              bool visible = false, bool loop = true);
  // The emitter of that name; an empty handle when there is none.
  EmitterHandle getEmitter(const std::string& name);
  // An emitter described by a JSON resource file, placed at (x, y) and started:
  //   {"direction": 0, "loop": true, "types": [{"name": "spark", "rate": 20, "duration": 1000,
  //    "delay": 0, "properties": {"lifeTime": 800, "images": ["images/spark.png"], ...}}]}
  // with the properties of set_particle_property. Each call makes its own emitter (named after the file and
  // a running number) and its own types. An empty handle, logged, for a file that can't be read or
  // describes nothing.
  EmitterHandle newEmitter(const std::string& path, double x = 0, double y = 0);
  void createParticleType(const std::string& name, ParticleType type);
  ParticleType* getParticleType(const std::string& name);
  // false when the type or the emitter is unknown.
  bool setParticleProperty(const std::string& typeName, const std::string& property,
                           const nlohmann::json& value);
  bool attachParticleType(const std::string& emitterName, const std::string& typeName, double rate,
                          double duration, double delay);
  // A custom emission area: the list is pairs of (distance, angle) from the emitter, a path along which
  // particles start; closed joins the last point back to the first. The other two flags of the list's
  // users are kept for them and change nothing here.
  bool defineEmissionShape(const std::string& emitterName, const std::vector<double>& list, bool closed,
                           bool flag2 = false, bool flag3 = false);
  bool startEmitter(const std::string& name);
  bool stopEmitter(const std::string& name);  // live particles play out
  bool placeEmitter(const std::string& name, double x, double y);

  void update();
  // Advances by dt_ms regardless of the clock (update() calls it).
  void advance(double dt_ms);
  // The next update() counts from now (after a pause of the game, nothing catches up).
  void resetTimeBase();
  void cleanUp();

  std::size_t liveParticles() const;
  std::size_t emitterCount() const { return emitters_.size(); }

 private:
  Emitter* find(const std::string& name);
  void emit(Emitter& e, const ParticleType& type);
  void move(Emitter& e, double dt_s);
  Point emission_point(const Emitter& e, const ParticleType& type, double direction, double& travel);
  double uniform(double lo, double hi);

  Engine& engine_;
  std::map<std::string, std::shared_ptr<Emitter>> emitters_;
  std::map<std::string, ParticleType> types_;
  std::optional<double> last_ms_;
  int described_ = 0;  // emitters made from description files so far
};

}  // namespace engine
