// Particle presets: each registers one family of named emitters and particle types with the particle
// library when a scene needs it, keeps the emitters in a display group of its own, advances the library
// once a frame, and releases everything again. Cleaning up any preset clears the whole library, so a
// scene loads its presets together and cleans them all up when it hides.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Events.h"

namespace engine {
class ParticleLibrary;
struct ParticleType;
}  // namespace engine
namespace game {
class Game;
}

namespace scripts::effects {

inline constexpr const char* kStarEffect = "scripts.effects.StarEffect";
inline constexpr const char* kRainEffect = "scripts.effects.RainEffect";
inline constexpr const char* kSmokeEffect = "scripts.effects.SmokeEffect";
inline constexpr const char* kWaterEffect = "scripts.effects.WaterEffect";

class ParticlePreset {
 public:
  ParticlePreset(game::Game& game, std::string file) : file(std::move(file)), game_(game) {}
  virtual ~ParticlePreset() = default;

  // Registers the emitters and types, builds Group (second from the bottom of the stage) and starts the
  // per-frame advance. Created again, it makes a new Group and keeps one per-frame listener.
  void create();
  // Nothing when not created; else stops the listener, clears the whole particle library and removes
  // Group.
  void cleanUp();
  void onEnterFrame();
  bool created() const { return Group != nullptr; }

  const std::string file;
  std::shared_ptr<engine::Group> Group;

 protected:
  // One emitter: its place, direction and the one type it emits at a rate for a duration.
  struct EmitterDef {
    std::string name;
    double x, y, direction;
    std::string type;
    double rate, duration;
  };
  // Registers the preset's emitters and types with the library.
  virtual void registerAll(engine::ParticleLibrary& particles, double screenW, double screenH) = 0;
  // Creates the emitters (not drawn, looping, each moved into Group), then the types, then attaches
  // each emitter's type with no delay.
  void define(engine::ParticleLibrary& particles, const std::vector<EmitterDef>& emitters,
              const std::vector<std::pair<std::string, engine::ParticleType>>& types);
  game::Game& game_;

 private:
  engine::ListenerId frameListener_ = 0;
};

// The four preset modules by their module path.
class Presets {
 public:
  explicit Presets(game::Game& game);
  ~Presets();
  ParticlePreset* find(const std::string& path) const;

 private:
  std::map<std::string, std::unique_ptr<ParticlePreset>> presets_;
};

}  // namespace scripts::effects
