/*
 * Wraps a display group together with what hangs on it, so that one call pauses or frees the whole
 * tree. A ManagedObject keeps named items, groups, layers, timers and tweens in its maps, while
 * its own tween, timer, sound channel and mask sit in the shared ObjectFields, looked up by
 * display object. LibObject hands each object the engine, those fields and the sound lookup.
 * Nested managed objects are held as items, so destroy() and pause() recurse through them. Once an
 * object is destroyed, its methods that cancel, play or pause do nothing.
 */
#include "game/shell/lib_object.h"

#include "engine/Engine.h"
#include "game/shell/fields.h"
#include "game/shell/object_fields.h"
#include "game/shell/ui_effects.h"

namespace shell {

LibObject::LibObject(engine::Engine& engine, ObjectFields& fields, UiEffects& effects,
                     const nlohmann::json& settings, engine::Audio* audio)
    : engine_(engine), fields_(fields), effects_(effects), settings_(settings), audio_(audio) {}

void LibObject::log(const std::string& message) const {
  if (!is_true(settings_, "debug")) return;
  engine_.log().print("OBJECT (" + std::to_string(engine_.clock().epochSeconds()) + "): " + message);
}

std::optional<LibObject::LoadedSound> LibObject::find_sound(const std::string& name) const {
  if (!sound_lookup_) return std::nullopt;
  return sound_lookup_(name);
}

ManagedObject::Item::Item(std::shared_ptr<ManagedObject> m, int) : managed(std::move(m)) {
  if (managed) object = managed->group();
}

ManagedObject::ManagedObject(LibObject& lib, const ObjectParams& params) : lib_(lib) {
  auto& stage = lib.engine().stage();
  // A container needs both dimensions; if one is absent, a plain group that does not clip is made
  // instead. A width of 0 still counts as given.
  if (params.is_container && params.width && params.height)
    group_ = stage.newContainer(nullptr, *params.width, *params.height);
  else
    group_ = stage.newGroup(nullptr);
}

engine::Tween& ManagedObject::transition() { return lib_.fields().tween(*group_, "transition"); }
engine::Timer& ManagedObject::timer() { return lib_.fields().timer(*group_, "timer"); }
std::optional<int>& ManagedObject::sound_channel() { return lib_.fields().of(*group_).sound_channel; }
std::optional<std::string>& ManagedObject::mask() { return lib_.fields().of(*group_).mask; }

// Without a name this cancels the group's own tween in ObjectFields; with one, an entry of the
// transitions map. An unknown name is ignored. cancel_timer follows the same pattern.
void ManagedObject::cancel_transition(const std::optional<std::string>& name) {
  if (destroyed_) return;
  auto& tweens = lib_.engine().tweens();
  if (!name) {
    tweens.cancel(transition());
    // The handle is emptied as well, so a later pause or destroy does not act on the cancelled
    // tween.
    transition() = {};
    return;
  }
  if (auto it = transitions.find(*name); it != transitions.end()) {
    tweens.cancel(it->second);
    transitions.erase(it);
  }
}

void ManagedObject::cancel_timer(const std::optional<std::string>& name) {
  if (destroyed_) return;
  auto& t = lib_.engine().timers();
  if (!name) {
    t.cancel(timer());
    timer() = {};
    return;
  }
  if (auto it = timers.find(*name); it != timers.end()) {
    t.cancel(it->second);
    timers.erase(it);
  }
}

void ManagedObject::stop_channel(int channel) {
  if (auto* audio = lib_.audio()) audio->stop(channel);
}

void ManagedObject::cancel_sound() {
  if (destroyed_) return;
  auto& channel = sound_channel();
  if (channel && *channel > 0) {
    stop_channel(*channel);
    channel.reset();
    // A fade is still pending, so the next completion callback must leave the channel field alone:
    // by then it may hold the channel of a newer sound.
    if (sound_fading) dont_nil_channel = true;
  }
}

void ManagedObject::fade_sound(double time) {
  if (destroyed_) return;
  if (auto channel = sound_channel()) {
    if (auto* audio = lib_.audio()) audio->fadeOut(*channel, time);
    sound_fading = true;
  }
}

// Returns the channel now in the field. When there is no audio or the sound is not loaded, that is
// the channel of whatever was played before, not a new one.
std::optional<int> ManagedObject::play_sound(const std::string& name, ObjectSoundOptions options) {
  if (destroyed_ || !lib_.sound_on()) return std::nullopt;
  auto* audio = lib_.audio();
  auto sound = lib_.find_sound(name);
  if (!audio || !sound || !sound->sound) return sound_channel();
  // The audio engine may hold the callback longer than the object lives, so it captures a weak
  // pointer. weak_from_this works only because objects are created through make_shared.
  std::weak_ptr<ManagedObject> weak = weak_from_this();
  engine::PlayOptions play;
  play.loops = options.loops;
  play.onComplete = [weak, callback = options.callback](const engine::AudioCompletion&) {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    self->sound_fading = false;
    // The flag set by cancel_sound is used up by one completion; without it the field is cleared,
    // as the sound has ended.
    if (self->dont_nil_channel)
      self->dont_nil_channel = false;
    else
      self->sound_channel().reset();
    if (callback) callback();
  };
  const int channel = audio->play(sound->sound, std::move(play));
  // Channel 0 means that nothing was started, which is why cancel_sound acts only on channels
  // above 0.
  if (channel == 0) {
    sound_channel().reset();
  } else {
    sound_channel() = channel;
    // The caller's volume wins over the sound's own, and 1 applies when neither is set.
    audio->setVolume(channel, options.volume.value_or(sound->volume.value_or(1)));
  }
  return sound_channel();
}

// Uses find, so an object that has no fields is left without them. The handles are emptied but the
// record stays; only destroy() forgets one, for the group itself.
void ManagedObject::release_fields(const engine::DisplayObject& obj) {
  auto* f = lib_.fields().find(obj);
  if (!f) return;
  if (auto it = f->tweens.find("transition"); it != f->tweens.end()) {
    lib_.engine().tweens().cancel(it->second);
    it->second = {};
  }
  if (auto it = f->timers.find("timer"); it != f->timers.end()) {
    lib_.engine().timers().cancel(it->second);
    it->second = {};
  }
  if (f->sound_channel) {
    stop_channel(*f->sound_channel);
    f->sound_channel.reset();
  }
  f->mask.reset();
}

void ManagedObject::destroy_item(const std::string& name) {
  if (destroyed_) return;
  auto it = items.find(name);
  if (it == items.end()) return;
  // The copy shares ownership, so the object survives until the end of this method even if a
  // nested on_destroy hook removes the entry from items. For the same reason the entry is erased
  // by name below, not through the iterator.
  Item item = it->second;
  if (item.object) {
    auto& fields = lib_.fields();
    // Stops the tween and timer before anything else, so for a nested object they are already
    // cancelled when its on_destroy hook runs.
    if (auto* f = fields.find(*item.object)) {
      if (auto t = f->tweens.find("transition"); t != f->tweens.end()) {
        lib_.engine().tweens().cancel(t->second);
        t->second = {};
      }
      if (auto t = f->timers.find("timer"); t != f->timers.end()) {
        lib_.engine().timers().cancel(t->second);
        t->second = {};
      }
    }
    lib_.effects().stop_bounce(item.object);
  }
  // A nested object removes its own group in destroy(); only a plain display object is released
  // and removed from here.
  if (item.managed) {
    item.managed->destroy();
  } else if (item.object) {
    release_fields(*item.object);
    item.object->removeSelf();
  }
  items.erase(name);
}

void ManagedObject::destroy() {
  if (destroyed_ || destroying_) return;
  // Set before the hook, so a destroy() called from on_destroy returns at once. destroyed_ has to
  // wait until the end, because destroy_item does nothing once it is set.
  destroying_ = true;
  // Keeps the object alive to the end, however its owner lets go of it in on_destroy.
  auto keep = weak_from_this().lock();
  on_destroy();

  auto& fields = lib_.fields();
  auto& tweens = lib_.engine().tweens();
  auto& timer_list = lib_.engine().timers();
  if (auto& channel = sound_channel()) {
    stop_channel(*channel);
    channel.reset();
  }
  tweens.cancel(transition());
  transition() = {};
  timer_list.cancel(timer());
  timer() = {};
  for (auto& [name, t] : transitions) tweens.cancel(t);
  transitions.clear();
  for (auto& [name, t] : timers) timer_list.cancel(t);
  timers.clear();
  mask().reset();

  // destroy_item erases from items, which would invalidate a running loop over the map, so the
  // names are collected first.
  std::vector<std::string> names;
  for (const auto& [name, item] : items) names.push_back(name);
  for (const auto& name : names) destroy_item(name);
  items.clear();

  // Groups and layers go after the items, so the items are released one by one before the parents
  // that may hold them are removed.
  for (auto* parts : {&groups, &layers}) {
    for (auto& [name, g] : *parts) {
      release_fields(*g);
      g->removeSelf();
    }
    parts->clear();
  }
  layer_order.clear();
  sprites.clear();

  group_->removeSelf();
  // Drops the group's record last, since the accessors for its tween, timer, channel and mask use
  // that record above.
  fields.forget(*group_);
  data = nullptr;
  params = nullptr;
  destroyed_ = true;
}

// Covers the tween and the timer only; the sound channels of items, groups and layers keep playing
// through a pause.
void ManagedObject::pause_fields(const engine::DisplayObject& obj, bool flag) {
  auto* f = lib_.fields().find(obj);
  if (!f) return;
  auto& tweens = lib_.engine().tweens();
  auto& timer_list = lib_.engine().timers();
  if (auto it = f->tweens.find("transition"); it != f->tweens.end())
    flag ? tweens.pause(it->second) : tweens.resume(it->second);
  if (auto it = f->timers.find("timer"); it != f->timers.end())
    flag ? (void)timer_list.pause(it->second) : (void)timer_list.resume(it->second);
}

void ManagedObject::pause(bool flag) {
  if (destroyed_ || flag == is_paused) return;
  on_pause(flag);
  // The hook may have destroyed the object, and its fields must not be touched after that.
  if (destroyed_) return;
  // The channel's state is asked first, so a sound that is not playing is not paused and one that
  // is not paused is not resumed.
  if (auto channel = sound_channel(); channel && lib_.audio()) {
    auto* audio = lib_.audio();
    if (flag && audio->isChannelPlaying(*channel)) audio->pause(*channel);
    if (!flag && audio->isChannelPaused(*channel)) audio->resume(*channel);
  }
  auto& tweens = lib_.engine().tweens();
  auto& timer_list = lib_.engine().timers();
  pause_fields(*group_, flag);
  for (auto& [name, t] : transitions) flag ? tweens.pause(t) : tweens.resume(t);
  for (auto& [name, t] : timers) flag ? (void)timer_list.pause(t) : (void)timer_list.resume(t);

  for (auto& [name, item] : items) {
    if (!item.object) continue;
    const auto* f = lib_.fields().find(*item.object);
    // ignore_pause skips a nested object altogether. For a sprite it spares only the animation:
    // its tween and timer are still paused, as they are for other display objects.
    const bool ignore = f && f->ignore_pause;
    if (item.managed) {
      // Pauses itself, its own tween and timer included.
      if (!ignore) item.managed->pause(flag);
    } else if (auto* sprite = item.object->asSprite()) {
      if (!ignore) flag ? sprite->pause() : sprite->play();
      pause_fields(*item.object, flag);
    } else {
      pause_fields(*item.object, flag);
    }
  }
  for (auto* parts : {&groups, &layers})
    for (auto& [name, g] : *parts) pause_fields(*g, flag);
  is_paused = flag;
}

void ManagedObject::set_scale(double factor) {
  if (destroyed_) return;
  group_->xScale = group_->yScale = factor;
}

std::shared_ptr<engine::Group> ManagedObject::add_layer(const std::string& name) {
  if (destroyed_) return nullptr;
  if (name.empty()) {
    lib_.log("ERROR - add_layer: missing parameters");
    return nullptr;
  }
  // A duplicate name gives null here, whereas add_group hands back the group that already exists.
  if (layers.contains(name)) {
    lib_.log("ERROR - layer already exists: " + name);
    return nullptr;
  }
  auto layer = lib_.engine().stage().newGroup(group_.get());
  layer->name = name;
  layers[name] = layer;
  layer_order.push_back(name);
  return layer;
}

std::shared_ptr<engine::Group> ManagedObject::add_group(const std::string& name,
                                                        const std::optional<std::string>& layer) {
  if (destroyed_) return nullptr;
  if (name.empty()) {
    lib_.log("ERROR - add_group: missing parameters");
    return nullptr;
  }
  // An existing group is returned as it is. If a known layer is named it moves there first; an
  // unknown layer name leaves it where it was.
  if (auto it = groups.find(name); it != groups.end()) {
    lib_.log("WARNING - group already exists: " + name);
    if (layer) {
      if (auto l = layers.find(*layer); l != layers.end()) {
        l->second->insert(it->second);
        lib_.log("WARNING - group reinserted to new parent: " + *layer);
      }
    }
    return it->second;
  }
  auto group = lib_.engine().stage().newGroup(nullptr);
  group->name = name;
  groups[name] = group;
  if (layer) {
    auto l = layers.find(*layer);
    std::shared_ptr<engine::Group> parent;
    if (l == layers.end()) {
      // For a new group a layer that does not exist is created on the way, and so also joins
      // layers and layer_order.
      lib_.log("WARNING - creating groups parent layer: " + *layer);
      parent = add_layer(*layer);
    } else {
      parent = l->second;
    }
    if (parent) parent->insert(group);
  } else {
    group_->insert(group);
  }
  return group;
}

// Builds a sprite when the record has a sheet, else a plain image, then applies the same placement
// to both. The second value returned is null for a plain image.
std::pair<engine::ObjectPtr, std::shared_ptr<engine::ImageSheet>> ManagedObject::add_image(
    const ImageDef& def, engine::Group* parent) {
  auto& stage = lib_.engine().stage();
  engine::ObjectPtr obj;
  std::shared_ptr<engine::ImageSheet> sheet;
  if (def.sheet) {
    sheet = stage.newImageSheet(def.image, *def.sheet, def.sheetContentWidth, def.sheetContentHeight);
    auto sprite = stage.newSprite(parent, sheet, def.sequenceData);
    // The sequence is chosen before play(), so autoplay starts with the requested one.
    if (def.sequence) sprite->setSequence(*def.sequence);
    if (!def.no_autoplay) sprite->play();
    obj = sprite;
  } else {
    obj = stage.newImageRect(parent, def.image, def.width, def.height);
  }
  obj->anchorX = def.anchor_x;
  obj->anchorY = def.anchor_y;
  obj->x = def.x;
  obj->y = def.y;
  obj->rotation = def.rotation;
  obj->alpha = def.alpha;
  if (def.visible) obj->isVisible = *def.visible;
  // A single axis overrides the common scale: scale 2 with scale_x 3 gives 3 across and 2 down.
  obj->xScale = def.scale_x.value_or(def.scale.value_or(1));
  obj->yScale = def.scale_y.value_or(def.scale.value_or(1));
  if (def.blend) obj->blendMode = *def.blend;
  if (def.tint) {
    const auto& c = *def.tint;
    // Maps 0 to 255 onto 0 to 1 and fills missing components with 1: {255, 128} becomes 1, about
    // 0.502, 1 and an alpha of 1.
    auto unit = [&](std::size_t i, double fallback) {
      return static_cast<float>(i < c.size() ? c[i] / 255.0 : fallback);
    };
    obj->setFillColor(unit(0, 1), unit(1, 1), unit(2, 1), unit(3, 1));
  }
  return {obj, sheet};
}

}  // namespace shell
