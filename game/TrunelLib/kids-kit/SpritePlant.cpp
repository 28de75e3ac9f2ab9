/*
 * Grows a plant by cross-fading a list of images. Creation hides them and fades in stage 1;
 * levelUp raises level and hands the old and new stages to setLevel, which starts the fades and
 * registers them with the scene. The end of a fade-in compares level with maxLevel and sets
 * grownDone when they match, so a plant with a single image is grown after its first fade.
 */
#include "game/TrunelLib/kids-kit/SpritePlant.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/TrunelLib/MyClass.h"
#include "game/TrunelLib/SceneHelper.h"

namespace TrunelLib::kids_kit {

std::shared_ptr<SpritePlant> SpritePlant::create(engine::Engine& engine, SceneHelper& scene,
                                                 std::vector<engine::ObjectPtr> images) {
  std::shared_ptr<SpritePlant> plant(new SpritePlant(engine, scene));
  plant->id = newInstanceId(engine.random());
  plant->images = std::move(images);
  // At least 1 even without images: level then equals maxLevel, and levelUp does nothing.
  plant->maxLevel = std::max<int>(1, static_cast<int>(plant->images.size()));
  for (const auto& image : plant->images) image->alpha = 0;
  plant->setLevel(std::nullopt, 1);
  plant->grownDone = false;
  return plant;
}

void SpritePlant::levelUp() {
  if (level == maxLevel) return;
  // Raised before setLevel, because the fade's completion compares the stored level, which
  // setLevel itself does not write.
  level = std::clamp(level + 1, 1, maxLevel);
  setLevel(level - 1, level);
}

void SpritePlant::setLevel(std::optional<int> fromLevel, int toLevel) {
  engine_.log().print("setLevel: " + std::to_string(toLevel));
  // Stages count from 1; one outside the list gives null, and its fade is skipped.
  const auto image = [this](int stage) -> engine::ObjectPtr {
    return stage >= 1 && stage <= static_cast<int>(images.size()) ? images[stage - 1] : nullptr;
  };
  auto& tweens = engine_.tweens();
  if (fromLevel) {
    if (const auto out = image(*fromLevel)) scene_.markRes(tweens.to(out, {.alpha = 0}, {.time = kFadeMs}));
  }
  const auto in = image(toLevel);
  if (!in) return;
  // The tween may outlast the plant, so its completion holds only a weak reference and does
  // nothing once the plant has gone.
  std::weak_ptr<SpritePlant> weak = weak_from_this();
  // The completion reads the level when it runs: two quick steps to the last stage both mark it grown.
  scene_.markRes(tweens.to(in, {.alpha = 1}, {.time = kFadeMs, .onComplete = [weak] {
                                                const auto self = weak.lock();
                                                if (!self) return;
                                                self->engine_.log().print("self.level, self.maxLevel: " +
                                                                          std::to_string(self->level) + ", " +
                                                                          std::to_string(self->maxLevel));
                                                if (self->level == self->maxLevel) self->grownDone = true;
                                              }}));
}

}  // namespace TrunelLib::kids_kit
