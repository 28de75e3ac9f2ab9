/*
 * Registers what pours, sprays or is thrown: water, grains, clippings, leaves and petals. Three
 * builders start from base() and fix a family's settings: water() for drops, debris() for pieces
 * that burst, grains() for thin streams. registerAll() lists the emitters, then the types, and
 * passes both to define(), which links them by the type name in each emitter row. Emission shapes
 * come last, on emitters that exist by then.
 */
#include "engine/particles/Particles.h"
#include "game/scripts/effects/Presets.h"

namespace scripts::effects {

namespace {

// Red and green are lowered to 0.78 while blue stays full, which shifts an image towards blue.
constexpr engine::Color kBlueTint{0.78f, 0.78f, 1, 1};

// Both ends are included: first 4 and last 8 give five paths. Numbers are not padded with zeros,
// and a first greater than last gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int first, int last, const std::string& suffix) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.push_back(prefix + std::to_string(i) + suffix);
  return out;
}

// Values every type shares, then the family's.
engine::ParticleType base() {
  // The three builders all begin here, so a value set in base() reaches each family unless the
  // builder overwrites it.
  engine::ParticleType t;
  t.alphaVariation = 0.25;
  return t;
}

// Drops and grains hang from a point below their middle.
constexpr double kPouredYReference = 0.75;

// Drops that pour or spray along the emitter's direction.
engine::ParticleType water(std::string image, double w, double h, double speed, double rotation,
                           double spread, double weight, double fadeIn, double fadeOut, double delay,
                           double scale, double scaleIn, double radius, double life, engine::Color tint,
                           bool faceMotion = false) {
  // Callers pass a long run of plain doubles, so two swapped values still compile. Water135, for
  // example, reads: size 9 by 12, speed 120, rotation -45, spread 60, weight 1, fade-in 6.5,
  // fade-out -2 with delay 60, scale 0.251 with scale-in 1.62, radius 15, life 12000.
  auto t = base();
  t.yReference = kPouredYReference;
  t.faceMotion = faceMotion;
  t.images = {std::move(image)};
  t.imageWidth = w;
  t.imageHeight = h;
  t.velocityStart = speed;
  t.rotationStart = rotation;
  t.directionVariation = spread;
  t.followEmitterRotation = true;
  t.weight = weight;
  t.alphaStart = 1;
  t.fadeInSpeed = fadeIn;
  t.fadeOutSpeed = fadeOut;
  t.fadeOutDelay = delay;
  t.scaleStart = scale;
  t.scaleVariation = 0.15;
  t.scaleInSpeed = scaleIn;
  t.emissionShape = 3;
  t.emissionRadius = radius;
  t.killOutsideScreen = true;
  t.lifeTime = life;
  t.blendMode = engine::BlendMode::Screen;
  t.colorStart = tint;
  return t;
}

// Clippings, leaves and petals that burst from a point and turn as they fly.
engine::ParticleType debris(std::vector<std::string> images, double w, double h, double speed,
                            double speedVar, double weight, double scale, double scaleIn, double life,
                            bool killOutside) {
  auto t = base();
  t.images = std::move(images);
  t.imageWidth = w;
  t.imageHeight = h;
  t.velocityStart = speed;
  t.velocityVariation = speedVar;
  t.velocityChange = -1;
  t.faceMotion = true;
  t.weight = weight;
  t.alphaStart = 0;
  t.fadeInSpeed = 2;
  t.fadeOutSpeed = -0.85;
  t.fadeOutDelay = 500;
  // The rake clippings start at 0.5; the other callers pass 0.01, so their pieces grow from almost
  // nothing at the speed given by scaleIn.
  t.scaleStart = scale;
  t.scaleVariation = 0.2;
  t.scaleInSpeed = scaleIn;
  t.emissionShape = 2;
  t.emissionRadius = 2;
  // False for leaves and petals, which may live on after leaving the screen; the drops and grass
  // clippings end there.
  t.killOutsideScreen = killOutside;
  t.lifeTime = life;
  return t;
}

// A thin stream of grains (seeds, fertiliser).
engine::ParticleType grains(std::string image, double fadeOut) {
  auto t = base();
  t.yReference = kPouredYReference;
  t.images = {std::move(image)};
  t.imageWidth = t.imageHeight = 6;
  t.velocityStart = 30;
  t.rotationStart = 180;
  t.directionVariation = 10;
  t.followEmitterRotation = true;
  t.weight = 1.75;
  t.alphaStart = 1;
  t.fadeInSpeed = 6.5;
  // Besides the image, this is all that differs between streams: -3.75 for fertiliser and the
  // _Vege seeds, -2.5 for the plain seeds, which fade more slowly.
  t.fadeOutSpeed = fadeOut;
  t.fadeOutDelay = 30;
  t.scaleStart = 1;
  t.scaleVariation = 0.15;
  t.scaleInSpeed = 0.39;
  t.emissionShape = 3;
  t.emissionRadius = 5;
  t.killOutsideScreen = true;
  t.lifeTime = 120;
  t.blendMode = engine::BlendMode::Screen;
  t.colorStart = kBlueTint;
  return t;
}

class WaterEffect : public ParticlePreset {
 public:
  explicit WaterEffect(game::Game& game) : ParticlePreset(game, "WaterEffect") {}

 protected:
  void registerAll(engine::ParticleLibrary& particles, double w, double h) override {
    // All the emitters share this point, (470, 240) on a 1000 by 600 screen.
    const double x = 0.47 * w, y = 0.4 * h;
    // Long enough to treat an emitter as running continuously, in contrast to the 0.01 of the
    // bursts in SmokeEffect.
    constexpr double kLong = 99999;
    std::vector<EmitterDef> emitters{{"E2", x, y, 0, "Fountain", 100, kLong},
                                     {"WaterCan", x, y, -135, "Water135", 50, kLong}};
    // WaterCan01 to WaterCan05 are separate emitters on the one type Explosion1, so editing that
    // type changes all five. WaterCan itself emits Water135.
    for (int i = 1; i <= 5; ++i)
      emitters.push_back({"WaterCan0" + std::to_string(i), x, y, 0, "Explosion1", 10, kLong});
    emitters.push_back({"CutGrass", x, y, 90, "Grass_T", 30, kLong});
    emitters.push_back({"CutGrass_Rake", x, y, 90, "Grass_T_Rake", 10, kLong});
    emitters.push_back({"CutGrass_Leaves", x, y, 90, "Grass_T_Leaves", 30, kLong});
    emitters.push_back({"CutGrass_Flowers1", x, y, 90, "Grass_T_Flowers1", 30, kLong});
    emitters.push_back({"CutGrass_Flowers2", x, y, 90, "Grass_T_Flowers2", 30, kLong});
    emitters.push_back({"Fertilizer", x, y, -180, "FertilizerParticle", 50, kLong});
    // Seeds1 emits SeedParticle1, and so on up to 3. The bounds and the name pattern must match
    // the type loops below, or an emitter would ask for a type that was not created.
    for (int i = 1; i <= 3; ++i)
      emitters.push_back(
          {"Seeds" + std::to_string(i), x, y, -180, "SeedParticle" + std::to_string(i), 50, kLong});
    for (int i = 1; i <= 3; ++i)
      emitters.push_back({"Seeds" + std::to_string(i) + "_Vege", x, y, -180,
                          "SeedParticle" + std::to_string(i) + "_Vege", 50, kLong});
    // Emits Grass, which water() builds from the fertiliser image, and not the Grass_T types of
    // the CutGrass emitters.
    emitters.push_back({"GrassSeed", x, y, -180, "Grass", 100, kLong});

    const std::string drop = "images/particles/drop.png";
    const std::string fert = "images/scene_5_1/fertilize_particle.png";
    std::vector<std::pair<std::string, engine::ParticleType>> types{
        {"Fountain", water(drop, 9, 12, 500, 0, 20, 2.75, 3.5, -2, 120, 0.251, 0.39, 10, 1200, kBlueTint)},
        {"Water135",
         water(drop, 9, 12, 120, -45, 60, 1, 6.5, -2, 60, 0.251, 1.62, 15, 12000, {1, 1, 1, 1}, true)},
        {"Grass", water(fert, 22, 32, 230, 180, 60, 2.75, 6.5, -2.5, 30, 0.51, 0.39, 40, 1200, kBlueTint)},
        {"Explosion1", debris({drop}, 9, 12, 65, 65, 0.06, 0.01, 0.365, 1200, true)},
        {"Grass_T", debris({"images/scene_3_1/grass-p.png"}, 22, 21, 65, 65, 0.06, 0.01, 0.365, 1200, true)},
        {"Grass_T_Rake",
         debris({"images/scene_2_1/grass_particle_01.png", "images/scene_2_1/grass_particle_02.png",
                 "images/scene_2_1/grass_particle_03.png", "images/scene_2_1/grass_particle_04.png"},
                28, 17, 35, 5, 0.06, 0.5, 0.65, 600, true)},
        {"Grass_T_Leaves", debris(numbered("images/scene_2_1/tree_leaves_", 1, 7, ".png"), 22, 21, 65, 65,
                                  0.26, 0.01, 0.365, 600, false)},
        {"Grass_T_Flowers1", debris(numbered("images/scene_2_1/flower_", 1, 3, ".png"), 22, 21, 65, 65, 0.26,
                                    0.01, 0.365, 600, false)},
        {"Grass_T_Flowers2", debris(numbered("images/scene_2_1/flower_", 4, 8, ".png"), 25, 15, 65, 65, 0.26,
                                    0.01, 0.365, 600, false)},
        {"FertilizerParticle", grains(fert, -3.75)},
    };
    for (int i = 1; i <= 3; ++i)
      types.emplace_back("SeedParticle" + std::to_string(i),
                         grains("images/scene_4_1/seeds_" + std::to_string(i) + ".png", -2.5));
    // The _Vege seeds have pictures of their own: seed_1 to seed_3 in another folder, with the
    // singular in the file name.
    for (int i = 1; i <= 3; ++i)
      types.emplace_back("SeedParticle" + std::to_string(i) + "_Vege",
                         grains("images/scene_2_1/seed_" + std::to_string(i) + ".png", -3.75));
    auto sample = base();
    sample.images = {fert, fert};
    sample.imageWidth = sample.imageHeight = 128;
    sample.velocityStart = 200;
    sample.velocityVariation = 25;
    sample.faceMotion = true;
    sample.weight = 0.75;
    sample.alphaStart = 0;
    sample.fadeInSpeed = 2;
    sample.fadeOutSpeed = -1;
    sample.fadeOutDelay = 1000;
    sample.scaleStart = 0.1;
    sample.scaleVariation = 0.1;
    sample.scaleInSpeed = 0.25;
    sample.lifeTime = 1000;
    sample.blendMode = engine::BlendMode::Screen;
    sample.colorStart = {0.92f, 0.92f, 1, 1};
    types.emplace_back("Sample", sample);
    define(particles, emitters, types);

    // Shapes are set on emitters by name, so this must come after define(). The _Vege seed
    // emitters get no shape here.
    for (const char* name : {"Fertilizer", "Seeds1", "Seeds2", "Seeds3"})
      particles.defineEmissionShape(name, {10, -135}, true, false, true);
    // The pairs go from 100 at -135 to 200 at 45 and back; -135 and 45 are 180 apart, so the
    // outline runs to the opposite side and returns.
    particles.defineEmissionShape("GrassSeed", {100, -135, 200, 45, 100, -135}, true, false, true);
  }
};

}  // namespace

std::unique_ptr<ParticlePreset> make_water_effect(game::Game& game) {
  return std::make_unique<WaterEffect>(game);
}

}  // namespace scripts::effects
