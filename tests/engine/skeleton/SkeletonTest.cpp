#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "engine/skeleton/Skeleton.h"
#include "support/TestPaths.h"

namespace {

using engine::AnimationState;
using engine::Skeleton;
using engine::SkeletonData;

const char* kSkeleton = R"({
  "skeleton": {"name": "t", "width": 100, "height": 200},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 90},
    {"name": "hand", "parent": "arm", "x": 20, "y": 0}
  ],
  "slots": [{"name": "body", "bone": "root", "attachment": null},
            {"name": "hat", "bone": "hand", "attachment": null}],
  "skins": {
    "default": {},
    "body": {"body": {"torso": {"path": "torso", "x": 0, "y": -10, "width": 40, "height": 60}}},
    "hat_1": {"hat": {"hat_1": {"path": "hat_1", "x": 2, "y": 0, "width": 20, "height": 10}}},
    "hat_2": {"hat": {"hat_2": {"path": "hat_2", "x": 4, "y": 0, "width": 24, "height": 12}}}
  },
  "events": {"ping": {"int": 7, "float": 0.5, "string": "hi"}},
  "animations": {
    "wave": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": -90}]}},
             "slots": {"hat": {"attachment": [{"time": 0.5, "name": null}]}},
             "events": [{"time": 0.75, "name": "ping", "int": 9, "string": "there"}, {"time": 0.5, "name": "nope"},
                        {"time": 0.25, "name": "ping"}]},
    "hop": {"duration": 0.5, "bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0},
                                                              {"time": 0.5, "x": 0, "y": -40}]}}}
  }
})";

std::shared_ptr<const SkeletonData> load(double scale) {
  std::string error;
  auto d = SkeletonData::parse(nlohmann::json::parse(kSkeleton), scale, error);
  EXPECT_TRUE(d) << error;
  return std::make_shared<const SkeletonData>(std::move(*d));
}

struct Made {
  std::vector<std::string> paths;
  engine::AttachmentFactory factory() {
    return [this](const engine::AttachmentData& a) {
      paths.push_back(a.path);
      auto r = std::make_shared<engine::Rect>(a.width, a.height);
      r->name = a.path;
      return r;
    };
  }
};

engine::Skin combined(const SkeletonData& d, std::initializer_list<const char*> names) {
  engine::Skin skin("combined");
  for (const char* n : names) skin.addSkin(d.skins.at(n));
  return skin;
}

// The hand hangs 20 scaled units below the arm's end: the arm turns its children 90 degrees
// clockwise (y down), so its x axis points down the screen.
TEST(Skeleton, SetupPosePlacesSlotsByTheirBonesAtTheScale) {
  auto data = load(0.5);
  Made made;
  Skeleton s(data, made.factory());
  s.setSkin(combined(*data, {"body", "hat_1"}));
  s.setToSetupPose();
  const auto& hat = s.group()->child(1);
  EXPECT_NEAR(hat->x, 5, 1e-9);
  EXPECT_NEAR(hat->y, 10, 1e-9);
  EXPECT_NEAR(hat->rotation, 90, 1e-9);
  const auto& hatImage = static_cast<engine::Group&>(*hat).child(0);
  EXPECT_EQ(hatImage->width(), 10);
  EXPECT_EQ(hatImage->x, 1);
}

// Skins added later win in their slots; the factory makes each attachment once.
TEST(Skeleton, MergedSkinsDressEverySlot) {
  auto data = load(1);
  Made made;
  Skeleton s(data, made.factory());
  s.setSkin(combined(*data, {"body", "hat_1", "hat_2"}));
  s.setToSetupPose();
  EXPECT_EQ(s.attachmentName(0), "torso");
  EXPECT_EQ(s.attachmentName(1), "hat_2");
  EXPECT_EQ(made.paths, (std::vector<std::string>{"torso", "hat_2"}));
  s.setToSetupPose();
  EXPECT_EQ(made.paths.size(), 2u);
  EXPECT_FALSE(s.setAttachment("hat", "crown")) << "not in the skin in use";
  EXPECT_TRUE(s.setAttachment("hat", "hat_1"));
  EXPECT_EQ(made.paths.back(), "hat_1");
  EXPECT_TRUE(s.setAttachment("hat", std::nullopt));
  EXPECT_EQ(s.attachmentName(1), std::nullopt);
}

struct Calls {
  std::vector<std::string> log;
  AnimationState* state = nullptr;
  void hook(AnimationState& st) {
    state = &st;
    st.onStart = [this](int track, const std::string& n) {
      log.push_back("start " + n + " " + std::to_string(track));
    };
    // The ending animation is still the current one when its end is told.
    st.onEnd = [this](int, const std::string& n) {
      log.push_back("end " + n + " current " + *state->current(0));
    };
  }
};

TEST(Skeleton, EndCallbackOnReplacementAndAtTheEnd) {
  auto data = load(1);
  AnimationState st(data);
  Calls calls;
  calls.hook(st);
  EXPECT_TRUE(st.setAnimation(0, "wave", false));
  st.update(0.4);
  EXPECT_TRUE(st.setAnimation(0, "hop", false));  // replaced before its end
  st.update(0.6);                                 // hop (0.5 s) ends
  EXPECT_EQ(st.current(0), std::nullopt);
  st.update(1);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"start wave 0", "end wave current wave", "start hop 0",
                                                 "end hop current hop"}));
  EXPECT_FALSE(st.setAnimation(0, "missing", false));
}

TEST(Skeleton, LoopsNeverEndAndQueuedAnimationsFollow) {
  auto data = load(1);
  AnimationState st(data);
  Calls calls;
  calls.hook(st);
  st.setAnimation(0, "hop", true);
  st.update(2.3);
  EXPECT_EQ(calls.log, std::vector<std::string>{"start hop 0"});
  st.setAnimation(0, "hop", false);
  st.addAnimation(0, "wave", true);
  st.update(0.6);
  EXPECT_EQ(st.current(0), "wave");
  EXPECT_EQ(calls.log.back(), "start wave 0");
}

// Every notification of a track in turn, with the key-frame events a loop passes (an undeclared one is
// left out) and the interruption by a queued animation whose delay runs out first.
TEST(Skeleton, NotificationsTellEachStepOfATrack) {
  AnimationState st(load(1));
  std::vector<std::string> log;
  auto tell = [&log](const char* what) {
    return [&log, what](int track, const std::string& n) {
      log.push_back(std::string(what) + " " + n + " " + std::to_string(track));
    };
  };
  st.onStart = tell("start");
  st.onInterrupt = tell("interrupt");
  st.onEnd = tell("end");
  st.onComplete = tell("complete");
  st.onDispose = tell("dispose");
  st.onEvent = [&log](int, const std::string& n, const engine::EventData& e) {
    log.push_back("event " + n + " " + e.name + " " + std::to_string(e.intValue) + " " +
                  std::to_string(e.floatValue) + " " + e.stringValue.value_or("-"));
  };
  st.setAnimation(1, "wave", true);
  st.update(1.1);
  st.setAnimation(1, "hop", false);
  st.update(0.6);
  EXPECT_EQ(log, (std::vector<std::string>{"start wave 1", "event wave ping 7 0.500000 hi",
                                           "event wave ping 9 0.500000 there", "complete wave 1",
                                           "interrupt wave 1", "end wave 1", "start hop 1", "dispose wave 1",
                                           "complete hop 1", "end hop 1", "dispose hop 1"}));
  log.clear();
  st.setAnimation(0, "wave", false);
  st.addAnimation(0, "hop", false, 0.5);
  st.update(0.6);
  EXPECT_EQ(log,
            (std::vector<std::string>{"start wave 0", "event wave ping 7 0.500000 hi", "interrupt wave 0",
                                      "end wave 0", "start hop 0", "dispose wave 0"}));
  log.clear();
  st.clearTrack(0);
  EXPECT_EQ(log, (std::vector<std::string>{"end hop 0", "dispose hop 0"}));
}

// A change crosses over from the pose of the animation before, which plays on, for the pair's mix time
// (the default for other pairs); without mixes a change is immediate.
TEST(Skeleton, MixesCrossOverFromThePoseBefore) {
  auto data = load(1);
  Made made;
  Skeleton s(data, made.factory());
  auto mixes = std::make_shared<engine::AnimationStateData>(data);
  mixes->defaultMix = 0.2;
  mixes->setMix("wave", "hop", 0.5);
  AnimationState st(mixes);
  st.setAnimation(0, "wave", false);
  st.update(0.5);
  st.setAnimation(0, "hop", true);
  EXPECT_EQ(st.mixingFrom(0), "wave");
  st.update(0.25);
  st.apply(s);
  // Halfway: the arm between wave at 0.75 s (90 - 67.5) and its setup (90), the root halfway up to hop's
  // -20 at 0.25 s.
  EXPECT_NEAR(s.group()->child(1)->rotation, (22.5 + 90) / 2, 1e-9);
  EXPECT_NEAR(s.group()->child(0)->y, -10, 1e-9);
  st.update(0.3);
  EXPECT_EQ(st.mixingFrom(0), std::nullopt);
  st.setAnimation(0, "wave", false);
  EXPECT_EQ(st.mixingFrom(0), "hop");
  st.update(0.21);
  EXPECT_EQ(st.mixingFrom(0), std::nullopt) << "the default mix";

  AnimationState plain(data);
  plain.setAnimation(0, "wave", false);
  plain.setAnimation(0, "hop", false);
  EXPECT_EQ(plain.mixingFrom(0), std::nullopt);
}

TEST(Skeleton, AnimationPosesBonesBetweenKeysAndSwitchesAttachments) {
  auto data = load(1);
  Made made;
  Skeleton s(data, made.factory());
  s.setSkin(combined(*data, {"body", "hat_1"}));
  s.setToSetupPose();
  AnimationState st(data);
  st.setAnimation(0, "wave", false);
  st.update(0.25);
  st.apply(s);
  EXPECT_NEAR(s.group()->child(1)->rotation, 90 - 22.5, 1e-9);
  EXPECT_EQ(s.attachmentName(1), "hat_1");
  st.update(0.5);
  st.apply(s);
  EXPECT_EQ(s.attachmentName(1), std::nullopt);
}

TEST(Skeleton, UnreadableFilesGiveNothingAndALogLine) {
  testing_support::TempDir dir;
  engine::Log log;
  std::vector<std::string> lines;
  log.setTap([&](std::string_view l) { lines.emplace_back(l); });
  const auto bad = dir.path() / "bad.json";
  for (const char* body : {"{not json", R"({"bones": []})", R"({"bones": [{"name": "a", "parent": "b"}]})"}) {
    std::ofstream(bad) << body;
    EXPECT_EQ(SkeletonData::readFile(bad.string(), 1, log), nullptr) << body;
  }
  EXPECT_EQ(SkeletonData::readFile((dir.path() / "none.json").string(), 1, log), nullptr);
  EXPECT_EQ(lines.size(), 4u);
}

// Indices of one skeleton's data are no indices of another's: out of range, a lookup answers nothing,
// and an animation of larger data poses only the bones and slots the skeleton has.
TEST(Skeleton, IndicesOutOfRangeAnswerNothing) {
  std::string error;
  auto small = std::make_shared<const SkeletonData>(*SkeletonData::parse(
      nlohmann::json::parse(R"({"bones": [{"name": "root"}], "slots": [{"name": "body", "bone": "root"}]})"),
      1, error));
  Made made;
  Skeleton s(small, made.factory());
  EXPECT_EQ(s.bone(1), nullptr);
  EXPECT_EQ(s.bone(-1), nullptr);
  EXPECT_EQ(s.worldTransform(2), nullptr);
  EXPECT_EQ(s.attachmentName(1), std::nullopt);
  ASSERT_NE(s.bone(0), nullptr);

  AnimationState st(load(1));  // three bones, two slots
  ASSERT_TRUE(st.setAnimation(0, "wave", true));
  st.update(0.75);
  st.apply(s);
  EXPECT_EQ(s.bone(0)->rotation, 0);
}

}  // namespace
