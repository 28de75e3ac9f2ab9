#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;
class Errors;
class AudioBackend;

// Whatever a backend keeps of a loaded sound.
struct SoundData {
  virtual ~SoundData() = default;
};

// A loaded sound. A channel that plays it holds it too, so dropping the last handle of a playing sound
// is safe: it is released once it has stopped.
class Sound {
 public:
  Sound(std::string path, bool stream, double duration_ms, std::unique_ptr<SoundData> data)
      : path_(std::move(path)), stream_(stream), duration_ms_(duration_ms), data_(std::move(data)) {}
  const std::string& path() const { return path_; }
  bool stream() const { return stream_; }
  // One play, without repeats; 0 when the file does not tell.
  double durationMs() const { return duration_ms_; }
  SoundData* data() const { return data_.get(); }

 private:
  std::string path_;
  bool stream_;
  double duration_ms_;
  std::unique_ptr<SoundData> data_;
};
using SoundHandle = std::shared_ptr<Sound>;

struct AudioCompletion {
  int channel = 0;
  SoundHandle sound;
  bool completed = false;  // true: played to its end; false: stopped, faded out or replaced
};

struct PlayOptions {
  int channel = 0;  // 0: the first free channel after the reserved ones
  int loops = 0;    // repeats after the first play; -1 for ever
  std::function<void(const AudioCompletion&)> onComplete;
};

// Sounds on 32 numbered channels (1 to 32) with per-channel and overall volume. One class, two
// backends that callers cannot tell apart: SDL_mixer on an audio device, or a null backend (no device,
// headless runs, tests) that keeps the same channel state and ends each sound after its duration as the
// virtual time passed to update() goes by. Completions are delivered from update(), on the loop thread.
class Audio {
 public:
  static constexpr int kChannels = 32;
  enum class Backend { Mixer, Null };

  // Backend::Mixer falls back to the null backend, with a log line, when no audio device opens.
  Audio(Backend backend, Log& log);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  bool hasDevice() const { return has_device_; }

  // Loads a file whole (".ogg" and ".wav" through SDL_mixer, ".caf" and others through libsndfile).
  // nullptr, with a log line, when the file cannot be read.
  SoundHandle loadSound(const std::filesystem::path& file);
  // For long music. SDL_mixer streams only one file, on no numbered channel, so a stream is decoded
  // whole too and plays on a channel like any sound.
  SoundHandle loadStream(const std::filesystem::path& file);

  // Plays on options.channel, stopping what played there, or on a free channel. Answers the channel
  // used, or 0 when nothing plays (no sound, a channel out of range, every channel busy).
  int play(const SoundHandle& sound, PlayOptions options = {});

  void stop(int channel);
  void stopAll();
  void pause(int channel);
  void pauseAll();
  void resume(int channel);
  void resumeAll();
  // Lowers the channel to silence over ms, then stops it.
  void fadeOut(int channel, double ms);

  // Volumes from 0 to 1. A channel keeps its volume from one sound to the next.
  void setVolume(int channel, double volume);
  double getVolume(int channel) const;
  void setMasterVolume(double volume);
  double getMasterVolume() const { return master_; }

  // Playing: a sound is on the channel and not paused. Paused: a sound is on it, paused.
  bool isChannelPlaying(int channel) const;
  bool isChannelPaused(int channel) const;
  // The sound on a channel (playing or paused), nullptr when it is free.
  SoundHandle soundOn(int channel) const { return valid(channel) ? at(channel).sound : nullptr; }
  // The first channel from start with no sound on it (paused counts as in use); 0 when none. start 0:
  // the first channel after the reserved ones, as for a play without a channel.
  int findFreeChannel(int start = 0) const;

  // Channels 1 to n are used only when a play asks for them by number.
  void reserveChannels(int n);
  int reservedChannels() const { return reserved_; }

  // The platform's audio session mode; there is none on the desktop.
  void setSessionMixMode(std::string_view) {}

  // Once a frame: moves the backend's time on and delivers the completions. Each completion callback is
  // guarded on its own: one that throws is reported (to the errors set here, else the log) and the
  // others are still delivered.
  void update(double dt_ms);
  void setErrors(Errors* errors) { errors_ = errors; }

 private:
  struct Channel {
    SoundHandle sound;  // nullptr: free
    bool paused = false;
    bool stopping = false;  // stopped or fading out: ends as not completed
    double volume = 1;
    std::function<void(const AudioCompletion&)> onComplete;
  };
  SoundHandle load(const std::filesystem::path& file, bool stream);
  bool valid(int channel) const { return channel >= 1 && channel <= kChannels; }
  Channel& at(int channel) { return channels_[static_cast<std::size_t>(channel - 1)]; }
  const Channel& at(int channel) const { return channels_[static_cast<std::size_t>(channel - 1)]; }
  void end(int channel, bool completed);
  void apply_volume(int channel);

  Log& log_;
  Errors* errors_ = nullptr;
  std::unique_ptr<AudioBackend> backend_;
  bool has_device_ = false;
  std::array<Channel, kChannels> channels_;
  double master_ = 1;
  int reserved_ = 0;
  std::vector<std::pair<std::function<void(const AudioCompletion&)>, AudioCompletion>> completions_;
};

}  // namespace engine
