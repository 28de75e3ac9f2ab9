// The makers of the game's four particle presets.
#pragma once

#include <memory>

#include "game/scripts/effects/ParticlePreset.h"

namespace scripts::effects {

// Stars ("E1", "PipeSuccess", "ScarecrowSuccess", "E3", "CornBigStar").
std::unique_ptr<ParticlePreset> make_star_effect(game::Game& game);
// The orchard's rain cloud ("Rain01").
std::unique_ptr<ParticlePreset> make_rain_effect(game::Game& game);
// Dust, smoke, fertiliser puffs and crumbs.
std::unique_ptr<ParticlePreset> make_smoke_effect(game::Game& game);
// Water, sprinklers, clippings, leaves, petals, fertiliser and seeds.
std::unique_ptr<ParticlePreset> make_water_effect(game::Game& game);

}  // namespace scripts::effects
