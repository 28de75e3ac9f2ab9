// The sound helper: silent while the game's sound is off, each file loaded once, channels 1 to 5 kept
// for plays that ask for them, the play options passed on.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "game/TrunelLib/AudioUtils.h"
#include "support/SoundFiles.h"
#include "support/TestPaths.h"

namespace TrunelLib {
namespace {

// One frame at 60 per second, about 16.67 ms; wait() advances the audio in steps of this length.
constexpr double kFrameMs = 1000.0 / 60;

// Real Files and Audio objects stand behind the helper, with the Null backend in place of a sound
// device. The sound files are written in the constructor body, after all members exist but before
// a test body plays anything. Tests judge a play by its returned channel, the channel's state in
// audio, the cache in game_sounds and the lines collected in printed.
class AudioUtilsTest : public ::testing::Test {
 protected:
  AudioUtilsTest() {
    // Each line is copied into a string, because the view need not outlive the call.
    log.setTap([this](std::string_view line) { printed.emplace_back(line); });
    testing_support::write_wav_tone(res.path() / "sounds/snd_generic.ogg", 300);
    testing_support::write_wav_tone(res.path() / "sounds/water.ogg", 300);
    testing_support::write_wav_tone(res.path() / "sounds/bg_music_garden.ogg", 2000);
  }
  int printedCount(const std::string& part) const {
    return static_cast<int>(std::count_if(printed.begin(), printed.end(),
                                          [&](const auto& l) { return l.find(part) != std::string::npos; }));
  }
  void wait(double ms) {
    // Whole frames only, so the time is rounded up: wait(20) makes two updates, 33.3 ms in all.
    for (double t = 0; t < ms; t += kFrameMs) audio.update(kFrameMs);
  }

  testing_support::TempDir docs, res;
  engine::Log log;
  std::vector<std::string> printed;
  // Declaration order matters from here: files needs both folders and the log, and utils needs
  // audio, files, log and random. Destruction runs in reverse, so utils goes before what it refers
  // to.
  engine::Files files{docs.path(), res.path(), log};
  engine::Audio audio{engine::Audio::Backend::Null, log};
  // The fixed seed repeats the same draws in every run.
  std::mt19937 random{3};
  bool soundOn = true;
  // The switch is read through this, so a test can flip soundOn after utils is built.
  AudioUtils utils{audio, files, log, random, [this] { return soundOn; }};
};

TEST_F(AudioUtilsTest, KeepsChannelsOneToFiveForPlaysThatAskForThem) {
  EXPECT_EQ(audio.reservedChannels(), 5);
  EXPECT_EQ(audio.getMasterVolume(), 1);
  EXPECT_EQ(audio.getVolume(AudioUtils::MusicChannel), 1);
  // With 1 to 5 reserved, the first free channel is 6. No time passes in this test, so 6 is still
  // busy at the last play, which gets 7.
  EXPECT_EQ(utils.playSound("sounds/snd_generic.ogg"), 6);
  EXPECT_EQ(utils.playSound("sounds/water.ogg", {.channel = 2, .loops = -1}), 2);
  EXPECT_EQ(utils.playSound("sounds/snd_generic.ogg"), 7);
}

TEST_F(AudioUtilsTest, SilentAndLoadingNothingWhileSoundIsOff) {
  struct Case {
    bool soundOn, enableSfx;
    bool plays;
  };
  const std::vector<Case> cases = {
      {true, true, true}, {false, true, false}, {true, false, false}, {false, false, false}};
  for (const auto& c : cases) {
    // A new helper per case starts with an empty cache; with a shared one, the file loaded by the
    // first case would still be counted in the silent ones.
    AudioUtils fresh(audio, files, log, random, [&] { return c.soundOn; });
    fresh.enableSfx = c.enableSfx;
    const int channel = fresh.playSound("sounds/water.ogg", {.channel = 3});
    SCOPED_TRACE(::testing::Message() << "soundOn " << c.soundOn << ", enableSfx " << c.enableSfx);
    EXPECT_EQ(channel, c.plays ? 3 : 0);
    EXPECT_EQ(audio.isChannelPlaying(3), c.plays);
    EXPECT_EQ(fresh.game_sounds.size(), c.plays ? 1u : 0u);
    // audio is shared by the cases, so channel 3 must be stopped or the next case would find it
    // playing.
    audio.stopAll();
  }
}

TEST_F(AudioUtilsTest, SwitchingSoundOnAgainMakesTheNextPlayHeard) {
  soundOn = false;
  EXPECT_EQ(utils.playSound("sounds/bg_music_garden.ogg", {.channel = 1, .loops = -1}), 0);
  EXPECT_FALSE(audio.isChannelPlaying(1));
  soundOn = true;
  EXPECT_EQ(utils.playSound("sounds/bg_music_garden.ogg", {.channel = 1, .loops = -1}), 1);
  wait(10'000);  // loops -1 reached the platform: the music plays on
  EXPECT_TRUE(audio.isChannelPlaying(1));
}

TEST_F(AudioUtilsTest, LoadsEachPathOnceForTheWholeRun) {
  ASSERT_NE(utils.playSound("sounds/snd_generic.ogg"), 0);
  const engine::SoundHandle first = utils.game_sounds.at("sounds/snd_generic.ogg");
  // The file is gone, but the cached sound still plays.
  std::filesystem::remove(res.path() / "sounds/snd_generic.ogg");
  wait(500);
  EXPECT_NE(utils.playSound("sounds/snd_generic.ogg"), 0);
  EXPECT_EQ(utils.game_sounds.at("sounds/snd_generic.ogg"), first);
  EXPECT_EQ(utils.game_sounds.size(), 1u);
}

TEST_F(AudioUtilsTest, AMissingFilePlaysNothingAndIsReportedOnce) {
  EXPECT_EQ(utils.playSound("sounds/nothing.ogg"), 0);
  EXPECT_EQ(utils.playSound("sounds/nothing.ogg"), 0);
  // The second try returns 0 as well but must add no further line.
  EXPECT_EQ(printedCount("cannot load"), 1);
}

TEST_F(AudioUtilsTest, MusicTakesChannelOneWhateverTheSoundSwitch) {
  soundOn = false;
  utils.playSound("sounds/water.ogg", {.channel = 1});
  EXPECT_EQ(utils.playMusic("sounds/bg_music_garden.ogg"), 1);
  EXPECT_TRUE(audio.isChannelPlaying(1));
  utils.pauseMusic();
  EXPECT_TRUE(audio.isChannelPaused(1));
  utils.resumeMusic();
  EXPECT_TRUE(audio.isChannelPlaying(1));
}

TEST_F(AudioUtilsTest, ReleasingEverythingStopsAllAndEmptiesTheCache) {
  utils.playSound("sounds/water.ogg", {.channel = 2, .loops = -1});
  utils.loadSound("sounds/snd_generic.ogg");
  EXPECT_EQ(printedCount("load sound ok, sounds/snd_generic.ogg"), 1);
  // Releasing by path drops just that entry: the looping water sound stays cached and keeps
  // playing.
  utils.releaseSounds({{"sounds/snd_generic.ogg"}});
  EXPECT_EQ(utils.game_sounds.size(), 1u);
  EXPECT_TRUE(audio.isChannelPlaying(2));
  utils.releaseSounds();
  EXPECT_TRUE(utils.game_sounds.empty());
  EXPECT_FALSE(audio.isChannelPlaying(2));
  EXPECT_EQ(printedCount("releasing sound:sounds/water.ogg"), 1);
}

TEST_F(AudioUtilsTest, RandomSoundDrawsEveryEntry) {
  const std::vector<std::string> paths = {"sounds/snd_generic.ogg", "sounds/water.ogg"};
  // If both entries are equally likely, 40 draws miss one of them with a chance of 2 in 2^40. Both
  // paths in the cache show that both were drawn.
  for (int i = 0; i < 40; ++i) {
    utils.playRandomSound(paths, {.channel = 2});
  }
  EXPECT_EQ(utils.game_sounds.size(), 2u);
}

}  // namespace
}  // namespace TrunelLib
