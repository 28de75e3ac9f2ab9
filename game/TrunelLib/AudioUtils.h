// Sound effects and music for the scenes: each file is loaded once and kept for the run, and effects
// stay silent while the game's sound is off.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"

namespace engine {
class Files;
class Log;
}  // namespace engine

namespace TrunelLib {

class AudioUtils {
 public:
  static constexpr int MusicChannel = 1;
  static constexpr int SoundEfxChannel = 2;
  // Channels 1 to 5 take a sound only when it asks for them by number.
  static constexpr int kReservedChannels = 5;

  // soundOn: the game's sound switch, asked at every play.
  AudioUtils(engine::Audio& audio, const engine::Files& files, engine::Log& log, std::mt19937& random,
             std::function<bool()> soundOn);

  // Plays one sound file (a resource path) with the options unchanged; answers the channel used, or 0
  // when nothing plays: sound off, effects off, or a file that cannot be loaded.
  int playSound(const std::string& path, engine::PlayOptions options = {});
  int playRandomSound(const std::vector<std::string>& paths, engine::PlayOptions options = {});
  // Music on channel 1 whatever the sound switch says.
  int playMusic(const std::string& path, engine::PlayOptions options = {});
  int playRandomMusic(const std::vector<std::string>& paths, engine::PlayOptions options = {});
  void loadSound(const std::string& path);
  void loadMusic(const std::string& path);
  void pauseMusic();
  void resumeMusic();
  // Without a list: stops every channel and releases every cached sound. With one: releases those
  // sounds, without stopping them first.
  void releaseSounds(const std::optional<std::vector<std::string>>& paths = std::nullopt);

  // The cache: resource path to loaded sound (null for a file that could not be loaded, so it is
  // neither tried nor reported again).
  std::map<std::string, engine::SoundHandle> game_sounds;
  bool enableSfx = true;

 private:
  const engine::SoundHandle& cached(const std::string& path, bool stream);
  const std::string& pick(const std::vector<std::string>& paths);

  engine::Audio& audio_;
  const engine::Files& files_;
  engine::Log& log_;
  std::mt19937& random_;
  std::function<bool()> soundOn_;
};

}  // namespace TrunelLib
