/*
 * Reads audio files with libsndfile, either for their length alone or to decode them whole into a
 * WAV image. Both ways share one opener, which fills in the format and answers a handle that
 * closes itself. The decoder gathers all samples first, because the WAV header states their size
 * ahead of them.
 */
#include "engine/audio/SoundFile.h"

#include <sndfile.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
namespace {

struct SndFileClose {
  void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndFilePtr = std::unique_ptr<SNDFILE, SndFileClose>;

SndFilePtr open_for_reading(const std::filesystem::path& file, SF_INFO& info, std::string& why) {
  // libsndfile wants the format field zero when it opens for reading, and the callers pass the
  // struct uninitialised.
  info = {};
  SndFilePtr f(sf_open(file.c_str(), SFM_READ, &info));
  // A failed open leaves no handle to ask, and a null one stands for the latest such error.
  if (!f) why = sf_strerror(nullptr);
  return f;
}

void put_u32(std::string& out, uint32_t v) {
  // Lowest byte first, as RIFF wants, whatever the machine's own order: 0xAC44 goes out as 44 AC
  // 00 00.
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
}
void put_u16(std::string& out, uint16_t v) {
  out += char(v & 0xFF);
  out += char(v >> 8 & 0xFF);
}

}  // namespace

std::optional<double> sound_file_duration_ms(const std::filesystem::path& file, std::string& why) {
  SF_INFO info;
  auto f = open_for_reading(file, info, why);
  if (!f) return std::nullopt;
  if (info.samplerate <= 0) return 0.0;
  // Frames count once for all channels, so 22050 of them at 44100 Hz are 500 ms in mono and stereo
  // alike.
  return 1000.0 * static_cast<double>(info.frames) / info.samplerate;
}

std::optional<std::string> decode_to_wav(const std::filesystem::path& file, std::string& why) {
  SF_INFO info;
  auto f = open_for_reading(file, info, why);
  if (!f) return std::nullopt;
  if (info.channels <= 0 || info.samplerate <= 0) {
    why = "no audio in the file";
    return std::nullopt;
  }
  std::vector<short> samples;
  // Room for 4096 frames with one sample per channel, 8192 samples in stereo.
  std::vector<short> block(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    const sf_count_t frames = sf_readf_short(f.get(), block.data(), 4096);
    if (frames <= 0) break;
    samples.insert(samples.end(), block.begin(), block.begin() + frames * info.channels);
  }
  const auto data_bytes = static_cast<uint32_t>(samples.size() * sizeof(short));
  const auto channels = static_cast<uint16_t>(info.channels);
  const auto rate = static_cast<uint32_t>(info.samplerate);
  std::string wav;
  wav.reserve(44 + data_bytes);
  wav += "RIFF";
  // The size leaves out the first 8 bytes of the 44-byte header, hence 36.
  put_u32(wav, 36 + data_bytes);
  wav += "WAVEfmt ";
  put_u32(wav, 16);
  put_u16(wav, 1);  // PCM
  put_u16(wav, channels);
  put_u32(wav, rate);
  // Bytes per second at two bytes a sample: 44100 Hz stereo gives 176400.
  put_u32(wav, rate * channels * 2);
  put_u16(wav, static_cast<uint16_t>(channels * 2));
  put_u16(wav, 16);
  wav += "data";
  put_u32(wav, data_bytes);
  for (short s : samples) put_u16(wav, static_cast<uint16_t>(s));
  return wav;
}

}  // namespace engine
