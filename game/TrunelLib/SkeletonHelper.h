// Loads a skeletal animation through the platform's runtime, starts one animation looping on it and
// drives it every frame while its group is visible; hidden, it stands still and goes on from the same
// point when shown again.
#pragma once

#include <memory>
#include <string>

#include "engine/Events.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

class SkeletonHelper {
 public:
  struct Record {
    std::unique_ptr<engine::Skeleton> skeleton;
    std::unique_ptr<engine::AnimationState> state;
    engine::ListenerId enterFrameListener = 0;
    std::shared_ptr<engine::Group> group;
  };

  explicit SkeletonHelper(engine::Engine& engine) : engine_(engine) {}

  // The skeleton of the resource folder + skeletonFile, each attachment the image folder + its name +
  // ".png", in a group at (x, y) in parent, animationName looping on track 0. Null when the file holds
  // no skeleton.
  std::shared_ptr<Record> load(engine::Group& parent, const std::string& folder,
                               const std::string& skeletonFile, const std::string& animationName,
                               double x = 0, double y = 0);
  // Stops driving the skeleton and removes its group.
  void cleanUp(Record& record);

 private:
  engine::Engine& engine_;
};

}  // namespace TrunelLib
