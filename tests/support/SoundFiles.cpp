/*
 * Makes a short sine tone and writes it as a WAV file through libsndfile, which converts the float
 * samples to 16 bits.
 */
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace testing_support {

std::filesystem::path write_wav_tone(const std::filesystem::path& path, double ms) {
  constexpr int kRate = 22050;
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file == nullptr)
    throw std::runtime_error("cannot write " + path.string() + ": " + sf_strerror(nullptr));
  // 100 ms gives 2205 samples; a fraction is cut off.
  std::vector<float> samples(static_cast<std::size_t>(kRate * ms / 1000));
  // A step of 0.1 radian per sample at 22050 Hz is a tone of about 351 Hz, peaking at 0.3 of full
  // scale.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(static_cast<float>(i) * 0.1f);
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(file);
  return path;
}

}  // namespace testing_support
