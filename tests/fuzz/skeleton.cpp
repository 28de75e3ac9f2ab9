// A skeleton file as the customers and the toolkit read it, posed in every skin and played through every
// animation, as their frame listeners do.
#include "FuzzRun.h"
#include "Readers.h"
#include "Targets.h"

int fuzz::skeleton(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.write_document("skeleton.json", fuzz::input_text(data, size));
  auto& engine = run.engine();
  const auto skeleton_data =
      engine::SkeletonData::readFile((run.documents() / "skeleton.json").string(), 0.5, engine.log());
  if (skeleton_data) fuzz::pose_and_play(engine, skeleton_data);
  return 0;
}
