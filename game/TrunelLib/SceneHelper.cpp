/*
 * Collects timer and tween handles in an optional record that the first mark creates, and cancels
 * them through the engine on release. The work sits in scene_resources, which takes the record by
 * reference; the SceneHelper methods pass in their own.
 */
#include "game/TrunelLib/SceneHelper.h"

#include <utility>

#include "engine/Engine.h"
#include "game/TrunelLib/SceneResources.h"

namespace TrunelLib {

void scene_resources::mark(std::optional<SceneHelper::Resources>& res, const engine::Timer& handle) {
  if (!res) res.emplace();
  res->timer.push_back(handle);
}

void scene_resources::mark(std::optional<SceneHelper::Resources>& res, const engine::Tween& handle) {
  if (!res) res.emplace();
  res->transition.push_back(handle);
}

void scene_resources::release(std::optional<SceneHelper::Resources>& res, engine::Engine& engine) {
  if (!res) return;
  // Taken out first: a cancel callback that records something new starts a fresh record.
  const SceneHelper::Resources recorded = std::move(*res);
  // Moving the contents out leaves the optional engaged, so without the reset res() would still
  // report a record.
  res.reset();
  for (const auto& handle : recorded.timer) engine.timers().cancel(handle);
  for (const auto& handle : recorded.transition) engine.tweens().cancel(handle);
}

void SceneHelper::markRes(const engine::Timer& handle) { scene_resources::mark(res_, handle); }

void SceneHelper::markRes(const engine::Tween& handle) { scene_resources::mark(res_, handle); }

void SceneHelper::releaseRes() { scene_resources::release(res_, engine()); }

}  // namespace TrunelLib
