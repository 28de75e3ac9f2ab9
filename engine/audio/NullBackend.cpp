/*
 * Stands in for a device by keeping a countdown in ms for each channel. start() sets it from the
 * sound's length, advance() takes the passed time off the slots that are active and not paused,
 * and a slot that reaches zero turns inactive, which tells the caller that the sound is over.
 * Nothing is decoded: loading asks only for the file's length.
 */
#include <limits>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundFile.h"

namespace engine {
namespace {

// No device: each channel counts down its sound's length on the time update() passes.
class NullBackend final : public AudioBackend {
 public:
  explicit NullBackend(int channels) : slots_(static_cast<std::size_t>(channels) + 1) {}

  std::unique_ptr<SoundData> load(const std::filesystem::path& file, double& duration_ms,
                                  std::string& why) override {
    const auto duration = sound_file_duration_ms(file, why);
    if (!duration) return nullptr;
    duration_ms = *duration;
    // There are no samples to keep, but an object is still needed, as Audio takes a null one for a
    // failed load.
    return std::make_unique<SoundData>();
  }

  bool start(int channel, const Sound& sound, int loops) override {
    Slot& s = slots_[static_cast<std::size_t>(channel)];
    s.active = true;
    s.paused = false;
    // A 500 ms sound with loops 2 lasts 1500 ms. One of unknown length, 0, ends at the next
    // advance().
    s.remaining = loops < 0 ? kForever : sound.durationMs() * (loops + 1);
    return true;
  }

  void halt(int channel) override { slots_[static_cast<std::size_t>(channel)].active = false; }
  void pause(int channel) override { slots_[static_cast<std::size_t>(channel)].paused = true; }
  void resume(int channel) override { slots_[static_cast<std::size_t>(channel)].paused = false; }
  void fadeOut(int channel, double ms) override {
    Slot& s = slots_[static_cast<std::size_t>(channel)];
    // A fade only shortens: 200 ms with 1000 left leaves 200, with 100 left it leaves 100. An
    // endless sound gets its end this way.
    if (ms < s.remaining) s.remaining = ms;
  }
  void setVolume(int, double) override {}
  bool active(int channel) const override { return slots_[static_cast<std::size_t>(channel)].active; }

  void advance(double dt_ms) override {
    for (Slot& s : slots_) {
      if (!s.active || s.paused || s.remaining == kForever) continue;
      s.remaining -= dt_ms;
      if (s.remaining <= 0) s.active = false;
    }
  }

 private:
  static constexpr double kForever = std::numeric_limits<double>::infinity();
  struct Slot {
    bool active = false;
    bool paused = false;
    double remaining = 0;
  };
  std::vector<Slot> slots_;  // indexed by channel number; slot 0 unused
};

}  // namespace

std::unique_ptr<AudioBackend> make_null_backend(int channels) {
  return std::make_unique<NullBackend>(channels);
}

}  // namespace engine
