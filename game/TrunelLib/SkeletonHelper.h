// Loads a skeletal animation through the platform's runtime, starts one animation looping on it and
// drives it every frame while its group is visible; hidden, it stands still and goes on from the same
// point when shown again. A second loader reads skeletons with a texture atlas from "data/".
#pragma once

#include <memory>
#include <optional>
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

  // What loadSkeleton answers.
  struct AtlasRecord {
    std::shared_ptr<engine::Skeleton> skeleton;
    std::shared_ptr<engine::AnimationState> state;
  };

  // The runtime's demo atlas: a skeleton over it plays walk, jump and run in turn.
  static constexpr const char* kDemoAtlas = "sprout.atlas";
  static constexpr double kDefaultMix = 0.2, kDemoMix = 0.4;

  explicit SkeletonHelper(engine::Engine& engine) : engine_(engine) {}

  // The skeleton of the resource folder + skeletonFile, each attachment the image folder + its name +
  // ".png", in a group at (x, y) in parent, animationName looping on track 0. Null when the file holds
  // no skeleton.
  std::shared_ptr<Record> load(engine::Group& parent, const std::string& folder,
                               const std::string& skeletonFile, const std::string& animationName,
                               double x = 0, double y = 0);
  // Stops driving the skeleton and removes its group.
  void cleanUp(Record& record);

  // The skeleton of "data/" + skeletonFile at a scale, its images the regions of the atlas "data/" +
  // atlasFile (pages from "data/"), drawn flipped on the y axis, in a hidden group named skeletonFile
  // at (x, y) on the stage, wearing skinName when given; animationName loops on track 0 (the demo atlas
  // plays its own). Mixes take 0.2 s unless set otherwise; the state's notifications are logged. It is
  // driven every frame while its group is visible, until the group leaves the display. Null when a file
  // can't be read.
  std::shared_ptr<AtlasRecord> loadSkeleton(const std::string& atlasFile, const std::string& skeletonFile,
                                            double x, double y, double scale,
                                            const std::string& animationName,
                                            const std::optional<std::string>& skinName = std::nullopt);

 private:
  engine::Engine& engine_;
};

}  // namespace TrunelLib
