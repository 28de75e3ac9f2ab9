#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace engine {

// What Audio needs of a backend; channels are numbered 1 to Audio::kChannels.
class AudioBackend {
 public:
  // The share of full scale every channel is mixed at: the mixer adds the channels up and clips what
  // goes beyond full scale, so the loudest moment of the game (its music with every effect it plays at
  // once, 1.9 times full scale in the orchard) must fit under it. One gain for all keeps the balance
  // between them.
  static constexpr double kMixGain = 0.5;
  virtual ~AudioBackend() = default;
  // Loads a file; nullptr with why filled in when it cannot. duration_ms: one play, 0 when unknown.
  virtual std::unique_ptr<SoundData> load(const std::filesystem::path& file, double& duration_ms,
                                          std::string& why) = 0;
  virtual bool start(int channel, const Sound& sound, int loops) = 0;
  virtual void halt(int channel) = 0;
  virtual void pause(int channel) = 0;
  virtual void resume(int channel) = 0;
  virtual void fadeOut(int channel, double ms) = 0;
  virtual void setVolume(int channel, double volume) = 0;  // the effective volume, 0 to 1
  // Whether the sound started on the channel still plays (paused counts as playing).
  virtual bool active(int channel) const = 0;
  virtual void advance(double dt_ms) = 0;
};

// SDL_mixer on the default device; nullptr with why filled in when no device opens.
std::unique_ptr<AudioBackend> make_mixer_backend(int channels, std::string& why);
std::unique_ptr<AudioBackend> make_null_backend(int channels);

}  // namespace engine
