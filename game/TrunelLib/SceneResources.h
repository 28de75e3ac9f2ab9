// The bookkeeping of a scene's delayed calls and tweens, shared by SceneHelper and the scenes of the
// older scene manager (LegacySceneHelper).
#pragma once

#include <optional>

#include "game/TrunelLib/SceneHelper.h"

namespace engine {
class Engine;
}

namespace TrunelLib::scene_resources {

// Appends the handle to its list, making the record on the first one.
void mark(std::optional<SceneHelper::Resources>& res, const engine::Timer& handle);
void mark(std::optional<SceneHelper::Resources>& res, const engine::Tween& handle);
// Cancels every recorded delayed call, then every recorded tween, in the order recorded, and forgets
// the record; nothing happens without one.
void release(std::optional<SceneHelper::Resources>& res, engine::Engine& engine);

}  // namespace TrunelLib::scene_resources
