#include "game/TrunelLib/SceneHelper.h"

#include <utility>

#include "engine/Engine.h"

namespace TrunelLib {

void SceneHelper::markRes(const engine::Timer& handle) {
  if (!res_) res_.emplace();
  res_->timer.push_back(handle);
}

void SceneHelper::markRes(const engine::Tween& handle) {
  if (!res_) res_.emplace();
  res_->transition.push_back(handle);
}

void SceneHelper::releaseRes() {
  if (!res_) return;
  // Taken out first: a cancel callback that records something new starts a fresh record.
  const Resources recorded = std::move(*res_);
  res_.reset();
  for (const auto& handle : recorded.timer) engine().timers().cancel(handle);
  for (const auto& handle : recorded.transition) engine().tweens().cancel(handle);
}

}  // namespace TrunelLib
