/*
 * Plays the gardener's voice and keeps him idling. The module picks clips from a table keyed by
 * animation name and builds gardeners through the inherited assemble(); each gardener answers the
 * start and end callbacks of his animations. A start plays a random clip, and an end queues the
 * next idle for his mood, so one idle leads to another.
 */
#include "game/scripts/skeleton_gardener.h"

#include <random>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"
#include "game/scripts/Global.h"

namespace scripts {

SkeletonGardener::SkeletonGardener(game::Game& game) : SkeletonCustomer(game) {
  const std::vector<std::string> win = {"win_01", "win_02"};
  const std::vector<std::string> lose = {"lose_01", "lose_02", "lose_03"};
  const std::vector<std::string> well = {"well_01", "well_02", "well_03"};
  // The keys are animations and the values are clips, so the two lists need not match in length:
  // win_03 draws from two clips.
  for (const char* a : {"win_01", "win_02", "win_03"}) voices_[a] = win;
  for (const char* a : {"lose_01", "lose_02", "lose_03"}) voices_[a] = lose;
  for (const char* a : {"well_done_01", "well_done_02"}) voices_[a] = well;
}

const std::vector<std::string>* SkeletonGardener::voiceClips(const std::string& animation) const {
  const auto it = voices_.find(animation);
  return it == voices_.end() ? nullptr : &it->second;
}

std::shared_ptr<Gardener> SkeletonGardener::create_character(const std::string& name, const std::string& mood,
                                                             double factor) {
  auto gardener = std::make_shared<Gardener>(game_, *this, mood);
  assemble(gardener, name, factor);
  gardener->skeleton->setSkin("default");
  gardener->skeleton->setToSetupPose();
  return gardener;
}

// The mood travels in the base class's `basket` field, which ended() reads back.
Gardener::Gardener(game::Game& game, SkeletonGardener& module, std::string mood)
    : Customer(game, module, "gardener", std::move(mood)), gardeners_(module) {}

void Gardener::start(const std::string& animation) {
  const auto* voice = gardeners_.voiceClips(animation);
  if (!voice || voice->empty()) return;
  // Both bounds are inclusive, hence size() - 1; the empty check above keeps it from wrapping
  // round.
  const auto at = std::uniform_int_distribution<std::size_t>(0, voice->size() - 1)(game_.engine.random());
  game_.load_helper().AudioUtils.playSound(game_.global.soundPath("animations/" + (*voice)[at]));
}

void Gardener::ended(const std::string&) {
  if (!endEventEnabled || !basket) return;
  std::string idle;
  if (*basket == "win")
    idle = "idle_happy_0";
  else if (*basket == "lose")
    idle = "idle_sad_0";
  else if (*basket == "normal")
    idle = "idle_normal_0";
  else
    return;
  // Mood "win" and a draw of 2 give "idle_happy_02".
  const std::string next =
      idle + std::to_string(std::uniform_int_distribution<int>(1, 2)(game_.engine.random()));
  game_.engine.timers().performWithDelay(weak_from_this(), 1, [this, next] { setAnimation(next, false); });
}

}  // namespace scripts
