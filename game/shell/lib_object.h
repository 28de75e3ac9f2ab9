#pragma once
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Display.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"
#include "engine/audio/Audio.h"

namespace engine {
class Engine;
}

namespace shell {

class ObjectFields;
class UiEffects;
class ManagedObject;

struct ObjectParams {
  bool is_container = false;
  std::optional<double> width, height;
};

// The options of ManagedObject::play_sound.
struct ObjectSoundOptions {
  int loops = 0;
  std::optional<double> volume;  // default: the sound's own, else 1
  std::function<void()> callback;
};

// The definition record of ManagedObject::add_image.
struct ImageDef {
  std::string image;
  double width = 0, height = 0;  // a plain image's display size
  // A sprite instead of a plain image: the sheet's frames and sequences (from a sprite-sheet data module).
  std::optional<std::vector<engine::SheetFrame>> sheet;
  int sheetContentWidth = 0, sheetContentHeight = 0;
  std::vector<engine::SpriteSequence> sequenceData;
  std::optional<std::string> sequence;
  bool no_autoplay = false;
  double anchor_x = 0.5, anchor_y = 0.5;
  double x = 0, y = 0;
  double rotation = 0;
  double alpha = 1;
  std::optional<bool> visible;
  std::optional<double> scale_x, scale_y, scale;
  std::optional<engine::BlendMode> blend;
  std::optional<std::vector<double>> tint;  // components 0 to 255
};

// What managed objects need of the program: the engine, the objects' fields, the effects, the settings
// (for debug logging and the session's sound switch) and the audio channels (none in tests without sound).
class LibObject {
 public:
  LibObject(engine::Engine& engine, ObjectFields& fields, UiEffects& effects, const nlohmann::json& settings,
            engine::Audio* audio = nullptr);

  // A managed object, or one of a class derived from ManagedObject (its constructor takes the LibObject
  // and the params first). Owners call create() on it themselves.
  template <class T = ManagedObject, class... Args>
  std::shared_ptr<T> new_object(const ObjectParams& params = {}, Args&&... args) {
    return std::make_shared<T>(*this, params, std::forward<Args>(args)...);
  }

  engine::Engine& engine() { return engine_; }
  ObjectFields& fields() { return fields_; }
  UiEffects& effects() { return effects_; }
  engine::Audio* audio() { return audio_; }
  void set_audio(engine::Audio* audio) { audio_ = audio; }
  // The session's sound switch, read when an object plays its own sound.
  void set_sound_switch(std::function<bool()> sound_on) { sound_on_ = std::move(sound_on); }
  bool sound_on() const { return !sound_on_ || sound_on_(); }
  // Loaded sounds by name and their volumes, for play_sound; without one nothing plays.
  struct LoadedSound {
    engine::SoundHandle sound;
    std::optional<double> volume;
  };
  void set_sound_lookup(std::function<std::optional<LoadedSound>(const std::string&)> lookup) {
    sound_lookup_ = std::move(lookup);
  }
  std::optional<LoadedSound> find_sound(const std::string& name) const;

  // "OBJECT (<epoch>): <message>", in debug runs only.
  void log(const std::string& message) const;

 private:
  engine::Engine& engine_;
  ObjectFields& fields_;
  UiEffects& effects_;
  const nlohmann::json& settings_;
  engine::Audio* audio_;
  std::function<bool()> sound_on_;
  std::function<std::optional<LoadedSound>(const std::string&)> sound_lookup_;
};

// A display group (or a clipping container) that owns its named items, groups, layers, image sheets,
// timers and tweens, and releases them all with one destroy(). Its own tween, timer, sound channel and
// mask, and those of its items, groups and layers, are the objects' fields (ObjectFields) under
// "transition" and "timer", so an effect started under one of those names is released with them.
class ManagedObject : public std::enable_shared_from_this<ManagedObject> {
 public:
  // An item is a display object or a nested managed object.
  struct Item {
    engine::ObjectPtr object;
    std::shared_ptr<ManagedObject> managed;
    Item() = default;
    // Items are filled like a table: obj->items["name"] = image (or = nested_object).
    template <class T>
    requires std::derived_from<T, engine::DisplayObject> Item(std::shared_ptr<T> o)
        : object(std::move(o)) {}  // NOLINT(google-explicit-constructor)
    template <class T>
    requires std::derived_from<T, ManagedObject> Item(std::shared_ptr<T> m)
        : Item(std::shared_ptr<ManagedObject>(std::move(m)), 0) {}  // NOLINT
    engine::DisplayObject* display() const { return object.get(); }
    // The item's text, or null when it is no text.
    engine::Text* text() const { return object ? object->asText() : nullptr; }

   private:
    Item(std::shared_ptr<ManagedObject> m, int);
  };

  ManagedObject(LibObject& lib, const ObjectParams& params);
  virtual ~ManagedObject() = default;
  ManagedObject(const ManagedObject&) = delete;
  ManagedObject& operator=(const ManagedObject&) = delete;

  // Owner hooks: on_destroy runs first in the first destroy(), on_pause first in a pause that changes
  // the state. create() is the owner's builder, called once after construction.
  virtual void create() {}
  virtual void on_destroy() {}
  virtual void on_pause(bool) {}

  // The display group (a Container when asked for); null once destroyed.
  const std::shared_ptr<engine::Group>& group() const { return group_; }
  bool destroyed() const { return destroyed_; }

  nlohmann::json data = nlohmann::json::object();
  nlohmann::json params;  // a record the owner may attach
  std::map<std::string, Item> items;
  std::map<std::string, std::shared_ptr<engine::Group>> groups;
  std::map<std::string, std::shared_ptr<engine::Group>> layers;
  std::vector<std::string> layer_order;  // creation order of layers
  std::map<std::string, std::shared_ptr<engine::ImageSheet>> sprites;
  std::map<std::string, engine::Timer> timers;
  std::map<std::string, engine::Tween> transitions;
  bool sound_fading = false;
  bool dont_nil_channel = false;
  bool is_paused = false;

  // The object's own fields.
  engine::Tween& transition();
  engine::Timer& timer();
  std::optional<int>& sound_channel();
  std::optional<std::string>& mask();

  void cancel_transition(const std::optional<std::string>& name = std::nullopt);
  void cancel_timer(const std::optional<std::string>& name = std::nullopt);
  void cancel_sound();
  void fade_sound(double time = 1000);
  std::optional<int> play_sound(const std::string& name, ObjectSoundOptions options = {});
  void destroy_item(const std::string& name);
  void destroy();
  void pause(bool flag);
  void set_scale(double factor = 1);
  std::shared_ptr<engine::Group> add_layer(const std::string& name);
  std::shared_ptr<engine::Group> add_group(const std::string& name,
                                           const std::optional<std::string>& layer = {});
  // Builds an image or a sprite from the record, inserted into parent when given.
  std::pair<engine::ObjectPtr, std::shared_ptr<engine::ImageSheet>> add_image(
      const ImageDef& def, engine::Group* parent = nullptr);

  LibObject& lib() { return lib_; }

 private:
  // Cancels a part's tween and timer, stops its channel and takes off its mask.
  void release_fields(const engine::DisplayObject& obj);
  void pause_fields(const engine::DisplayObject& obj, bool flag);
  void stop_channel(int channel);

  LibObject& lib_;
  std::shared_ptr<engine::Group> group_;
  bool destroyed_ = false;
  bool destroying_ = false;
};

}  // namespace shell
