/*
 * Plays sounds through SDL_mixer, holding each loaded file as one decoded chunk. open() brings up
 * SDL audio, the mixer and its channels in that order, and the destructor takes them down again.
 * Loading tries SDL_mixer first and libsndfile second, and the length is worked out from the
 * decoded bytes. Playback runs on the device's own time, so advance() has nothing to do.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SoundFile.h"

namespace engine {
namespace {

// Owns the chunk, which the mixer reads during playback, so the sound has to stay alive until its
// channel is done.
struct MixerSound final : SoundData {
  explicit MixerSound(Mix_Chunk* c) : chunk(c) {}
  ~MixerSound() override { Mix_FreeChunk(chunk); }
  Mix_Chunk* chunk;
};

// Channel n of the program is mixer channel n - 1.
int mix(int channel) { return channel - 1; }

class MixerBackend final : public AudioBackend {
 public:
  ~MixerBackend() override {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::unique_ptr<SoundData> load(const std::filesystem::path& file, double& duration_ms,
                                  std::string& why) override {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      // What SDL_mixer cannot read (".caf") libsndfile decodes, and SDL_mixer takes it as WAV.
      const std::string mixer_error = Mix_GetError();
      std::string sndfile_error;
      const auto wav = decode_to_wav(file, sndfile_error);
      // The WAV image lives only in this block, which is enough because the mixer makes its own
      // copy of the samples. The final 1 has it close the SDL_RWops too.
      if (wav) chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav->data(), static_cast<int>(wav->size())), 1);
      if (!chunk) {
        why = mixer_error + "; " + (wav ? std::string(Mix_GetError()) : sndfile_error);
        return nullptr;
      }
    }
    duration_ms = chunk_duration_ms(*chunk);
    return std::make_unique<MixerSound>(chunk);
  }

  bool start(int channel, const Sound& sound, int loops) override {
    // The cast holds because a sound is played on the backend that loaded it: Audio keeps one
    // backend for its whole life.
    auto* data = static_cast<MixerSound*>(sound.data());
    return data && Mix_PlayChannel(mix(channel), data->chunk, loops) != -1;
  }

  void halt(int channel) override { Mix_HaltChannel(mix(channel)); }
  void pause(int channel) override { Mix_Pause(mix(channel)); }
  void resume(int channel) override { Mix_Resume(mix(channel)); }
  void fadeOut(int channel, double ms) override { Mix_FadeOutChannel(mix(channel), static_cast<int>(ms)); }
  void setVolume(int channel, double volume) override {
    // Adding 0.5 rounds to the nearest step. MIX_MAX_VOLUME is 128, so full volume gives 64, and
    // 0.3 gives 19.7, cut to 19.
    Mix_Volume(mix(channel), static_cast<int>(volume * kMixGain * MIX_MAX_VOLUME + 0.5));
  }
  bool active(int channel) const override { return Mix_Playing(mix(channel)) != 0; }
  void advance(double) override {}

  static std::unique_ptr<AudioBackend> open(int channels, std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      why = Mix_GetError();
      // A failure here undoes the steps before it, since no object exists yet whose destructor
      // would.
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    Mix_AllocateChannels(channels);
    return std::unique_ptr<AudioBackend>(new MixerBackend());
  }

 private:
  MixerBackend() = default;

  static double chunk_duration_ms(const Mix_Chunk& chunk) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&frequency, &format, &channels) || frequency <= 0 || channels <= 0) return 0;
    // Loading converts a chunk to the device's format, so that format gives the frame size. For
    // 16-bit stereo it is 4 bytes, and 176400 bytes at 44100 Hz last 1000 ms.
    const int bytes_per_frame = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    return bytes_per_frame > 0 ? 1000.0 * chunk.alen / bytes_per_frame / frequency : 0;
  }
};

}  // namespace

std::unique_ptr<AudioBackend> make_mixer_backend(int channels, std::string& why) {
  return MixerBackend::open(channels, why);
}

}  // namespace engine
