/*
 * Plays effects and music through the engine's audio, looking every sound up by its resource path.
 * Effects, music and the preload calls share one path: `cached` finds or loads the handle in
 * `game_sounds`, and playing passes that handle to the engine. Effects first have to get past the
 * two sound switches, while music skips them and always takes its own channel.
 */
#include "game/TrunelLib/AudioUtils.h"

#include "engine/Files.h"
#include "engine/Log.h"

namespace TrunelLib {

AudioUtils::AudioUtils(engine::Audio& audio, const engine::Files& files, engine::Log& log,
                       std::mt19937& random, std::function<bool()> soundOn)
    : audio_(audio), files_(files), log_(log), random_(random), soundOn_(std::move(soundOn)) {
  // Reserving comes first so that an effect that names no channel cannot land on the music
  // channel, where the next `playMusic` would cut it off.
  audio_.reserveChannels(kReservedChannels);
  audio_.setMasterVolume(1);
  audio_.setVolume(MusicChannel, 1);
}

// The stream flag counts only on the first request for a path: one first loaded as an effect stays
// that way when later asked for as music. The returned reference points into the map and holds
// until that entry is released.
const engine::SoundHandle& AudioUtils::cached(const std::string& path, bool stream) {
  auto it = game_sounds.find(path);
  if (it == game_sounds.end()) {
    const auto file = files_.resourcePath(path);
    it = game_sounds.emplace(path, stream ? audio_.loadStream(file) : audio_.loadSound(file)).first;
  }
  return it->second;
}

// The list must not be empty, since size() - 1 would wrap around; both callers check first. The
// bounds are inclusive, so three paths draw an index from 0 to 2.
const std::string& AudioUtils::pick(const std::vector<std::string>& paths) {
  return paths[std::uniform_int_distribution<std::size_t>(0, paths.size() - 1)(random_)];
}

int AudioUtils::playSound(const std::string& path, engine::PlayOptions options) {
  // Tested before the lookup, so a muted effect does not load its file either.
  if (!enableSfx || !soundOn_()) return 0;
  return audio_.play(cached(path, false), std::move(options));
}

int AudioUtils::playRandomSound(const std::vector<std::string>& paths, engine::PlayOptions options) {
  if (paths.empty()) return 0;
  return playSound(pick(paths), std::move(options));
}

int AudioUtils::playMusic(const std::string& path, engine::PlayOptions options) {
  // The old music ends before the new file is looked up, so it stays stopped even when the new one
  // cannot be played.
  audio_.stop(MusicChannel);
  options.channel = MusicChannel;
  return audio_.play(cached(path, true), std::move(options));
}

int AudioUtils::playRandomMusic(const std::vector<std::string>& paths, engine::PlayOptions options) {
  // An empty list leaves the current music playing, because the stop happens only in `playMusic`.
  if (paths.empty()) return 0;
  return playMusic(pick(paths), std::move(options));
}

void AudioUtils::loadSound(const std::string& path) {
  if (game_sounds.contains(path)) return;
  cached(path, false);
  log_.print("load sound ok, " + path);
}

void AudioUtils::loadMusic(const std::string& path) { cached(path, true); }

void AudioUtils::pauseMusic() { audio_.pause(MusicChannel); }
void AudioUtils::resumeMusic() { audio_.resume(MusicChannel); }

void AudioUtils::releaseSounds(const std::optional<std::vector<std::string>>& paths) {
  if (!paths) {
    audio_.stopAll();
    for (const auto& [path, sound] : game_sounds) log_.print("releasing sound:" + path);
    game_sounds.clear();
    return;
  }
  // A channel still playing a released sound holds it until it stops.
  for (const auto& path : *paths) game_sounds.erase(path);
}

}  // namespace TrunelLib
