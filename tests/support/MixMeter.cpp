/*
 * Rebuilds the loudness of a run from notes taken once a frame. sample() turns channel states into
 * plays, each with a start time and a list of volumes, and playing_ links a channel to the play it
 * is adding to. mix() later decodes each file through the pcm() cache, sums the plays into a
 * stereo buffer at 44100 frames a second and looks for the loudest point.
 */
#include "support/MixMeter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/SoundFile.h"

namespace testing_support {

namespace {

constexpr int kRate = 44100;
constexpr double kFrameMs = 1000.0 / 60;

// Reads four bytes, lowest first, as WAV stores its numbers: 44 AC 00 00 gives 0xAC44, or 44100.
// The caller must make sure that at + 3 is inside the string.
std::uint32_t u32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

}  // namespace

void MixMeter::sample(double now_ms) {
  for (int c = 1; c <= engine::Audio::kChannels; ++c) {
    const auto sound = audio_.soundOn(c);
    if (!sound || !audio_.isChannelPlaying(c)) {
      // A channel that still holds its sound but is not playing keeps its entry, so resuming adds
      // to the same play. An emptied channel loses it, so the same sound started again counts as a
      // new play.
      if (!sound) playing_.erase(c);
      continue;
    }
    auto it = playing_.find(c);
    if (it == playing_.end() || it->second.first != sound) {
      // A sample taken at now_ms stands for the frame that has just ended, so the play is dated
      // one frame back.
      plays_.push_back({sound->path(), now_ms - kFrameMs, {}});
      it = playing_.insert_or_assign(c, std::pair{sound, plays_.size() - 1}).first;
    }
    plays_[it->second.second].volumes.emplace_back(now_ms - kFrameMs,
                                                   audio_.getVolume(c) * audio_.getMasterVolume());
  }
}

// A file that cannot be decoded is cached too, as a Pcm with zero channels that mix() skips.
// References into the map stay valid when later files are added.
const MixMeter::Pcm& MixMeter::pcm(const std::string& path) const {
  if (auto it = decoded_.find(path); it != decoded_.end()) return it->second;
  Pcm out;
  std::string why;
  // The 16-bit WAV image the engine's decoder makes: a 44-byte header, then the samples.
  if (const auto wav = engine::decode_to_wav(path, why); wav && wav->size() >= 44) {
    out.channels = static_cast<int>(static_cast<unsigned char>((*wav)[22]));
    out.rate = static_cast<int>(u32(*wav, 24));
    const std::size_t n = (wav->size() - 44) / 2;
    out.samples.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      std::int16_t s = 0;
      std::memcpy(&s, wav->data() + 44 + 2 * i, 2);
      out.samples[i] = static_cast<float>(s / 32768.0);
    }
  }
  return decoded_.emplace(path, std::move(out)).first->second;
}

MixMeter::Mix MixMeter::mix(double gain) const {
  Mix result;
  if (plays_.empty()) return result;
  double begin = plays_.front().start_ms, end = begin;
  for (const auto& p : plays_)
    if (!p.volumes.empty()) end = std::max(end, p.volumes.back().first + kFrameMs);
  // The first play has the earliest start, since sample() appends in clock order. A span of 100 ms
  // gives 4410 frames, plus one for a fraction left at the end.
  const auto frames = static_cast<std::size_t>((end - begin) * kRate / 1000) + 1;
  std::vector<float> left(frames), right(frames);
  for (const auto& p : plays_) {
    const Pcm& sound = pcm(p.path);
    if (sound.channels <= 0 || sound.rate <= 0 || sound.samples.empty()) continue;
    const auto length = sound.samples.size() / static_cast<std::size_t>(sound.channels);
    for (std::size_t v = 0; v < p.volumes.size(); ++v) {
      const auto [from, volume] = p.volumes[v];
      // A volume holds until the next note, and the last one holds for a single frame.
      const double to = v + 1 < p.volumes.size() ? p.volumes[v + 1].first : from + kFrameMs;
      for (auto f = static_cast<std::size_t>((from - begin) * kRate / 1000);
           f < frames && f < static_cast<std::size_t>((to - begin) * kRate / 1000); ++f) {
        // Where the sound is at that moment; a sound held past its end is looping.
        const double t = (static_cast<double>(f) / kRate * 1000 + begin - p.start_ms) / 1000;
        // Takes the sound frame at or before the moment, without interpolation: at 22050 Hz, mix
        // frame 101 falls on 50.5 and reads frame 50. In a sound of 1000 frames, position 1200
        // wraps to 200.
        const auto at = static_cast<std::size_t>(std::max(0.0, t * sound.rate)) % length;
        const auto* s = &sound.samples[at * static_cast<std::size_t>(sound.channels)];
        left[f] += static_cast<float>(s[0] * volume);
        right[f] += static_cast<float>(s[sound.channels > 1 ? 1 : 0] * volume);
      }
    }
  }
  std::size_t loudest = 0, clipped = 0;
  for (std::size_t f = 0; f < frames; ++f) {
    // Gain applies to the finished sum, which is never clamped, so a level above 1 shows how far
    // the mix exceeds full scale. 441 such frames make 10 ms of clipping.
    const double level = std::max(std::abs(left[f]), std::abs(right[f])) * gain;
    if (level > 1) ++clipped;
    if (level > result.peak) result.peak = level, loudest = f;
  }
  result.peak_ms = begin + static_cast<double>(loudest) * 1000 / kRate;
  result.clipped_ms = static_cast<double>(clipped) * 1000 / kRate;
  // A play is listed when the peak falls from its start up to, but not including, the end of its
  // last noted frame; a file played twice at once appears twice.
  for (const auto& p : plays_)
    if (!p.volumes.empty() && p.start_ms <= result.peak_ms &&
        result.peak_ms < p.volumes.back().first + kFrameMs)
      result.heard.push_back(p.path);
  return result;
}

}  // namespace testing_support
