#pragma once
// What a listener hears of a headless run, worked out afterwards: sampled once a frame, the meter notes
// which sound each channel holds from when, at what volume; mix() then adds the decoded sounds up as the
// mixer adds its channels, at the gain it mixes them with, and tells the loudest sample.
#include <map>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"

namespace testing_support {

class MixMeter {
 public:
  explicit MixMeter(const engine::Audio& audio) : audio_(audio) {}

  // Once a frame, with the clock's time.
  void sample(double now_ms);

  struct Mix {
    double peak = 0;                 // the loudest sample, as a share of full scale
    double peak_ms = 0;              // when it sounded
    double clipped_ms = 0;           // how long samples beyond full scale were heard
    std::vector<std::string> heard;  // the files that sounded at the peak
  };
  // The sounds noted so far mixed at `gain` (the mixer's, by default).
  Mix mix(double gain = engine::AudioBackend::kMixGain) const;

 private:
  struct Play {
    std::string path;
    double start_ms = 0;
    std::vector<std::pair<double, double>> volumes;  // (time, volume) from each frame it was heard
  };
  struct Pcm {
    int rate = 0, channels = 0;
    std::vector<float> samples;
  };
  const Pcm& pcm(const std::string& path) const;

  const engine::Audio& audio_;
  std::vector<Play> plays_;
  std::map<int, std::pair<engine::SoundHandle, std::size_t>> playing_;  // channel -> its sound and play
  mutable std::map<std::string, Pcm> decoded_;
};

}  // namespace testing_support
