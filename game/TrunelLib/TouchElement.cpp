/*
 * Builds tappable display elements and runs their two states. A tap flips the state through
 * setActive, which swaps the resting and active looks and starts or stops a sound. When a sound
 * ends, the completion handler looks up its channel in the shared module's map, and the element
 * found there queues another random sound after a pause. The map, the tap listener and the timer
 * hold weak pointers, so none of them keeps an element alive. The module is held by reference and
 * must outlive its elements and their playing sounds.
 */
#include "game/TrunelLib/TouchElement.h"

#include <random>

#include "engine/Engine.h"
#include "game/TrunelLib/AudioUtils.h"
#include "game/TrunelLib/DebugUtils.h"
#include "game/TrunelLib/GraphicsHelper.h"
#include "game/TrunelLib/MyClass.h"
#include "game/TrunelLib/data/ArtData.h"

namespace TrunelLib {

void TouchElements::soundFinished(int channel) {
  const auto it = elements.find(channel);
  if (it == elements.end()) return;
  if (const auto element = it->second.lock()) element->onSoundFinished();
}

std::shared_ptr<TouchElement> TouchElement::create(TouchElements& module, engine::Group& parent,
                                                   std::optional<std::string> image,
                                                   std::optional<std::string> activeImage,
                                                   std::vector<std::string> sounds, SoundOptions soundOptions,
                                                   std::optional<AnimationOptions> animationOptions) {
  auto& engine = module.engine;
  std::shared_ptr<TouchElement> element(new TouchElement(module));
  element->id = newInstanceId(engine.random());
  element->image = std::move(image);
  element->activeImage = std::move(activeImage);
  element->sounds = std::move(sounds);
  element->soundOptions = soundOptions;
  element->volume = soundOptions.volume.value_or(1);
  element->displayGroup = engine.stage().newGroup(nullptr);
  module.elements[soundOptions.channel] = element;

  element->imageObject = element->look(element->image, 1, 0, 0);
  element->activeImageObject = element->look(element->activeImage, 0, 1, 10);
  // A new element has no state yet, so this first switch always acts.
  element->active = true;
  element->setActive(false);
  element->animationOptions = std::move(animationOptions);
  if (element->animationOptions) {
    const auto* data = data::find_sheet(element->animationOptions->sheefInfo);
    const int frames = data ? static_cast<int>(data->getSheet().frames.size()) : 0;
    element->sprite = module.graphics.newSingleAnimation(element->animationOptions->sheefInfo,
                                                         element->animationOptions->imageSheet, frames, 0, 0);
    if (element->sprite) {
      element->displayGroup->insert(element->sprite);
      // The setActive(false) above ran before the sprite existed, so the sprite has to be hidden
      // here.
      element->sprite->isVisible = false;
    }
  }
  // The element owns the group and the group holds this listener, so a strong pointer here would
  // form a cycle and neither would be freed. If the element is gone when a tap arrives, the
  // listener returns false.
  std::weak_ptr<TouchElement> weak = element;
  element->displayGroup->addTapListener([weak](const engine::TapEvent& event) {
    const auto self = weak.lock();
    if (!self) return false;
    self->module_.engine.log().print("element tapped:" + (event.target ? event.target->name : std::string()));
    self->setActive(!self->active);
    // Runs after the switch, so isActive() already gives the new state. Code that calls setActive
    // itself doesn't trigger it.
    if (self->onStateChanged) self->onStateChanged();
    return true;
  });
  parent.insert(element->displayGroup);
  return element;
}

std::shared_ptr<engine::DisplayObject> TouchElement::look(const std::optional<std::string>& path, float r,
                                                          float g, double at) {
  auto& stage = module_.engine.stage();
  if (path) return stage.newImage(displayGroup.get(), *path);
  // Without an image: a red square while resting, a green one when active.
  auto square = stage.newRect(displayGroup.get(), at, at, kPlaceholderSize, kPlaceholderSize);
  square->setFillColor(r, g, 0);
  return square;
}

void TouchElement::setPosition(double x, double y) {
  displayGroup->x = x;
  displayGroup->y = y;
}

const std::string& TouchElement::pickSound() {
  // Both ends of the range are included: three sounds give 0 to 2. The list must not be empty,
  // because size() - 1 would wrap round; both callers check this first.
  const auto at = std::uniform_int_distribution<std::size_t>(0, sounds.size() - 1)(module_.engine.random());
  return sounds[at];
}

std::optional<int> TouchElement::play(const std::string& sound) {
  engine::PlayOptions options{.channel = soundOptions.channel};
  TouchElements* module = &module_;
  // The callback captures the module rather than the element, so the end of a sound reaches
  // whichever element holds the channel at that time, or none.
  options.onComplete = [module](const engine::AudioCompletion& done) { module->soundFinished(done.channel); };
  const int channel = module_.audio.playSound(sound, options);
  if (channel == 0) return std::nullopt;  // the game's sound is off
  return channel;
}

void TouchElement::setActive(bool flag) {
  if (flag == active) return;
  active = flag;
  auto& engine = module_.engine;
  const std::string first = sounds.empty() ? "nil" : sounds.front();
  if (active) {
    engine.log().print("active this element." + first);
    imageObject->isVisible = false;
    activeImageObject->isVisible = true;
    if (!sounds.empty()) {
      nlohmann::json options = {{"channel", soundOptions.channel}, {"volume", volume}};
      engine.log().print("play sound, the options is::::::::::" + DebugUtils::sz_T2S(options) +
                         " onComplete");
      const std::string& sound = pickSound();
      engine.log().print("play sound:" + sound);
      soundChannel = play(sound);
      if (soundChannel) engine.audio().setVolume(*soundChannel, volume);
    }
  } else {
    engine.log().print("unactive this element." + first);
    imageObject->isVisible = true;
    activeImageObject->isVisible = false;
    // A pause still running would start a sound after the element was turned off.
    engine.timers().cancel(pendingPlay_);
    // `active` is already false here, so an end-of-sound call from now on queues nothing. The
    // whole list is released because each random pick may have played a different sound.
    if (soundChannel) {
      engine.audio().stop(*soundChannel);
      module_.audio.releaseSounds(sounds);
      soundChannel.reset();
    }
  }
  // With an animation, the sprite takes the place of both images while active, overriding the
  // visibility set above.
  if (sprite) {
    if (active) {
      sprite->play();
    } else {
      sprite->pause();
    }
    sprite->isVisible = active;
    imageObject->isVisible = !active;
    activeImageObject->isVisible = !active;
  }
}

void TouchElement::onSoundFinished() {
  if (sounds.size() <= 1 || !active) return;
  const std::string sound = pickSound();
  auto& engine = module_.engine;
  engine.log().print("play sound:" + sound);
  // In milliseconds: a draw of 7 gives 7 * 1000 + 10000 = 17000, or 17 seconds.
  const double pause = std::uniform_int_distribution<int>(1, 20)(engine.random()) * 1000.0 + 10000;
  std::weak_ptr<TouchElement> weak = weak_from_this();
  // The sound is chosen before the pause and captured by copy. The lambda doesn't test `active`;
  // it relies on setActive(false) cancelling this timer.
  pendingPlay_ = engine.timers().performWithDelay(displayGroup, pause, [weak, sound] {
    if (const auto self = weak.lock()) self->soundChannel = self->play(sound);
  });
}

std::string TouchElement::toString() const {
  return std::to_string(id) + " image:" + image.value_or("nil") +
         " active image:" + activeImage.value_or("nil") + " sounds:" + std::to_string(sounds.size());
}

}  // namespace TrunelLib
