/*
 * Runs the life cycle that the presets share and owns the table that finds them by path. create()
 * builds the display group, lets the derived preset register itself through registerAll(), then
 * hooks the frame event; define() fills library and group from plain tables. cleanUp() undoes
 * this, with a non-null Group as the mark of a created preset.
 */
#include "game/scripts/effects/ParticlePreset.h"

#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/effects/Presets.h"

namespace scripts::effects {

void ParticlePreset::create() {
  auto& engine = game_.engine;
  engine.log().print("");
  engine.log().print("CREATE SCENE '" + file + "'");
  // Group has to exist before registerAll() runs, because define() moves each new emitter's node
  // into it.
  Group = std::make_shared<engine::Group>();
  Group->name = file;
  engine.scenes().layer(engine::SceneManager::Layer::Overlay).insert(Group);
  const auto& g = game_.load_helper().geometry;
  registerAll(game_.particles(), g.screenW, g.screenH);
  if (frameListener_) engine.events().removeFrameListener(frameListener_);
  frameListener_ = engine.events().addFrameListener([this](double) { onEnterFrame(); });
}

void ParticlePreset::cleanUp() {
  if (!Group) return;
  game_.engine.events().removeFrameListener(frameListener_);
  // Zero means no listener, so a later create() does not try to remove an id that is already gone.
  frameListener_ = 0;
  game_.particles().cleanUp();
  Group->removeSelf();
  Group.reset();
  game_.engine.log().print("SCENE 'SAMPLE " + file + "' REMOVED!");
}

void ParticlePreset::onEnterFrame() { game_.particles().update(); }

void ParticlePreset::define(engine::ParticleLibrary& particles, const std::vector<EmitterDef>& emitters,
                            const std::vector<std::pair<std::string, engine::ParticleType>>& types) {
  for (const auto& e : emitters) {
    const auto made = particles.createEmitter(e.name, e.x, e.y, e.direction, false, true);
    if (auto* emitter = made.get("placing in the preset's group")) Group->insert(emitter->node);
  }
  for (const auto& [name, type] : types) particles.createParticleType(name, type);
  // Attaching goes by name, so emitters and types must both be registered first, and e.type has to
  // match a name in types.
  for (const auto& e : emitters) particles.attachParticleType(e.name, e.type, e.rate, e.duration, 0);
}

Presets::Presets(game::Game& game) {
  presets_[kStarEffect] = make_star_effect(game);
  presets_[kRainEffect] = make_rain_effect(game);
  presets_[kSmokeEffect] = make_smoke_effect(game);
  presets_[kWaterEffect] = make_water_effect(game);
}

Presets::~Presets() = default;

// The table keeps ownership of the preset; an unknown path gives null.
ParticlePreset* Presets::find(const std::string& path) const {
  auto it = presets_.find(path);
  return it == presets_.end() ? nullptr : it->second.get();
}

}  // namespace scripts::effects
