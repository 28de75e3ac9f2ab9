/*
 * Registers the soil, smoke, fertiliser and crumb particles. Two builders, puff() and crumb(),
 * hold the settings that a family shares, and registerAll() pairs their results with emitters in
 * the tables it hands to define(). The emitters fall into two groups: short bursts near the middle
 * of the screen and long-running streams at its full height.
 */
#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/scripts/effects/Presets.h"

namespace scripts::effects {

namespace {

const std::vector<std::string> kSoil{"images/particles/soil_particle_1.png",
                                     "images/particles/soil_particle_2.png"};

// Dust, smoke and fertiliser puffs: slow, fading, alive off-screen.
engine::ParticleType puff(std::vector<std::string> images, double w, double h, double weight, double radius,
                          double life, double growth, double spin) {
  engine::ParticleType t;
  // The vector came in by value, so moving from it leaves kSoil intact for the next type built
  // from it.
  t.images = std::move(images);
  t.imageWidth = w;
  t.imageHeight = h;
  t.velocityStart = 2.5;
  t.velocityVariation = 2.5;
  t.followEmitterRotation = true;
  t.weight = weight;
  t.alphaStart = 1;
  t.fadeInSpeed = 0.05;
  t.fadeOutSpeed = -0.5;
  t.fadeOutDelay = 2000;
  t.scaleStart = 1;
  t.scaleVariation = 1;
  // Zero growth keeps dust and fertiliser at their starting size; smoke passes 1.62 and swells as
  // it ages.
  t.scaleInSpeed = growth;
  t.rotationVariation = 360;
  t.rotationChange = spin;
  t.emissionShape = 1;
  t.emissionRadius = radius;
  t.lifeTime = life;
  t.blendMode = engine::BlendMode::Screen;
  return t;
}

// Crumbs that burst outwards and die off-screen.
engine::ParticleType crumb(std::vector<std::string> images, double w, double h) {
  engine::ParticleType t;
  t.images = std::move(images);
  t.imageWidth = w;
  t.imageHeight = h;
  t.velocityStart = 100;
  t.velocityVariation = 65;
  t.velocityChange = -1;
  t.weight = 0.06;
  // A crumb starts transparent, give or take alphaVariation, so it is fadeInSpeed that brings it
  // into view.
  t.alphaStart = 0;
  t.alphaVariation = 0.25;
  t.fadeInSpeed = 2;
  t.fadeOutSpeed = -0.85;
  t.fadeOutDelay = 500;
  t.scaleStart = 1;
  t.scaleVariation = 0.2;
  t.rotationVariation = 36;
  t.rotationChange = 6.6;
  t.emissionShape = 2;
  t.emissionRadius = 2;
  t.killOutsideScreen = true;
  t.lifeTime = 200;
  return t;
}

class SmokeEffect : public ParticlePreset {
 public:
  // This string names Group and appears in the log lines of create() and cleanUp(); lookup in
  // Presets goes by kSmokeEffect instead.
  explicit SmokeEffect(game::Game& game) : ParticlePreset(game, "sample_visual_bath") {}

 protected:
  void registerAll(engine::ParticleLibrary& particles, double w, double h) override {
    const auto& screen = game_.engine.screen();
    game_.engine.log().print(std::to_string(screen.contentWidth()) + " " +
                             std::to_string(screen.contentHeight()));
    engine::ParticleType snail;
    snail.images = {"images/scene_5_1/snail_particle.png"};
    snail.imageWidth = snail.imageHeight = 15;
    snail.velocityStart = 250;
    snail.velocityVariation = 100;
    snail.velocityChange = -1;
    snail.directionVariation = 360;
    snail.faceMotion = true;
    snail.alphaStart = 0.5;
    snail.alphaVariation = 0.5;
    snail.fadeOutSpeed = -1;
    snail.scaleStart = 0.15;
    snail.scaleVariation = 0.5;
    snail.scaleInSpeed = 0.75;
    snail.rotationVariation = 360;
    snail.emissionShape = 2;
    snail.emissionRadius = 4;
    snail.lifeTime = 200;
    snail.blendMode = engine::BlendMode::Screen;
    // On a 1000 by 600 screen the bursts start at (450, 312) and the streams at (300, 600).
    const double bx = 0.45 * w, by = 0.52 * h, dx = 0.3 * w, dy = h;
    // Emitter rows read name, x, y, direction, type, rate, duration. The duration of 0.01 makes
    // the snail, caterpillar and mole emitters a brief burst, while 99999 keeps the others
    // streaming. MoleEffect and DustEffect share PT-Dust, so a change to that type shows in both.
    // CaterpillarView asks for CaterpillarEffect by name, so the name must stay the same in both
    // places.
    define(particles,
           {{"SnailEffect", bx, by, 215, "S_Explosion1", 100, 0.01},
            {"CaterpillarEffect", bx, by, 215, "S_Cater", 100, 0.01},
            {"MoleEffect", bx, by, 0, "PT-Dust", 100, 0.01},
            {"DustEffect", dx, dy, 0, "PT-Dust", 20, 99999},
            {"SmokeEffect", dx, dy, 0, "PT-Smoke", 20, 99999},
            {"FertEffect", dx, dy, 0, "PT-Fert", 10, 99999}},
           {{"PT-Dust", puff(kSoil, 6, 7, -0.1, 25, 400, 0, 10)},
            {"PT-Smoke",
             puff({"images/scene_7/smoke_1.png", "images/scene_7/smoke_2.png", "images/scene_7/smoke_3.png"},
                  9.5, 9, -0.051, 2, 800, 1.62, 90)},
            {"PT-Fert", puff({"images/scene_5_1/fertilize_particle.png"}, 6, 7, -0.1, 25, 400, 0, 10)},
            {"S_Explosion1", crumb({"images/scene_5_1/snail_particle.png"}, 5, 5)},
            {"S_Cater", crumb({"images/scene_4_1/worm_particle.png"}, 9, 8)},
            {"M_Explosion1", crumb(kSoil, 6, 7)},
            {"PT-Snail", snail}});
  }
};

}  // namespace

std::unique_ptr<ParticlePreset> make_smoke_effect(game::Game& game) {
  return std::make_unique<SmokeEffect>(game);
}

}  // namespace scripts::effects
