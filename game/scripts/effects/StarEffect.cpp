/*
 * Registers five star and spark emitters at a single place, their types all built by star() and
 * differing mainly in images, size and emission radius. registerAll() hands the tables to define()
 * and then gives one emitter a shape of its own. Each emitter has a duration of 3000, so it ends
 * by itself.
 */
#include "engine/particles/Particles.h"
#include "game/scripts/effects/Presets.h"

namespace scripts::effects {

namespace {

engine::ParticleType star(std::vector<std::string> images, double size, double radius) {
  engine::ParticleType t;
  t.images = std::move(images);
  t.imageWidth = t.imageHeight = size;
  t.velocityStart = 150;
  t.velocityVariation = 50;
  t.followEmitterRotation = true;
  t.weight = -0.1;
  t.alphaStart = 0;
  t.fadeInSpeed = 2.985;
  t.fadeOutSpeed = -4.5;
  t.fadeOutDelay = 600;
  t.scaleStart = 1;
  t.scaleVariation = 0.33;
  t.rotationVariation = 360;
  t.rotationChange = 30;
  t.emissionShape = 1;
  t.emissionRadius = radius;
  t.killOutsideScreen = true;
  t.lifeTime = 2000;
  return t;
}

class StarEffect : public ParticlePreset {
 public:
  explicit StarEffect(game::Game& game) : ParticlePreset(game, "StarEffect") {}

 protected:
  void registerAll(engine::ParticleLibrary& particles, double w, double h) override {
    // On a 1000 by 600 screen this is (700, 438).
    const double x = 0.7 * w, y = 0.73 * h;
    const std::vector<std::string> stars{
        "images/particles/winning_stars_01.png", "images/particles/winning_stars_02.png",
        "images/particles/winning_stars_03.png", "images/particles/winning_stars_04.png",
        "images/particles/winning_stars_05.png"};
    const std::vector<std::string> sparks{"images/particles/particle_2.png",
                                          "images/particles/particle_1.png"};
    // Same images and size as Fireflies, but a radius of 40 instead of 200, so these stars start
    // in a tighter cluster.
    auto fireflies2 = star(stars, 45, 40);
    fireflies2.colorStart = {1, 1, 1, 1};
    define(particles,
           {{"E1", x, y, 0, "Fireflies", 15, 3000},
            {"PipeSuccess", x, y, 0, "PT-PipeSuccess", 15, 3000},
            {"ScarecrowSuccess", x, y, 0, "PT-ScarecrowSuccess", 15, 3000},
            {"E3", x, y, 0, "Fireflies2", 10, 3000},
            {"CornBigStar", x, y, 0, "Fireflies", 15, 3000}},
           {{"Fireflies", star(stars, 45, 200)},
            {"Fireflies2", fireflies2},
            {"PT-PipeSuccess", star(sparks, 45, 200)},
            {"PT-ScarecrowSuccess", star(sparks, 22, 70)}});
    // Has to follow define(), since the shape is set on an emitter found by name. CornBigStar
    // otherwise has the same row as E1, so this shape is what sets the two apart. The numbers pair
    // up: the second of each pair steps through 0, 90, 180 and 270, and the first alternates
    // between 1222 and 395, so opposite points match.
    particles.defineEmissionShape("CornBigStar", {1222, 0, 395, 90, 1222, 180, 395, 270}, true, false, true);
  }
};

}  // namespace

std::unique_ptr<ParticlePreset> make_star_effect(game::Game& game) {
  return std::make_unique<StarEffect>(game);
}

}  // namespace scripts::effects
