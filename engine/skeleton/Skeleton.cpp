/*
 * Loads skeleton data from JSON, keeps a live skeleton of bones and slot groups, and plays
 * animations onto it. Parsing resolves bone and slot names to indices, so posing works on plain
 * vectors. AnimationState::update moves time forward and fires callbacks without touching a
 * skeleton; apply then samples the current entries, writes bone poses, switches attachments and
 * finishes with updateWorldTransform, which moves the slot groups. A frame therefore calls update
 * first and apply second. Track entries point into the shared SkeletonData, which the state keeps
 * alive. Callbacks may change tracks while update runs, so it looks its track up again after
 * firing them.
 */
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Errors.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr double kRadPerDeg = std::numbers::pi / 180;

// Scales first, then rotates, then moves. The first two values are where the x axis lands, the
// next two the y axis: 90 degrees with scales 2 and 1 gives 0, 2, -1, 0.
Affine pose_transform(double x, double y, double rotation, double sx, double sy) {
  const double cs = std::cos(rotation * kRadPerDeg), sn = std::sin(rotation * kRadPerDeg);
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// A missing key and a value of the wrong type both give the fallback, so such a field does not
// fail the load.
double number(const nlohmann::json& j, const char* key, double fallback) {
  const auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

// Missing, wrongly typed and empty strings look the same to the caller; parse takes an empty
// parent, path or attachment as not given.
std::string text(const nlohmann::json& j, const char* key) {
  const auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The value of a timeline at time t: linear between keys, the first or last value outside them.
AnimationData::Key sample(const std::vector<AnimationData::Key>& keys, double t) {
  // The list must not be empty, which callers test first. These two returns also guarantee that
  // the search below finds a key with another one before it.
  if (t <= keys.front().time) return keys.front();
  if (t >= keys.back().time) return keys.back();
  // With x 10 at time 1 and x 30 at time 3, t 1.5 gives f 0.25 and x 15. Among keys of equal time
  // the search lands behind the last, so the value jumps there instead of dividing by zero.
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](double time, const AnimationData::Key& k) { return time < k.time; });
  const auto& b = *next;
  const auto& a = *(next - 1);
  const double f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 0;
  return {t, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

}  // namespace

// --- Skin ----------------------------------------------------------------------------------------

void Skin::setAttachment(const std::string& slot, AttachmentData attachment) {
  auto& list = slots_[slot];
  // Dropping the old entry and appending the new one keeps names unique within a slot and makes
  // the last one set the answer of latest().
  std::erase_if(list, [&](const AttachmentData& a) { return a.name == attachment.name; });
  list.push_back(std::move(attachment));
}

void Skin::addSkin(const Skin& other) {
  // On equal names the other skin's entry replaces this one's, and the added entries become the
  // latest of their slots.
  for (const auto& [slot, list] : other.slots_)
    for (const AttachmentData& a : list) setAttachment(slot, a);
}

// The pointer leads into the skin's own list, so it must not be kept across a change to that
// slot's attachments.
const AttachmentData* Skin::attachment(const std::string& slot, const std::string& name) const {
  const auto it = slots_.find(slot);
  if (it == slots_.end()) return nullptr;
  for (const AttachmentData& a : it->second)
    if (a.name == name) return &a;
  return nullptr;
}

const AttachmentData* Skin::latest(const std::string& slot) const {
  const auto it = slots_.find(slot);
  return it == slots_.end() || it->second.empty() ? nullptr : &it->second.back();
}

// --- SkeletonData --------------------------------------------------------------------------------

int SkeletonData::findBone(const std::string& name) const {
  // With duplicate names the lowest index wins. The -1 for "not found" is also the parent value of
  // a root bone.
  for (std::size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int>(i);
  return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == name) return static_cast<int>(i);
  return -1;
}

// The order of the sections matters: slots look up bones, and animations look up bones, slots and
// events. An unknown parent or slot bone fails the load, while timelines of unknown bones or slots
// and undeclared events are dropped. scale multiplies positions and lengths, not angles or scale
// factors.
std::optional<SkeletonData> SkeletonData::parse(const nlohmann::json& j, double scale, std::string& error) {
  SkeletonData d;
  if (!j.is_object() || !j.contains("bones") || !j["bones"].is_array() || j["bones"].empty()) {
    error = "no bones";
    return std::nullopt;
  }
  if (const auto it = j.find("skeleton"); it != j.end() && it->is_object()) {
    d.width = number(*it, "width", 0) * scale;
    d.height = number(*it, "height", 0) * scale;
  }
  for (const auto& b : j["bones"]) {
    if (!b.is_object()) continue;
    BoneData bone{text(b, "name"),           -1,
                  number(b, "x", 0) * scale, number(b, "y", 0) * scale,
                  number(b, "rotation", 0),  number(b, "scaleX", 1),
                  number(b, "scaleY", 1),    number(b, "length", 0) * scale};
    const std::string parent = text(b, "parent");
    if (!parent.empty()) {
      // Only bones already stored can be found, so a parent's index is smaller than its child's.
      // updateWorldTransform relies on that order.
      bone.parent = d.findBone(parent);
      if (bone.parent < 0) {
        error = "bone " + bone.name + " comes before its parent " + parent;
        return std::nullopt;
      }
    }
    d.bones.push_back(std::move(bone));
  }
  if (const auto it = j.find("slots"); it != j.end() && it->is_array()) {
    for (const auto& s : *it) {
      if (!s.is_object()) continue;
      SlotData slot{text(s, "name"), d.findBone(text(s, "bone")), std::nullopt};
      if (slot.bone < 0) {
        error = "slot " + slot.name + " has no bone";
        return std::nullopt;
      }
      if (const std::string a = text(s, "attachment"); !a.empty()) slot.attachment = a;
      d.slots.push_back(std::move(slot));
    }
  }
  if (const auto it = j.find("skins"); it != j.end() && it->is_object()) {
    for (const auto& [skinName, slots] : it->items()) {
      Skin skin(skinName);
      if (!slots.is_object()) continue;
      for (const auto& [slotName, entries] : slots.items()) {
        if (!entries.is_object()) continue;
        for (const auto& [name, a] : entries.items()) {
          if (!a.is_object()) continue;
          // Without a path the entry's own name picks the image. The name stays the lookup key
          // either way.
          const std::string path = text(a, "path");
          skin.setAttachment(slotName, {name, path.empty() ? name : path, number(a, "x", 0) * scale,
                                        number(a, "y", 0) * scale, number(a, "rotation", 0),
                                        number(a, "width", 0) * scale, number(a, "height", 0) * scale});
        }
      }
      d.skins.emplace(skinName, std::move(skin));
    }
  }
  if (const auto it = j.find("events"); it != j.end() && it->is_object()) {
    for (const auto& [name, e] : it->items()) {
      if (!e.is_object()) continue;
      // The clamp has to come before the cast, since converting a double outside the range of int
      // is undefined.
      EventData event{name, static_cast<int>(std::clamp(number(e, "int", 0), -2147483648.0, 2147483647.0)),
                      number(e, "float", 0), std::nullopt};
      if (const auto str = e.find("string"); str != e.end() && str->is_string())
        event.stringValue = str->get<std::string>();
      d.events.emplace(name, std::move(event));
    }
  }
  if (const auto it = j.find("animations"); it != j.end() && it->is_object()) {
    for (const auto& [name, a] : it->items()) {
      if (!a.is_object()) continue;
      AnimationData anim;
      anim.name = name;
      anim.duration = std::max(0.0, number(a, "duration", 0));
      // Builds one timeline sorted by time, as the binary search in sample() needs, and stretches
      // anim.duration to the latest key so that a missing or short duration still covers it. The
      // sort is stable, so keys of equal time keep their file order. A null yKey leaves y at 0.
      auto keys = [&](const nlohmann::json& list, const char* xKey, const char* yKey, double unit,
                      double fallback) {
        std::vector<AnimationData::Key> out;
        if (!list.is_array()) return out;
        for (const auto& k : list)
          if (k.is_object())
            out.push_back({number(k, "time", 0), number(k, xKey, fallback) * unit,
                           yKey ? number(k, yKey, fallback) * unit : 0});
        std::stable_sort(out.begin(), out.end(),
                         [](const auto& l, const auto& r) { return l.time < r.time; });
        for (const auto& k : out) anim.duration = std::max(anim.duration, k.time);
        return out;
      };
      if (const auto bones = a.find("bones"); bones != a.end() && bones->is_object()) {
        for (const auto& [boneName, tl] : bones->items()) {
          const int bone = d.findBone(boneName);
          if (bone < 0 || !tl.is_object()) continue;
          AnimationData::BoneTimelines& t = anim.bones[bone];
          // A missing timeline comes back as null, which is not an array, so keys() returns an
          // empty list and the bone keeps its pose in that respect. Missing values default to no
          // change: 0 for turning and moving, 1 for scaling.
          t.rotate = keys(tl.value("rotate", nlohmann::json()), "angle", nullptr, 1, 0);
          t.translate = keys(tl.value("translate", nlohmann::json()), "x", "y", scale, 0);
          t.scale = keys(tl.value("scale", nlohmann::json()), "x", "y", 1, 1);
        }
      }
      if (const auto slots = a.find("slots"); slots != a.end() && slots->is_object()) {
        for (const auto& [slotName, tl] : slots->items()) {
          const int slot = d.findSlot(slotName);
          const auto list = tl.is_object() ? tl.value("attachment", nlohmann::json()) : nlohmann::json();
          if (slot < 0 || !list.is_array()) continue;
          auto& out = anim.attachments[slot];
          for (const auto& k : list) {
            if (!k.is_object()) continue;
            // A key without a name holds no value and empties the slot when it is reached.
            AnimationData::AttachmentKey key{number(k, "time", 0), std::nullopt};
            if (const std::string n = text(k, "name"); !n.empty()) key.name = n;
            out.push_back(key);
          }
          std::stable_sort(out.begin(), out.end(),
                           [](const auto& l, const auto& r) { return l.time < r.time; });
        }
      }
      if (const auto events = a.find("events"); events != a.end() && events->is_array()) {
        for (const auto& k : *events) {
          if (!k.is_object()) continue;
          // A key starts as a copy of the declared event and overrides the values it carries
          // itself.
          const auto declared = d.events.find(text(k, "name"));
          if (declared == d.events.end()) continue;
          AnimationData::EventKey key{std::max(0.0, number(k, "time", 0)), declared->second};
          if (k.contains("int"))
            key.event.intValue =
                static_cast<int>(std::clamp(number(k, "int", 0), -2147483648.0, 2147483647.0));
          key.event.floatValue = number(k, "float", key.event.floatValue);
          if (const auto str = k.find("string"); str != k.end() && str->is_string())
            key.event.stringValue = str->get<std::string>();
          // passed() looks no further than the duration, so an event beyond it has to lengthen the
          // animation to be fired.
          anim.duration = std::max(anim.duration, key.time);
          anim.events.push_back(std::move(key));
        }
        std::stable_sort(anim.events.begin(), anim.events.end(),
                         [](const auto& l, const auto& r) { return l.time < r.time; });
      }
      d.animations.emplace(name, std::move(anim));
    }
  }
  return d;
}

std::shared_ptr<const SkeletonData> SkeletonData::readFile(const std::string& path, double scale, Log& log) {
  const auto body = Files::read(path);
  if (!body) {
    log.print("skeleton: missing file " + path);
    return nullptr;
  }
  // With exceptions switched off, bad JSON yields a discarded value. Then parse is not called and
  // error keeps its initial text.
  const auto j = nlohmann::json::parse(*body, nullptr, false);
  std::string error = "not JSON";
  auto data = j.is_discarded() ? std::nullopt : parse(j, scale, error);
  if (!data) {
    log.print("skeleton: " + path + ": " + error);
    return nullptr;
  }
  return std::make_shared<const SkeletonData>(std::move(*data));
}

// --- Skeleton ------------------------------------------------------------------------------------

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, AttachmentFactory factory)
    : data_(std::move(data)), factory_(std::move(factory)), group_(std::make_shared<Group>()) {
  // The skin must be in place before setToSetupPose() below, which looks the slots' attachments up
  // in it.
  if (auto it = data_->skins.find("default"); it != data_->skins.end()) skin_ = it->second;
  bones_.resize(data_->bones.size());
  world_.resize(data_->bones.size());
  for (const SlotData& s : data_->slots) {
    SlotState state;
    // Each slot keeps one group for the skeleton's life, so switching attachments never disturbs
    // the order of slots within group_.
    state.node = std::make_shared<Group>();
    state.node->name = s.name;
    group_->insert(state.node);
    slots_.push_back(std::move(state));
  }
  setToSetupPose();
}

// Only the skin is exchanged. What the slots display stays as it is until they are shown again,
// for example by setSlotsToSetupPose().
bool Skeleton::setSkin(const std::string& name) {
  const auto it = data_->skins.find(name);
  if (it == data_->skins.end()) return false;
  skin_ = it->second;
  return true;
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
  // Must follow the bone reset, as it derives the slot groups' places from the bone poses.
  updateWorldTransform();
}

void Skeleton::setBonesToSetupPose() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones_[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY};
  }
}

void Skeleton::setSlotsToSetupPose() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const SlotData& s = data_->slots[i];
    std::optional<std::string> name = s.attachment;
    // A slot without a setup attachment takes the one set last for it in the skin; if the skin has
    // none either, the slot is emptied.
    if (!name)
      if (const AttachmentData* a = skin_.latest(s.name)) name = a->name;
    show(static_cast<int>(i), name);
  }
}

// nullopt empties the slot. An unknown slot, or a name the present skin lacks, changes nothing and
// returns false.
bool Skeleton::setAttachment(const std::string& slot, const std::optional<std::string>& attachment) {
  const int index = data_->findSlot(slot);
  if (index < 0 || (attachment && !skin_.attachment(slot, *attachment))) return false;
  show(index, attachment);
  return true;
}

// Hides the slot's objects, then reveals the one asked for. Hidden objects stay in s.objects, so
// going back and forth between names does not call the factory each time. A name the skin lacks
// counts as none.
void Skeleton::show(int slot, const std::optional<std::string>& name) {
  SlotState& s = slots_[slot];
  const AttachmentData* a = name ? skin_.attachment(data_->slots[slot].name, *name) : nullptr;
  s.attachment = a ? name : std::nullopt;
  for (auto& [n, made] : s.objects) made.second->isVisible = false;
  if (!a) return;
  // One object per slot and attachment name, made from the skin's entry the first time it shows (again
  // when a new skin gives the name another image).
  auto& [path, obj] = s.objects[a->name];
  if (!obj || path != a->path) {
    if (obj) obj->removeSelf();
    obj = factory_ ? factory_(*a) : nullptr;
    if (!obj) obj = std::make_shared<Group>();  // the factory made nothing: the slot stays empty
    path = a->path;
    s.node->insert(obj);
  }
  // Set at each showing, because another skin may place the same image differently.
  obj->x = a->x;
  obj->y = a->y;
  obj->rotation = a->rotation;
  obj->isVisible = true;
}

void Skeleton::updateWorldTransform() {
  for (std::size_t i = 0; i < bones_.size(); ++i) {
    const BonePose& p = bones_[i];
    const Affine local = pose_transform(p.x, p.y, p.rotation, p.scaleX, p.scaleY);
    const int parent = data_->bones[i].parent;
    // The parent's entry is already current, because parents come before their children.
    world_[i] = parent >= 0 ? world_[parent] * local : local;
  }
  // Taking the absolute value first keeps the group's size and makes repeated calls settle on one
  // sign instead of toggling it.
  group_->xScale = flipX ? -std::abs(group_->xScale) : std::abs(group_->xScale);
  group_->yScale = flipY ? -std::abs(group_->yScale) : std::abs(group_->yScale);
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    const Affine& m = world_[data_->slots[i].bone];
    Group& node = *slots_[i].node;
    // A bone's world transform as position, rotation and scale (a skew from non-uniform parent
    // scales under rotation is dropped).
    node.x = m.tx;
    node.y = m.ty;
    // xScale cannot be negative, so a mirrored bone shows in yScale through the sign of the
    // determinant: a world of a -1 and d 1 becomes half a turn with yScale -1. An x axis of length
    // zero gives yScale 0 rather than a division by zero.
    node.rotation = std::atan2(m.b, m.a) / kRadPerDeg;
    node.xScale = std::hypot(m.a, m.b);
    node.yScale = node.xScale > 0 ? (m.a * m.d - m.b * m.c) / node.xScale : 0;
  }
}

// --- AnimationState ------------------------------------------------------------------------------

double AnimationStateData::mix(const std::string& from, const std::string& to) const {
  // The pair is ordered: a mix set from one animation to another does not serve the way back,
  // which gets defaultMix unless set too.
  const auto it = mixes_.find({from, to});
  return it != mixes_.end() ? it->second : defaultMix;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data, Errors* errors)
    : data_(std::move(data)), errors_(errors) {}

// Members are initialised in the order the class declares them, so data_ must be declared before
// mixes_; otherwise mixes would be moved from before it is read here.
AnimationState::AnimationState(std::shared_ptr<const AnimationStateData> mixes, Errors* errors)
    : data_(mixes->skeletonData()), mixes_(std::move(mixes)), errors_(errors) {}

// Without errors_ the callback runs directly, and an exception it throws travels out through the
// calling method.
void AnimationState::fire(const Callback& cb, int track, const std::string& name) {
  if (!cb) return;
  if (errors_)
    errors_->guard("skeleton animation callback", [&] { cb(track, name); });
  else
    cb(track, name);
}

// The entry is only marked, not removed, so begin() can still mix from it.
void AnimationState::end(int index) {
  Track& t = tracks_[index];
  if (!t.current || t.current->ended) return;
  t.current->ended = true;  // an end callback that replaces the animation does not end it twice
  fire(onEnd, index, t.current->animation->name);
}

void AnimationState::dispose_from(Track& track, int index) {
  if (!track.from) return;
  // The name is copied and the mix cleared before the callback, which may change or erase the
  // track; the reference is not touched after it.
  const std::string name = track.from->animation->name;
  track.from.reset();
  track.mixTime = track.mixDuration = 0;
  fire(onDispose, index, name);
}

// Puts an entry on the track at time 0. The one before it either becomes the fading side, disposed
// when the mix is over, or with no mix time is disposed right after onStart.
void AnimationState::begin(int index, Entry entry) {
  entry.time = 0;
  entry.ended = false;
  const std::string name = entry.animation->name;
  std::optional<Entry> previous = tracks_[index].current;
  const double mix = previous && mixes_ ? mixes_->mix(previous->animation->name, name) : 0;
  dispose_from(tracks_[index], index);  // a mix under way is cut short
  // Looked up again, because the dispose callback may have erased the track.
  Track& t = tracks_[index];
  t.current = entry;
  if (previous && mix > 0) {
    t.from = previous;
    t.mixTime = 0;
    t.mixDuration = mix;
  }
  fire(onStart, index, name);
  if (previous && !(mix > 0)) fire(onDispose, index, previous->animation->name);
}

bool AnimationState::setAnimation(int track, const std::string& name, bool loop) {
  const auto it = data_->animations.find(name);
  if (it == data_->animations.end()) return false;
  Track& t = tracks_[track];
  // Emptied before the callbacks run, so what they queue is not wiped here. They follow in the
  // order interrupt (if still running), end, start, and dispose when nothing is mixed.
  t.queue.clear();
  if (t.current && !t.current->ended) fire(onInterrupt, track, t.current->animation->name);
  end(track);
  begin(track, {&it->second, loop, 0, 0, false});
  return true;
}

bool AnimationState::addAnimation(int track, const std::string& name, bool loop, double delay) {
  const auto it = data_->animations.find(name);
  if (it == data_->animations.end()) return false;
  Track& t = tracks_[track];
  // An idle track starts the animation at once, and the delay plays no part.
  if (!t.current && t.queue.empty()) {
    begin(track, {&it->second, loop, 0, 0, false});
    return true;
  }
  t.queue.push_back({&it->second, loop, delay, 0, false});
  return true;
}

void AnimationState::clearTrack(int track) {
  end(track);
  // The track is moved out and erased before the dispose callbacks, so an animation they set lands
  // on a fresh track and survives.
  Track t = std::move(tracks_[track]);
  tracks_.erase(track);
  dispose_from(t, track);
  if (t.current) fire(onDispose, track, t.current->animation->name);
}

std::optional<std::string> AnimationState::current(int track) const {
  const auto it = tracks_.find(track);
  if (it == tracks_.end() || !it->second.current) return std::nullopt;
  return it->second.current->animation->name;
}

double AnimationState::trackTime(int track) const {
  const auto it = tracks_.find(track);
  return it == tracks_.end() || !it->second.current ? 0 : it->second.current->time;
}

std::optional<std::string> AnimationState::mixingFrom(int track) const {
  const auto it = tracks_.find(track);
  if (it == tracks_.end() || !it->second.from) return std::nullopt;
  return it->second.from->animation->name;
}

// Fires the events and completions between two track times. A stretch includes its start but not
// its end, so an event on the border of two updates fires once; the animation's very end is
// included when the stretch completes it.
void AnimationState::passed(int index, const Entry& entry, double before, double after) {
  const AnimationData& a = *entry.animation;
  const std::string& name = a.name;
  const double d = a.duration;
  auto events_in = [&](double from, double to, bool through_end) {
    for (const auto& key : a.events)
      if (key.time >= from && (key.time < to || (through_end && key.time == to)) && onEvent) {
        if (errors_)
          errors_->guard("skeleton animation callback", [&] { onEvent(index, name, key.event); });
        else
          onEvent(index, name, key.event);
      }
  };
  if (!entry.loop || d <= 0) {
    // before == 0 lets an animation of duration 0 complete on its first update.
    const bool completes = after >= d && (before < d || before == 0);
    events_in(before, std::min(after, d), completes);
    if (completes) fire(onComplete, index, name);
    return;
  }
  // Loop by loop; a huge step fires the completions and events of its last hundred loops only.
  const double last = std::floor(after / d);
  // With d 2, before 1.5 and after 4.5, k runs from 0 to 2 over the local stretches 1.5 to 2, 0 to
  // 2 and 0 to 0.5; the first two complete a loop.
  for (double k = std::max(std::floor(before / d), last - 100); k <= last; ++k) {
    const double from = std::max(before - k * d, 0.0), to = std::min(after - k * d, d);
    const bool completes = to >= d && from < d;
    events_in(from, to, completes);
    if (completes) fire(onComplete, index, name);
  }
}

void AnimationState::update(double seconds) {
  if (seconds <= 0) return;
  std::vector<int> indices;
  // The indices are copied because callbacks may add or erase tracks during the loop. A track
  // index added meanwhile is first advanced by the next update.
  for (const auto& [index, t] : tracks_) indices.push_back(index);
  for (int index : indices) {
    if (!tracks_.contains(index)) continue;
    // The fading animation keeps playing during the mix. Disposing it fires a callback, so the
    // track's existence is checked again afterwards.
    if (Track& t = tracks_[index]; t.from) {
      t.from->time += seconds;
      t.mixTime += seconds;
      if (t.mixTime >= t.mixDuration) dispose_from(t, index);
    }
    if (!tracks_.contains(index)) continue;
    Track* t = &tracks_[index];
    if (!t->current) {
      if (t->queue.empty()) continue;
      Entry next = t->queue.front();
      t->queue.erase(t->queue.begin());
      begin(index, next);
      continue;
    }
    const double before = t->current->time;
    t->current->time += seconds;
    // A copy, since callbacks may replace the track's entry while passed() is still using it.
    const Entry cur = *t->current;
    const double duration = cur.animation->duration;
    if (!t->queue.empty()) {
      const double delay = t->queue.front().delay;
      // A delay counts from the start of the current animation; without one the next waits for its
      // end. Events are reported only up to that point, and the rest of the step is dropped: with
      // duration 2, a step from 1.9 to 2.2 reports 1.9 to 2 and the next begins at 0.
      const double startAt = delay > 0 ? delay : duration;
      if (cur.time >= startAt) {
        passed(index, cur, before, startAt);
        t = &tracks_[index];
        // If a callback emptied the queue or put another animation on the track, its choice
        // stands.
        if (t->queue.empty() || !t->current || t->current->animation != cur.animation) continue;
        Entry next = t->queue.front();
        t->queue.erase(t->queue.begin());
        // A delay that runs out before the animation's end cuts it short.
        if (delay > 0 && (cur.loop || startAt < duration)) fire(onInterrupt, index, cur.animation->name);
        end(index);
        begin(index, next);
        continue;
      }
    }
    if (!cur.loop && cur.time >= duration) {
      passed(index, cur, before, duration);
      t = &tracks_[index];
      if (!t->current || t->current->animation != cur.animation || t->current->ended) continue;
      // Held at the exact end, so the end callback does not read a time beyond the duration.
      t->current->time = duration;
      end(index);
      // Cleared unless the end callback set another animation.
      t = &tracks_[index];
      if (t->current && t->current->animation == cur.animation && t->current->ended) {
        // From here the track poses nothing, and apply() shows its bones in the setup pose unless
        // another track keys them.
        t->current.reset();
        fire(onDispose, index, cur.animation->name);
      }
      continue;
    }
    passed(index, cur, before, cur.time);
  }
}

namespace {

// The animation's local time: within the loop, or held at its end.
double local_time(const AnimationData& a, double time, bool loop) {
  // A looping time of 5 in a duration of 2 gives 1. Other times need no cut, as sample() holds the
  // last key by itself.
  return loop && a.duration > 0 ? std::fmod(time, a.duration) : time;
}

// Poses the bones an animation keys at a time, over their setup pose; the others keep what they have.
void pose_bones(const AnimationData& a, double time, const SkeletonData& data,
                std::vector<Skeleton::BonePose>& poses) {
  for (const auto& [bone, tl] : a.bones) {
    // An animation of other data may name bones this skeleton lacks.
    if (bone < 0 || static_cast<std::size_t>(bone) >= poses.size()) continue;
    // Key values are relative to the setup pose: rotation and translation add to it, scale
    // multiplies it. A setup rotation of 30 with a key of 15 gives 45.
    const BoneData& setup = data.bones[static_cast<std::size_t>(bone)];
    Skeleton::BonePose& pose = poses[static_cast<std::size_t>(bone)];
    if (!tl.rotate.empty()) pose.rotation = setup.rotation + sample(tl.rotate, time).x;
    if (!tl.translate.empty()) {
      const auto k = sample(tl.translate, time);
      pose.x = setup.x + k.x;
      pose.y = setup.y + k.y;
    }
    if (!tl.scale.empty()) {
      const auto k = sample(tl.scale, time);
      pose.scaleX = setup.scaleX * k.x;
      pose.scaleY = setup.scaleY * k.y;
    }
  }
}

Skeleton::BonePose blend(const Skeleton::BonePose& a, const Skeleton::BonePose& b, double f) {
  // Rotations turn the short way round.
  const double turn = std::remainder(b.rotation - a.rotation, 360.0);
  auto mix = [f](double x, double y) { return x + (y - x) * f; };
  return {mix(a.x, b.x), mix(a.y, b.y), a.rotation + turn * f, mix(a.scaleX, b.scaleX),
          mix(a.scaleY, b.scaleY)};
}

}  // namespace

void AnimationState::apply(Skeleton& skeleton) const {
  // pose_bones() leaves unkeyed bones alone, so without this reset the previous frame's pose would
  // linger on them. Slots are not reset and keep their attachments.
  skeleton.setBonesToSetupPose();
  const SkeletonData& data = skeleton.data();
  for (const auto& [index, t] : tracks_) {
    // A track visited later replaces the values of the bones it keys, since it poses them from the
    // setup pose again and not on top of earlier tracks.
    if (!t.current) continue;
    const AnimationData& a = *t.current->animation;
    const double time = local_time(a, t.current->time, t.current->loop);
    if (t.from && t.mixDuration > 0) {
      // The pose crosses over from the animation before, which plays on meanwhile.
      auto from = skeleton.bones_, to = skeleton.bones_;
      const AnimationData& before = *t.from->animation;
      pose_bones(before, local_time(before, t.from->time, t.from->loop), data, from);
      pose_bones(a, time, data, to);
      const double f = std::clamp(t.mixTime / t.mixDuration, 0.0, 1.0);
      for (std::size_t i = 0; i < skeleton.bones_.size(); ++i) skeleton.bones_[i] = blend(from[i], to[i], f);
    } else {
      pose_bones(a, time, data, skeleton.bones_);
    }
    // Attachments do not mix: only the current animation's keys count, from the first moment of a
    // crossfade.
    for (const auto& [slot, keys] : a.attachments) {
      const AnimationData::AttachmentKey* key = nullptr;
      for (const auto& k : keys)
        if (k.time <= time) key = &k;
      // Before the first key the slot keeps what it has. The slot check covers animations made for
      // other data, and the name comparison spares show() when nothing changes.
      if (key && skeleton.has_slot(slot) && key->name != skeleton.attachmentName(slot))
        skeleton.show(slot, key->name);
    }
  }
  // Comes last, once all tracks have written their poses, so that the slot groups follow the final
  // bones.
  skeleton.updateWorldTransform();
}

}  // namespace engine
