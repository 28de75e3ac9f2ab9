// The skeleton reader alone: the document parsed into skeleton data, which is then posed and played.
#include <memory>
#include <string>

#include "FuzzRun.h"
#include "Readers.h"
#include "Targets.h"
#include "engine/Json.h"

int fuzz::skeleton_reader(const std::uint8_t* data, std::size_t size) {
  const auto document = engine::parse_json(fuzz::input_text(data, size));
  if (!document) return 0;
  std::string error;
  auto skeleton_data = engine::SkeletonData::parse(*document, 0.5, error);
  if (!skeleton_data) return 0;
  auto& run = fuzz::FuzzRun::clean();
  fuzz::pose_and_play(run.engine(), std::make_shared<const engine::SkeletonData>(std::move(*skeleton_data)));
  return 0;
}
