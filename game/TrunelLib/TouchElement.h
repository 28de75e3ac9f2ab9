// An element that a tap switches between a resting and an active look. While active it shows its active
// image (or plays its animation) and one of its sounds, and with several sounds goes on with a random one
// after each pause of 11 to 30 seconds.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Timers.h"

namespace engine {
class Engine;
}

namespace TrunelLib {

class AudioUtils;
class GraphicsHelper;
class TouchElement;

// The module's state: every element under the channel of its play options (a later element on the
// same channel takes the place of an earlier one), and the sound-finished handler they all share.
class TouchElements {
 public:
  TouchElements(engine::Engine& engine, AudioUtils& audio, const GraphicsHelper& graphics)
      : engine(engine), audio(audio), graphics(graphics) {}
  void soundFinished(int channel);

  engine::Engine& engine;
  AudioUtils& audio;
  const GraphicsHelper& graphics;
  std::map<int, std::weak_ptr<TouchElement>> elements;
};

class TouchElement : public std::enable_shared_from_this<TouchElement> {
 public:
  struct SoundOptions {
    int channel = 0;  // required
    std::optional<double> volume;
  };
  struct AnimationOptions {
    std::string sheefInfo;   // the sheet data module
    std::string imageSheet;  // the sheet's image
  };
  static constexpr double kPlaceholderSize = 100;

  static std::shared_ptr<TouchElement> create(
      TouchElements& module, engine::Group& parent, std::optional<std::string> image,
      std::optional<std::string> activeImage, std::vector<std::string> sounds, SoundOptions soundOptions,
      std::optional<AnimationOptions> animationOptions = std::nullopt);

  void setPosition(double x, double y);
  engine::Point getPosition() const { return {displayGroup->x, displayGroup->y}; }
  void setActive(bool flag);
  bool isActive() const { return active; }
  void onSoundFinished();
  void setGroup(const std::shared_ptr<engine::Group>&) {}
  std::string toString() const;

  int id = 0;
  std::optional<std::string> image, activeImage;
  std::shared_ptr<engine::DisplayObject> imageObject, activeImageObject;
  std::vector<std::string> sounds;
  SoundOptions soundOptions;
  double volume = 1;
  std::optional<int> soundChannel;  // of the sound last started
  std::shared_ptr<engine::Group> displayGroup;
  std::optional<AnimationOptions> animationOptions;
  std::shared_ptr<engine::Sprite> sprite;
  bool active = false;
  std::function<void()> onStateChanged;

 private:
  explicit TouchElement(TouchElements& module) : module_(module) {}
  std::shared_ptr<engine::DisplayObject> look(const std::optional<std::string>& path, float r, float g,
                                              double at);
  const std::string& pickSound();
  std::optional<int> play(const std::string& sound);
  TouchElements& module_;
  engine::Timer pendingPlay_;
};

}  // namespace TrunelLib
