/*
 * Registers the rain as one emitter and one drop type, handed to define() as one-row tables. The
 * base class does the rest: creation, the frame advance and clean-up.
 */
#include "engine/particles/Particles.h"
#include "game/scripts/effects/Presets.h"

namespace scripts::effects {

namespace {

class RainEffect : public ParticlePreset {
 public:
  explicit RainEffect(game::Game& game) : ParticlePreset(game, "RainEffect") {}

 protected:
  void registerAll(engine::ParticleLibrary& particles, double w, double) override {
    engine::ParticleType rain;
    rain.images = {"images/particles/drop.png"};
    rain.imageWidth = 9;
    rain.imageHeight = 12;
    rain.velocityStart = 400;
    rain.velocityVariation = 50;
    rain.directionVariation = 10;
    rain.followEmitterRotation = true;
    rain.faceMotion = true;
    rain.alphaStart = 0;
    rain.fadeInSpeed = 5;
    rain.fadeOutSpeed = -0.75;
    rain.fadeOutDelay = 500;
    rain.scaleStart = 0.5;
    rain.scaleVariation = 0.3;
    rain.scaleInSpeed = 0.251;
    rain.emissionShape = 1;
    rain.emissionRadius = 75;
    rain.lifeTime = 500;
    rain.blendMode = engine::BlendMode::Screen;
    // The emitter is centred at half the width and beyond the screen edge, so on a width of 1000
    // it sits at (500, -30). Its direction of 170 reaches the drops through followEmitterRotation.
    define(particles, {{"Rain01", 0.5 * w, -30, 170, "Rain", 30, 99999}}, {{"Rain", rain}});
  }
};

}  // namespace

std::unique_ptr<ParticlePreset> make_rain_effect(game::Game& game) {
  return std::make_unique<RainEffect>(game);
}

}  // namespace scripts::effects
