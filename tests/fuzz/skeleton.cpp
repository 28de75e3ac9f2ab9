// A skeleton file as the customers and the toolkit read it, posed in every skin and played through every
// animation, as their frame listeners do.
#include "engine/skeleton/Skeleton.h"

#include "FuzzRun.h"
#include "Targets.h"

int fuzz::skeleton(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzRun run;
  run.write_document("skeleton.json", fuzz::input_text(data, size));
  auto& engine = run.engine();
  const auto skeleton_data =
      engine::SkeletonData::readFile((run.documents() / "skeleton.json").string(), 0.5, engine.log());
  if (!skeleton_data) return 0;
  auto& stage = engine.stage();
  engine::Skeleton skeleton(skeleton_data, [&stage](const engine::AttachmentData& a) {
    return stage.newImageRect(nullptr, a.name + ".png", a.width, a.height);
  });
  stage.root().insert(skeleton.group());
  skeleton.setToSetupPose();
  for (const auto& [name, skin] : skeleton_data->skins) {
    skeleton.setSkin(name);
    skeleton.setToSetupPose();
  }
  engine::AnimationState state(skeleton_data, &engine.errors());
  for (const auto& [name, animation] : skeleton_data->animations) {
    state.setAnimation(0, name, true);
    state.addAnimation(0, name, false, animation.duration / 2);
    for (int step = 0; step < 4; ++step) {
      state.update(1.0 / 3);
      state.apply(skeleton);
      skeleton.updateWorldTransform();
    }
  }
  return 0;
}
