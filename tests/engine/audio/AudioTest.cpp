/*
 * Exercises sound playback mostly against a backend without a device, where time passes only
 * through update(), so durations can be counted in frames. Tests write short tones to a temporary
 * folder, load them, play them on numbered channels and collect the completions that update()
 * delivers. A sound that runs out reports completed as true; one that is stopped, replaced or
 * faded out reports false. One test repeats the basics on the mixer backend and is skipped where
 * no device opens.
 */
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Errors.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "support/TestPaths.h"

namespace {

// Thirty of these make 500 ms, the length of the usual test tone, which is where the frame counts
// below come from.
constexpr double kFrameMs = 1000.0 / 60;

// Writes a tone of the given length with libsndfile in one of the game's encodings.
std::filesystem::path write_tone(const std::filesystem::path& dir, const std::string& name, int format,
                                 double ms) {
  const int rate = 22050;
  // When writing, libsndfile needs the rate, channel count and format filled in before sf_open.
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 1;
  info.format = format;
  const auto path = dir / name;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  // GoogleTest's ASSERT macros cannot be used in a function that returns a value, hence this check
  // and the early return. The caller then gets the path of a file that was not written.
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (!f) return path;
  // The cast drops a partial sample: 250 ms is 5512.5 samples, written as 5512, or 249.98 ms. The
  // tolerances on durations cover this.
  std::vector<float> samples(static_cast<std::size_t>(rate * ms / 1000));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(float(i) * 0.1f);
  sf_writef_float(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
  return path;
}

// A device-free Audio with one loaded tone, the log lines it wrote and the completions it
// delivered. The lambdas store this, so the object must not be copied or moved once built.
struct NullAudio {
  testing_support::TempDir dir;
  engine::Log log;
  std::vector<std::string> lines;
  engine::Audio audio{engine::Audio::Backend::Null, log};
  engine::SoundHandle half_second;  // 500 ms
  std::vector<engine::AudioCompletion> done;

  NullAudio() {
    log.setTap([this](std::string_view l) { lines.emplace_back(l); });
    // A failed load leaves a null handle, which is why several tests assert half_second before
    // they play it.
    half_second = audio.loadSound(write_tone(dir.path(), "tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 500));
  }
  // Builds options whose completion is appended to done. Zero loops plays once, and -1 plays until
  // stopped.
  engine::PlayOptions on(int channel, int loops = 0) {
    return {channel, loops, [this](const engine::AudioCompletion& c) { done.push_back(c); }};
  }
  // Advances the virtual clock frame by frame; answers the frames it took until a completion came.
  int frames_until_done(int max_frames) {
    // Only completions that arrive after this point count, including one already waiting from an
    // earlier stop, which shows up on frame 1. Several in the same frame give one answer, and -1
    // means max_frames went by without any.
    const std::size_t before = done.size();
    for (int i = 1; i <= max_frames; ++i) {
      audio.update(kFrameMs);
      if (done.size() > before) return i;
    }
    return -1;
  }
};

}  // namespace

TEST(Audio, ChannelsAreNumberedFromOneAndReservedOnesAreTakenOnlyByNumber) {
  NullAudio a;
  ASSERT_TRUE(a.half_second);
  a.audio.reserveChannels(5);
  // Without a channel number the search starts behind the five reserved ones.
  EXPECT_EQ(a.audio.play(a.half_second), 6);
  EXPECT_EQ(a.audio.play(a.half_second), 7);
  EXPECT_EQ(a.audio.play(a.half_second, {.channel = 1}), 1);
  EXPECT_EQ(a.audio.play(a.half_second, {.channel = 5}), 5);
  EXPECT_EQ(a.audio.findFreeChannel(), 8);
  // Given a start, the search begins there and includes reserved channels: 1 is busy, so 2 is the
  // answer.
  EXPECT_EQ(a.audio.findFreeChannel(1), 2);
  EXPECT_TRUE(a.audio.isChannelPlaying(1));
  EXPECT_FALSE(a.audio.isChannelPlaying(2));

  // Out of range answers 0 and plays nothing.
  EXPECT_EQ(a.audio.play(a.half_second, {.channel = 33}), 0);
  EXPECT_EQ(a.audio.play(a.half_second, {.channel = -1}), 0);
  EXPECT_EQ(a.audio.play(nullptr), 0);

  // Once channels 6 to 32 are busy a play without a channel finds none, though 2 to 4 are free.
  for (int c = 8; c <= engine::Audio::kChannels; ++c) EXPECT_EQ(a.audio.play(a.half_second), c);
  EXPECT_EQ(a.audio.play(a.half_second), 0);
  EXPECT_EQ(a.audio.findFreeChannel(), 0);
  EXPECT_EQ(a.audio.findFreeChannel(2), 2);
}

TEST(Audio, SoundsCompleteOnTheVirtualClockAfterTheirLoops) {
  NullAudio a;
  ASSERT_TRUE(a.half_second);
  EXPECT_NEAR(a.half_second->durationMs(), 500, 0.1);
  // 500 ms at 60 frames a second: the 30th frame reaches 500 ms.
  ASSERT_EQ(a.audio.play(a.half_second, a.on(2)), 2);
  EXPECT_EQ(a.frames_until_done(1000), 30);
  ASSERT_EQ(a.done.size(), 1u);
  EXPECT_EQ(a.done[0].channel, 2);
  EXPECT_TRUE(a.done[0].completed);
  EXPECT_EQ(a.done[0].sound, a.half_second);
  EXPECT_FALSE(a.audio.isChannelPlaying(2));

  // loops = 2: three plays, 1500 ms.
  a.audio.play(a.half_second, a.on(2, 2));
  // 1500 ms at 1000/60 ms a frame is 90 frames.
  EXPECT_EQ(a.frames_until_done(1000), 90);
  // loops = -1: for ever, until stopped; a stop completes it as not completed.
  a.audio.play(a.half_second, a.on(3, -1));
  // 600 frames are 10 s, or twenty passes of the tone.
  EXPECT_EQ(a.frames_until_done(600), -1);
  EXPECT_TRUE(a.audio.isChannelPlaying(3));
  a.audio.stop(3);
  EXPECT_FALSE(a.audio.isChannelPlaying(3));
  EXPECT_EQ(a.done.size(), 2u);  // completions come from update() only
  // A step of zero delivers the waiting completion without moving any channel's clock.
  a.audio.update(0);
  ASSERT_EQ(a.done.size(), 3u);
  EXPECT_FALSE(a.done[2].completed);
}

TEST(Audio, ReplacingFadingAndStoppingEndAsNotCompleted) {
  NullAudio a;
  ASSERT_TRUE(a.half_second);
  a.audio.play(a.half_second, a.on(1, -1));
  a.audio.play(a.half_second, a.on(1));  // replaces the first on channel 1
  a.audio.update(0);
  // Only the replaced sound has reported; its successor is still running on the same channel.
  ASSERT_EQ(a.done.size(), 1u);
  EXPECT_FALSE(a.done[0].completed);
  EXPECT_TRUE(a.audio.isChannelPlaying(1));

  a.audio.play(a.half_second, a.on(2, -1));
  a.audio.fadeOut(2, 100);
  EXPECT_TRUE(a.audio.isChannelPlaying(2));  // still audible while it fades
  // 100 ms is six frames. The sound loops without end, so the fade is the only thing that can
  // finish it.
  EXPECT_EQ(a.frames_until_done(100), 6);    // 100 ms
  EXPECT_EQ(a.done.back().channel, 2);
  EXPECT_FALSE(a.done.back().completed);

  // Channel 1 has played just 100 of its 500 ms here, so it is cut short and reports false.
  a.audio.stopAll();
  a.audio.update(0);
  EXPECT_FALSE(a.audio.isChannelPlaying(1));
  EXPECT_FALSE(a.done.back().completed);
  EXPECT_EQ(a.done.back().channel, 1);
}

TEST(Audio, PauseStopsTheClockOfAChannelAndResumeGoesOn) {
  NullAudio a;
  ASSERT_TRUE(a.half_second);
  a.audio.play(a.half_second, a.on(1));
  a.audio.play(a.half_second, a.on(2));
  for (int i = 0; i < 15; ++i) a.audio.update(kFrameMs);  // 250 ms
  a.audio.pauseAll();
  EXPECT_TRUE(a.audio.isChannelPaused(1));
  EXPECT_FALSE(a.audio.isChannelPlaying(1));
  EXPECT_EQ(a.audio.findFreeChannel(1), 3);  // paused channels are in use
  // 300 frames are 5 s, far more than the 250 ms each sound has left, so neither clock may be
  // moving.
  EXPECT_EQ(a.frames_until_done(300), -1);
  a.audio.resume(2);
  EXPECT_EQ(a.frames_until_done(100), 15);  // the other 250 ms
  EXPECT_EQ(a.done.back().channel, 2);
  a.audio.resumeAll();
  EXPECT_TRUE(a.audio.isChannelPlaying(1));
  // Channel 1 still has its full 250 ms left, although channel 2 has played out in the meantime.
  EXPECT_EQ(a.frames_until_done(100), 15);
}

TEST(Audio, VolumesPerChannelStayAcrossPlaysAndAreClamped) {
  NullAudio a;
  a.audio.setVolume(1, 0.25);
  a.audio.play(a.half_second, {.channel = 1});
  a.audio.stop(1);
  // The volume belongs to the channel and not to the play, so a stop and a new play leave it at
  // 0.25.
  a.audio.play(a.half_second, {.channel = 1});
  EXPECT_DOUBLE_EQ(a.audio.getVolume(1), 0.25);
  EXPECT_DOUBLE_EQ(a.audio.getVolume(2), 1);
  a.audio.setVolume(2, 7);
  EXPECT_DOUBLE_EQ(a.audio.getVolume(2), 1);
  // A very small volume must be kept as given and not rounded down to zero.
  a.audio.setMasterVolume(0.0001);
  EXPECT_DOUBLE_EQ(a.audio.getMasterVolume(), 0.0001);
  a.audio.setMasterVolume(-1);
  EXPECT_DOUBLE_EQ(a.audio.getMasterVolume(), 0);
  EXPECT_DOUBLE_EQ(a.audio.getVolume(0), 0);  // no such channel
}

TEST(Audio, ACompletionMayPlayAgainOnItsOwnChannel) {
  NullAudio a;
  int plays = 0;
  // The function refers to itself, so it is a named std::function that outlives every update
  // below. Completions one and two each start another play and the third does not, which makes
  // three plays in all.
  std::function<void(const engine::AudioCompletion&)> again = [&](const engine::AudioCompletion& c) {
    if (++plays < 3) a.audio.play(a.half_second, {c.channel, 0, again});
  };
  a.audio.play(a.half_second, {1, 0, again});
  // 200 frames are about 3333 ms, well over the 1500 ms that three plays take.
  for (int i = 0; i < 200; ++i) a.audio.update(kFrameMs);
  EXPECT_EQ(plays, 3);
  EXPECT_FALSE(a.audio.isChannelPlaying(1));
}

TEST(Audio, NullBackendKnowsTheDurationOfOggAndCafFiles) {
  NullAudio a;
  const auto ogg =
      a.audio.loadSound(write_tone(a.dir.path(), "s.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 750));
  const auto caf =
      a.audio.loadStream(write_tone(a.dir.path(), "s.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 250));
  ASSERT_TRUE(ogg);
  ASSERT_TRUE(caf);
  EXPECT_NEAR(ogg->durationMs(), 750, 1);
  EXPECT_NEAR(caf->durationMs(), 250, 1);
  EXPECT_TRUE(caf->stream());
  a.audio.play(caf, a.on(2));
  // The streamed file is timed like a loaded sound: 250 ms is 15 frames.
  EXPECT_EQ(a.frames_until_done(100), 15);
}

TEST(Audio, AMissingOrBrokenFileLoadsNothingWithALogLine) {
  NullAudio a;
  EXPECT_EQ(a.audio.loadSound(a.dir.path() / "missing.ogg"), nullptr);
  { std::ofstream(a.dir.path() / "broken.caf") << "not audio"; }
  EXPECT_EQ(a.audio.loadSound(a.dir.path() / "broken.caf"), nullptr);
  // One line for each failed load, in the order of the calls.
  ASSERT_EQ(a.lines.size(), 2u);
  EXPECT_NE(a.lines[0].find("missing.ogg"), std::string::npos);
}

// Runs on SDL's dummy driver unless the environment already names one, since the last argument of
// setenv is 0 and keeps an existing value.
TEST(Audio, MixerBackendDecodesOggAndCafAndTracksItsChannels) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  testing_support::TempDir dir;
  engine::Log log;
  log.setMuted(true);
  engine::Audio audio(engine::Audio::Backend::Mixer, log);
  if (!audio.hasDevice()) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
  const auto ogg = audio.loadSound(write_tone(dir.path(), "s.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 400));
  const auto caf = audio.loadSound(write_tone(dir.path(), "s.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 400));
  ASSERT_TRUE(ogg);
  ASSERT_TRUE(caf);
  EXPECT_NEAR(ogg->durationMs(), 400, 2);
  EXPECT_NEAR(caf->durationMs(), 400, 2);

  std::vector<engine::AudioCompletion> done;
  audio.reserveChannels(5);
  // Channel 0 asks for a free channel, and with five reserved the first is 6.
  const int c = audio.play(caf, {0, -1, [&](const engine::AudioCompletion& e) { done.push_back(e); }});
  EXPECT_EQ(c, 6);
  // Loops without end, so that it is still playing when channel 6 has been stopped and reported.
  EXPECT_EQ(audio.play(ogg, {.channel = 1, .loops = -1}), 1);
  EXPECT_TRUE(audio.isChannelPlaying(6));
  audio.pause(6);
  EXPECT_TRUE(audio.isChannelPaused(6));
  audio.stop(6);
  audio.update(kFrameMs);
  ASSERT_EQ(done.size(), 1u);
  EXPECT_FALSE(done[0].completed);
  EXPECT_TRUE(audio.isChannelPlaying(1));
}

TEST(Audio, ACompletionThatThrowsLeavesTheOthersOfItsFrameDelivered) {
  NullAudio a;
  engine::Errors errors;
  errors.setHandler([](const engine::ErrorEvent&) { return true; });
  // With an error sink set, an exception from a completion goes to the handler and does not escape
  // from update().
  a.audio.setErrors(&errors);
  ASSERT_TRUE(a.half_second);
  a.audio.play(a.half_second, {.channel = 1, .onComplete = [](const engine::AudioCompletion&) {
                                 throw std::runtime_error("no such popup");
                               }});
  a.audio.play(a.half_second, a.on(2));
  a.audio.play(a.half_second, a.on(3));
  // All three sounds end on frame 30. Channel 1 throws, and 2 and 3 must still be delivered in
  // that same update.
  EXPECT_EQ(a.frames_until_done(100), 30);
  ASSERT_EQ(a.done.size(), 2u);
  EXPECT_EQ(a.done[0].channel, 2);
  EXPECT_EQ(a.done[1].channel, 3);
  EXPECT_EQ(errors.reported(), 1u);
  EXPECT_EQ(errors.firstReported()->message, "no such popup");
}
