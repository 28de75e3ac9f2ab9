/*
 * Keeps the state of the numbered channels and drives the backend that the constructor settled on.
 * A play claims a channel, and the sound handle in that channel's slot is what marks it busy from
 * then on. Stopping, replacing and running out all go through end(), which queues the callback
 * instead of calling it. update() advances the backend, ends the channels that have run out and
 * only then runs the queue. The backend is given the product of channel and master volume, so it
 * is told again when either changes.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/Errors.h"
#include "engine/Log.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

Audio::Audio(Backend backend, Log& log) : log_(log) {
  if (backend == Backend::Mixer) {
    std::string why;
    backend_ = make_mixer_backend(kChannels, why);
    has_device_ = backend_ != nullptr;
    if (!backend_) log_.print("Audio: no audio device (" + why + "); sounds are silent");
  }
  if (!backend_) backend_ = make_null_backend(kChannels);
}

Audio::~Audio() {
  // Channels fall silent before their sounds are released; callbacks still queued are dropped, not
  // run.
  for (int c = 1; c <= kChannels; ++c)
    if (at(c).sound) backend_->halt(c);
}

SoundHandle Audio::loadSound(const std::filesystem::path& file) { return load(file, false); }
SoundHandle Audio::loadStream(const std::filesystem::path& file) { return load(file, true); }

SoundHandle Audio::load(const std::filesystem::path& file, bool stream) {
  double duration_ms = 0;
  std::string why;
  auto data = backend_->load(file, duration_ms, why);
  if (!data) {
    log_.print("Audio: cannot load " + file.string() + ": " + why);
    return nullptr;
  }
  return std::make_shared<Sound>(file.string(), stream, duration_ms, std::move(data));
}

int Audio::play(const SoundHandle& sound, PlayOptions options) {
  if (!sound) return 0;
  int channel = options.channel;
  if (channel == 0) {
    channel = findFreeChannel();
    if (channel == 0) {
      log_.print("Audio: no free channel for " + sound->path());
      return 0;
    }
  } else if (!valid(channel)) {
    log_.print("Audio: no channel " + std::to_string(channel));
    return 0;
  }
  // The old sound is ended first, so its callback gets its own handle. If the new one then fails
  // to start, the channel is left free.
  if (at(channel).sound) end(channel, false);
  if (!backend_->start(channel, *sound, options.loops < 0 ? -1 : options.loops)) {
    log_.print("Audio: cannot play " + sound->path());
    return 0;
  }
  Channel& c = at(channel);
  c.sound = sound;
  c.paused = false;
  c.stopping = false;
  c.onComplete = std::move(options.onComplete);
  // A channel's volume outlives its sounds, so the new one takes it over: 0.5 on the channel and
  // 0.8 overall give 0.4.
  apply_volume(channel);
  return channel;
}

void Audio::end(int channel, bool completed) {
  Channel& c = at(channel);
  // A sound that had already played out when it was stopped or replaced still completed.
  if (!completed && !backend_->active(channel)) completed = !c.stopping;
  // Halting makes active() false, so whether the sound had played out must be settled before this.
  backend_->halt(channel);
  // The queued entry holds its own handle, so the sound outlives the reset below until its
  // callback has run.
  if (c.onComplete) completions_.push_back({std::move(c.onComplete), {channel, c.sound, completed}});
  c.sound.reset();
  c.onComplete = nullptr;
  c.paused = false;
  c.stopping = false;
}

void Audio::stop(int channel) {
  if (valid(channel) && at(channel).sound) end(channel, false);
}

void Audio::stopAll() {
  for (int c = 1; c <= kChannels; ++c) stop(c);
}

void Audio::pause(int channel) {
  if (!valid(channel) || !at(channel).sound || at(channel).paused) return;
  at(channel).paused = true;
  backend_->pause(channel);
}

void Audio::pauseAll() {
  for (int c = 1; c <= kChannels; ++c) pause(c);
}

void Audio::resume(int channel) {
  // No sound check is needed: end() clears the flag, so a free channel is never paused.
  if (!valid(channel) || !at(channel).paused) return;
  at(channel).paused = false;
  backend_->resume(channel);
}

void Audio::resumeAll() {
  for (int c = 1; c <= kChannels; ++c) resume(c);
}

void Audio::fadeOut(int channel, double ms) {
  if (!valid(channel) || !at(channel).sound) return;
  if (ms <= 0) return stop(channel);
  // The channel stays busy while it fades. The flag makes update() report the sound as not
  // completed once the backend goes quiet.
  at(channel).stopping = true;
  backend_->fadeOut(channel, ms);
}

void Audio::setVolume(int channel, double volume) {
  if (!valid(channel)) return;
  at(channel).volume = std::clamp(volume, 0.0, 1.0);
  apply_volume(channel);
}

double Audio::getVolume(int channel) const { return valid(channel) ? at(channel).volume : 0; }

void Audio::setMasterVolume(double volume) {
  master_ = std::clamp(volume, 0.0, 1.0);
  for (int c = 1; c <= kChannels; ++c) apply_volume(c);
}

void Audio::apply_volume(int channel) { backend_->setVolume(channel, at(channel).volume * master_); }

bool Audio::isChannelPlaying(int channel) const {
  return valid(channel) && at(channel).sound && !at(channel).paused;
}

bool Audio::isChannelPaused(int channel) const {
  return valid(channel) && at(channel).sound && at(channel).paused;
}

int Audio::findFreeChannel(int start) const {
  // With 4 channels reserved the search begins at 5; with all 32 reserved it begins at 33 and
  // answers 0. An explicit start may lie among the reserved ones.
  for (int c = start > 0 ? start : reserved_ + 1; c <= kChannels; ++c)
    if (!at(c).sound) return c;
  return 0;
}

void Audio::reserveChannels(int n) { reserved_ = std::clamp(n, 0, kChannels); }

void Audio::update(double dt_ms) {
  backend_->advance(dt_ms);
  for (int c = 1; c <= kChannels; ++c)
    if (at(c).sound && !backend_->active(c)) end(c, !at(c).stopping);
  // A completion may play again (even on its own channel); what that queues waits for the next frame.
  auto due = std::move(completions_);
  // A moved-from vector has no guaranteed content, so it is emptied before callbacks can add to
  // it.
  completions_.clear();
  for (auto& due_one : due)
    guard_or_log(errors_, log_, "sound completion", {}, [&] { due_one.first(due_one.second); });
}

}  // namespace engine
