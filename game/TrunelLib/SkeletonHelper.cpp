/*
 * Builds skeletons from resource files, starts an animation on track 0 and registers a frame
 * listener that moves the pose on. Both loaders share driver for the timing and advance for the
 * pose, and both return null before anything reaches the display when the skeleton data can't be
 * read. They differ in how driving ends: load keeps the listener's id in its record for cleanUp,
 * while loadSkeleton registers its listener on the group. Failing to find the skin or to start
 * animationName is logged, and the record is still returned.
 */
#include "game/TrunelLib/SkeletonHelper.h"

#include <charconv>
#include <functional>
#include <optional>

#include "engine/Engine.h"
#include "engine/skeleton/Atlas.h"

namespace TrunelLib {

namespace {

constexpr const char* kDataFolder = "data/";

// The per-frame function of both loaders: the state advances by the time since the previous frame while
// the group is visible. The previous time is taken at every frame, so hidden time is skipped, not caught
// up; the first frame advances by nothing.
engine::Events::FrameListener driver(engine::Clock& clock, std::function<void(double seconds)> step) {
  // Held through a shared pointer, so copies of the listener go on from the same previous time. A
  // value captured directly could not be changed inside this lambda.
  auto previous = std::make_shared<std::optional<double>>();
  return [&clock, step = std::move(step), previous](double) {
    const double now = clock.nowMs();
    // The clock counts milliseconds and the animation state takes seconds: frames at 1000 and 1016
    // give 0.016.
    const double delta = *previous ? (now - **previous) / 1000 : 0;
    *previous = now;
    step(delta);
  };
}

// The order matters: the time moves first, then the state poses the bones, and the world
// transforms are worked out from that pose. Updating the transforms earlier would show the pose of
// the previous frame.
void advance(engine::AnimationState& state, engine::Skeleton& skeleton, double seconds) {
  state.update(seconds);
  state.apply(skeleton);
  skeleton.updateWorldTransform();
}

// Logs every notification of the state as "TRACK start: NAME", ... "TRACK event: NAME, EVENT, INT,
// FLOAT, 'TEXT'".
void log_notifications(engine::AnimationState& state, engine::Log& log) {
  auto line = [&log](const char* what) {
    return [&log, what](int track, const std::string& animation) {
      log.print(std::to_string(track) + " " + what + ": " + animation);
    };
  };
  state.onStart = line("start");
  state.onInterrupt = line("interrupt");
  state.onEnd = line("end");
  state.onComplete = line("complete");
  state.onDispose = line("dispose");
  state.onEvent = [&log](int track, const std::string& animation, const engine::EventData& e) {
    // std::to_chars writes no terminating zero, so the text is built from the range up to end.
    char real[32];
    const auto end = std::to_chars(real, real + sizeof real, e.floatValue).ptr;  // the shortest form
    log.print(std::to_string(track) + " event: " + animation + ", " + e.name + ", " +
              std::to_string(e.intValue) + ", " + std::string(real, end) + ", '" +
              e.stringValue.value_or("") + "'");
  };
}

}  // namespace

std::shared_ptr<SkeletonHelper::Record> SkeletonHelper::load(engine::Group& parent, const std::string& folder,
                                                             const std::string& skeletonFile,
                                                             const std::string& animationName, double x,
                                                             double y) {
  auto data = engine::SkeletonData::readFile(engine_.files().resourcePath(folder + skeletonFile).string(), 1,
                                             engine_.log());
  if (!data) return nullptr;
  auto record = std::make_shared<Record>();
  auto* stage = &engine_.stage();
  // The folder is captured by value, so the factory does not depend on the caller's string.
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
  // The listener uses a raw pointer to the record; a shared one inside it would keep the record
  // alive for as long as the listener is registered.
  record->enterFrameListener =
      engine_.events().addFrameListener(record, driver(engine_.clock(), [self = record.get()](double delta) {
                                          if (self->group->isVisible)
                                            advance(*self->state, *self->skeleton, delta);
                                        }));
  parent.insert(record->group);
  return record;
}

std::shared_ptr<SkeletonHelper::AtlasRecord> SkeletonHelper::loadSkeleton(
    const std::string& atlasFile, const std::string& skeletonFile, double x, double y, double scale,
    const std::string& animationName, const std::optional<std::string>& skinName) {
  auto& files = engine_.files();
  auto& log = engine_.log();
  auto atlas = engine::Atlas::readFile(files.resourcePath(kDataFolder + atlasFile).string(), log);
  if (!atlas) return nullptr;
  auto data =
      engine::SkeletonData::readFile(files.resourcePath(kDataFolder + skeletonFile).string(), scale, log);
  if (!data) return nullptr;
  auto record = std::make_shared<AtlasRecord>();
  record->skeleton = std::make_shared<engine::Skeleton>(
      data, engine::atlas_attachment_factory(engine_.stage(), atlas, kDataFolder, true, log));
  auto& skeleton = *record->skeleton;
  skeleton.flipY = true;
  const auto& group = skeleton.group();
  group->x = x;
  group->y = y;
  if (skinName && !skeleton.setSkin(*skinName))
    log.print("SkeletonHelper: no skin " + *skinName + " in " + skeletonFile);
  skeleton.setToSetupPose();

  auto mixes = std::make_shared<engine::AnimationStateData>(data);
  mixes->defaultMix = kDefaultMix;
  // For the demo atlas the two changes it makes, walk to jump and jump to run, get the longer mix;
  // the default covers the rest.
  const bool demo = atlasFile == kDemoAtlas;
  if (demo) {
    mixes->setMix("walk", "jump", kDemoMix);
    mixes->setMix("jump", "run", kDemoMix);
  }
  record->state = std::make_shared<engine::AnimationState>(mixes, &engine_.errors());
  auto& state = *record->state;
  // Hidden until the caller shows it. The driver keeps taking the time meanwhile, so a group shown
  // after 5 s starts from its first pose and does not leap 5 s ahead.
  group->isVisible = false;
  group->name = skeletonFile;
  // Connected before the first animation is set, so that its start can be logged too.
  log_notifications(state, log);
  // The demo ignores animationName: walk loops first, jump is queued behind it with a delay of 3
  // and plays once, and run is queued last and loops.
  if (demo) {
    state.setAnimation(0, "walk", true);
    state.addAnimation(0, "jump", false, 3);
    state.addAnimation(0, "run", true, 0);
  } else if (!state.setAnimation(0, animationName, true)) {
    log.print("SkeletonHelper: no animation " + animationName + " in " + skeletonFile);
  }
  engine_.stage().root().insert(group);

  // Driven while the group is on the display; it keeps the skeleton and its state alive meanwhile, and
  // lets go of them once the group has left.
  engine_.events().addFrameListener(
      group, driver(engine_.clock(),
                    [g = group.get(), skeleton = record->skeleton, state = record->state](double delta) {
                      if (g->isVisible) advance(*state, *skeleton, delta);
                    }));
  return record;
}

// A second call on the same record does nothing, since the id is back at 0 and the group pointer
// is empty. The skeleton and its state stay in the record until that is destroyed.
void SkeletonHelper::cleanUp(Record& record) {
  if (record.enterFrameListener) engine_.events().removeFrameListener(record.enterFrameListener);
  record.enterFrameListener = 0;
  if (record.group) record.group->removeSelf();
  record.group.reset();
}

}  // namespace TrunelLib
