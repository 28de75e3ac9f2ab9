#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Display.h"

namespace engine {

class Errors;
class Log;

// Skeleton files as assets/skeletons/FORMAT.md describes them. Positions and sizes are scaled on
// reading; rotations are degrees clockwise, y grows downwards.

struct BoneData {
  std::string name;
  int parent = -1;
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, length = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  std::optional<std::string> attachment;  // the setup attachment
};

struct AttachmentData {
  std::string name, path;
  double x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

// Slot name to that slot's attachments, in the order they were added.
class Skin {
 public:
  explicit Skin(std::string name = "") : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  // Adds or replaces one entry.
  void setAttachment(const std::string& slot, AttachmentData attachment);
  // Copies every entry of other into this skin; an entry of the same slot and name is replaced.
  void addSkin(const Skin& other);
  const AttachmentData* attachment(const std::string& slot, const std::string& name) const;
  // The slot's entry added last, for a slot without a setup attachment.
  const AttachmentData* latest(const std::string& slot) const;
  bool empty() const { return slots_.empty(); }

 private:
  std::string name_;
  std::map<std::string, std::vector<AttachmentData>> slots_;
};

// A key-frame event: its values in the file's "events" table, which a key may override.
struct EventData {
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::optional<std::string> stringValue;
};

struct AnimationData {
  struct EventKey {
    double time = 0;
    EventData event;
  };
  struct Key {
    double time = 0, x = 0, y = 0;  // rotate keys use x as the angle
  };
  struct BoneTimelines {
    std::vector<Key> rotate, translate, scale;
  };
  struct AttachmentKey {
    double time = 0;
    std::optional<std::string> name;
  };
  std::string name;
  double duration = 0;                                    // seconds
  std::map<int, BoneTimelines> bones;                     // by bone index
  std::map<int, std::vector<AttachmentKey>> attachments;  // by slot index
  std::vector<EventKey> events;                           // by time
};

struct SkeletonData {
  std::vector<BoneData> bones;  // parents first
  std::vector<SlotData> slots;  // drawing order, back to front
  std::map<std::string, Skin> skins;
  std::map<std::string, AnimationData> animations;
  std::map<std::string, EventData> events;
  double width = 0, height = 0;

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;

  // The data of a skeleton file at a scale; an error text when it does not hold a skeleton.
  static std::optional<SkeletonData> parse(const nlohmann::json& j, double scale, std::string& error);
  // Reads and parses a file; logs and answers nothing when it is missing or malformed.
  static std::shared_ptr<const SkeletonData> readFile(const std::string& path, double scale, Log& log);
};

// Makes the display object of an attachment, sized attachment.width x attachment.height.
using AttachmentFactory = std::function<ObjectPtr(const AttachmentData&)>;

// A skeleton over its data, drawn as one group: each slot a group in drawing order, placed by its bone's
// world transform, holding the object of the attachment it shows.
class Skeleton {
 public:
  Skeleton(std::shared_ptr<const SkeletonData> data, AttachmentFactory factory);

  const std::shared_ptr<Group>& group() const { return group_; }
  const SkeletonData& data() const { return *data_; }

  // Bones and slots back to the setup pose; each slot shows its setup attachment, or, without one, the
  // skin's latest attachment for it.
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  // Uses a copy of skin (setSkin by name looks among the data's skins); takes effect with the next
  // setToSetupPose or setAttachment.
  void setSkin(const Skin& skin) { skin_ = skin; }
  bool setSkin(const std::string& name);
  const Skin& skin() const { return skin_; }
  // nullopt hides the slot. false when the slot or the attachment is unknown.
  bool setAttachment(const std::string& slot, const std::optional<std::string>& attachment);
  // nullopt also for a slot index out of range.
  std::optional<std::string> attachmentName(int slot) const {
    return has_slot(slot) ? slots_[static_cast<std::size_t>(slot)].attachment : std::nullopt;
  }

  bool flipX = false, flipY = false;
  // Places the slot groups from the bones' current local poses.
  void updateWorldTransform();

  struct BonePose {
    double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
  };
  // Null for an index out of range (the indices of another skeleton's data, say).
  BonePose* bone(int index) { return has_bone(index) ? &bones_[static_cast<std::size_t>(index)] : nullptr; }
  // A bone's world transform in the group's coordinates; null for an index out of range.
  const Affine* worldTransform(int bone) const {
    return has_bone(bone) ? &world_[static_cast<std::size_t>(bone)] : nullptr;
  }

 private:
  friend class AnimationState;
  bool has_bone(int i) const { return i >= 0 && static_cast<std::size_t>(i) < bones_.size(); }
  bool has_slot(int i) const { return i >= 0 && static_cast<std::size_t>(i) < slots_.size(); }
  void show(int slot, const std::optional<std::string>& name);
  struct SlotState {
    std::shared_ptr<Group> node;
    std::optional<std::string> attachment;
    std::map<std::string, std::pair<std::string, ObjectPtr>> objects;  // name to (image path, object)
  };
  std::shared_ptr<const SkeletonData> data_;
  AttachmentFactory factory_;
  std::shared_ptr<Group> group_;
  Skin skin_;
  std::vector<BonePose> bones_;
  std::vector<Affine> world_;
  std::vector<SlotState> slots_;
};

// The mix durations between animations of one skeleton data: a pair set with setMix, else the default.
class AnimationStateData {
 public:
  explicit AnimationStateData(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
  const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
  double defaultMix = 0;  // seconds
  void setMix(const std::string& from, const std::string& to, double seconds) {
    mixes_[{from, to}] = seconds;
  }
  double mix(const std::string& from, const std::string& to) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::map<std::pair<std::string, std::string>, double> mixes_;
};

// Animations by name on numbered tracks (the customers use track 0). A change of animation on a track
// crosses over from the pose of the one before during the mix of the pair (the one before plays on
// meanwhile); without a mix it is immediate. Notifications, each with the track and the animation's
// name:
// - start: the animation becomes the track's current one;
// - interrupt: it is replaced before its end (set over it, or a queued one's delay runs out first);
// - end: it stops being the current one: replaced, cleared, or a non-looping one at its end, while the
//   ending one is still the track's current one;
// - complete: it reaches the end of its duration, at every loop when it loops;
// - dispose: it is no longer applied (at its end, or once the mix away from it is over);
// - event: a key-frame event of the current animation is passed.
class AnimationState {
 public:
  using Callback = std::function<void(int track, const std::string& animation)>;
  using EventCallback = std::function<void(int track, const std::string& animation, const EventData& event)>;

  AnimationState(std::shared_ptr<const SkeletonData> data, Errors* errors = nullptr);
  AnimationState(std::shared_ptr<const AnimationStateData> mixes, Errors* errors = nullptr);
  Callback onStart, onInterrupt, onEnd, onComplete, onDispose;
  EventCallback onEvent;

  // Replaces the track's animation (and its queue). false for an unknown animation.
  bool setAnimation(int track, const std::string& name, bool loop);
  // Queues an animation: it starts delay seconds after the one before it starts, or, with a delay of
  // 0 or less, when that one ends (a looping one after one loop). An empty track starts it at once.
  bool addAnimation(int track, const std::string& name, bool loop, double delay = 0);
  void clearTrack(int track);
  // The track's current animation; nothing once a non-looping one has ended.
  std::optional<std::string> current(int track) const;
  double trackTime(int track) const;
  // The animation the track is mixing away from, while it does.
  std::optional<std::string> mixingFrom(int track) const;

  void update(double seconds);
  // Poses the skeleton at the tracks' times (from the setup pose of the bones).
  void apply(Skeleton& skeleton) const;

 private:
  struct Entry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    double delay = 0;  // queued entries
    double time = 0;
    bool ended = false;
  };
  struct Track {
    std::optional<Entry> current;
    std::vector<Entry> queue;
    std::optional<Entry> from;  // mixing away from it
    double mixTime = 0, mixDuration = 0;
  };
  // Makes entry the track's current one; the current one before it is mixed away from or disposed.
  void begin(int index, Entry entry);
  void end(int index);
  void dispose_from(Track& track, int index);
  void fire(const Callback& cb, int track, const std::string& name);
  // The completions and key-frame events of the track's current entry between two of its times.
  void passed(int index, const Entry& entry, double before, double after);
  std::shared_ptr<const SkeletonData> data_;
  std::shared_ptr<const AnimationStateData> mixes_;
  Errors* errors_;
  std::map<int, Track> tracks_;
};

}  // namespace engine
