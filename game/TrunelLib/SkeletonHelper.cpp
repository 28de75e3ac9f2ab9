#include "game/TrunelLib/SkeletonHelper.h"

#include "engine/Engine.h"

namespace TrunelLib {

std::shared_ptr<SkeletonHelper::Record> SkeletonHelper::load(engine::Group& parent, const std::string& folder,
                                                             const std::string& skeletonFile,
                                                             const std::string& animationName, double x,
                                                             double y) {
  auto data = engine::SkeletonData::readFile(engine_.files().resourcePath(folder + skeletonFile).string(), 1,
                                             engine_.log());
  if (!data) return nullptr;
  auto record = std::make_shared<Record>();
  auto* stage = &engine_.stage();
  record->skeleton =
      std::make_unique<engine::Skeleton>(data, [stage, folder](const engine::AttachmentData& a) {
        return stage->newImageRect(nullptr, folder + a.name + ".png", a.width, a.height);
      });
  record->group = record->skeleton->group();
  record->group->x = x;
  record->group->y = y;
  record->skeleton->flipX = record->skeleton->flipY = false;
  record->skeleton->setToSetupPose();
  record->state = std::make_unique<engine::AnimationState>(data, &engine_.errors());
  if (!record->state->setAnimation(0, animationName, true))
    engine_.log().print("SkeletonHelper: no animation " + animationName + " in " + skeletonFile);
  std::weak_ptr<Record> weak = record;
  auto* clock = &engine_.clock();
  auto previous = std::make_shared<std::optional<double>>();
  record->enterFrameListener = engine_.events().addFrameListener(weak, [weak, clock, previous](double) {
    const auto self = weak.lock();
    if (!self) return;
    const double now = clock->nowMs();
    const double delta = *previous ? (now - **previous) / 1000 : 0;
    *previous = now;  // taken at every frame, so hidden time is skipped
    if (!self->group->isVisible) return;
    self->state->update(delta);
    self->state->apply(*self->skeleton);
    self->skeleton->updateWorldTransform();
  });
  parent.insert(record->group);
  return record;
}

void SkeletonHelper::cleanUp(Record& record) {
  if (record.enterFrameListener) engine_.events().removeFrameListener(record.enterFrameListener);
  record.enterFrameListener = 0;
  if (record.group) record.group->removeSelf();
  record.group.reset();
}

}  // namespace TrunelLib
