/*
 * These tests check the game's saved state: how stored profile values are read and repaired, how
 * the daily bonus day moves on, and how score, sound, feature and banner queries answer. A run
 * starts from options that fix its clock and, where a test needs one, its stored profile. The
 * tests that look at stored values call toolkit() before reading global, so the fields then
 * reflect the profile and the day rule. Changes reach the profile file on suspend() or
 * toggleSounds(), and a second run fed with that file shows whether they survive.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "game/scripts/Global.h"

namespace {

using scripts::CalendarDate;
using scripts_test::GameHarness;
using scripts_test::GameOptions;

// Seconds since the epoch of a UTC time.
double epoch_of(int y, int m, int d, int hour = 12) {
  // Whole days become seconds before the hour is added, so epoch_of(2024, 5, 10, 23) is one hour
  // short of May 11 in UTC. The default of noon keeps a case well away from either midnight.
  return static_cast<double>(scripts::day_number({y, m, d})) * 86400 + hour * 3600;
}

// Leaving the profile out gives a fresh install. A given one is stored under the same "M." keys
// that the game writes.
GameOptions on(double epoch, std::optional<nlohmann::json> profile = std::nullopt) {
  GameOptions o;
  o.engine.epoch = epoch;
  o.profile = std::move(profile);
  return o;
}

TEST(GlobalState, FreshInstallDefaultsAndTodayAsTheStreakDate) {
  GameHarness run(on(epoch_of(2024, 3, 9)));
  run.toolkit();
  const auto& g = run.game->global;
  EXPECT_EQ(g.score, 5);
  EXPECT_EQ(g.volume, 1);
  EXPECT_TRUE(g.soundOn);
  EXPECT_EQ(g.currentBonus, 1);
  EXPECT_EQ(g.bonusCollected, 0);
  EXPECT_EQ(g.firstLaunch, 1);
  EXPECT_EQ(g.miniGameIndex, 1);
  EXPECT_TRUE(g.farmUnlockedItems.empty());
  // The date is optional, so this has to be an ASSERT: it ends the test before the next line
  // dereferences an empty value.
  ASSERT_TRUE(g.lastBonusTime);
  EXPECT_EQ(*g.lastBonusTime, (CalendarDate{2024, 3, 9}));
}

// The streak counts UTC calendar days. The daylight-saving rows are the weekends on which Europe and
// North America change their clocks: only the calendar date counts, so they neither skip nor restart.
TEST(GlobalState, DailyBonusDayRuleCountsUtcCalendarDays) {
  struct Case {
    const char* what;
    CalendarDate last;
    int lastDay;
    int collected;
    double now;
    int wantDay;
    int wantCollected;
    CalendarDate wantDate;
  };
  // The gap in days decides the outcome. One day on gives the next bonus day, uncollected, with 7
  // going back to 1; no gap or a negative one leaves all three values alone, stored date included;
  // two or more days give day 1 with today's date. From 2023-12-30 to 2024-01-01 is two days, so
  // day 6 becomes 1, while 2024-02-28 to 02-29 is one day and day 2 becomes 3.
  const Case cases[] = {
      {"next day", {2024, 5, 10}, 3, 1, epoch_of(2024, 5, 11), 4, 0, {2024, 5, 11}},
      {"next day, bonus not taken", {2024, 5, 10}, 3, 0, epoch_of(2024, 5, 11), 4, 0, {2024, 5, 11}},
      {"day 7 wraps to 1", {2024, 5, 10}, 7, 1, epoch_of(2024, 5, 11), 1, 0, {2024, 5, 11}},
      {"same day changes nothing", {2024, 5, 10}, 3, 1, epoch_of(2024, 5, 10, 23), 3, 1, {2024, 5, 10}},
      {"two days restart", {2024, 5, 10}, 5, 1, epoch_of(2024, 5, 12), 1, 0, {2024, 5, 12}},
      {"a date after today changes nothing", {2024, 5, 12}, 5, 1, epoch_of(2024, 5, 10), 5, 1, {2024, 5, 12}},
      {"month end", {2024, 4, 30}, 2, 1, epoch_of(2024, 5, 1, 0), 3, 0, {2024, 5, 1}},
      {"leap day", {2024, 2, 28}, 2, 1, epoch_of(2024, 2, 29), 3, 0, {2024, 2, 29}},
      {"after the leap day", {2024, 2, 29}, 2, 1, epoch_of(2024, 3, 1), 3, 0, {2024, 3, 1}},
      {"february without a leap day", {2023, 2, 28}, 2, 1, epoch_of(2023, 3, 1), 3, 0, {2023, 3, 1}},
      {"year end", {2023, 12, 31}, 6, 1, epoch_of(2024, 1, 1, 0), 7, 0, {2024, 1, 1}},
      {"a gap across the year end", {2023, 12, 30}, 6, 1, epoch_of(2024, 1, 1), 1, 0, {2024, 1, 1}},
      {"spring clock change, Europe", {2024, 3, 30}, 2, 1, epoch_of(2024, 3, 31, 23), 3, 0, {2024, 3, 31}},
      {"spring clock change, next morning", {2024, 3, 31}, 3, 1, epoch_of(2024, 4, 1, 1), 4, 0, {2024, 4, 1}},
      {"autumn clock change", {2024, 10, 26}, 4, 0, epoch_of(2024, 10, 27, 0), 5, 0, {2024, 10, 27}},
      {"autumn clock change, America", {2024, 11, 3}, 4, 1, epoch_of(2024, 11, 4, 23), 5, 0, {2024, 11, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness run(on(c.now, nlohmann::json{{"M.lastBonusTime", scripts::date_to_json(c.last)},
                                             {"M.currentBonus", c.lastDay},
                                             {"M.bonusCollected", c.collected}}));
    run.toolkit();
    const auto& g = run.game->global;
    EXPECT_EQ(g.currentBonus, c.wantDay);
    EXPECT_EQ(g.bonusCollected, c.wantCollected);
    EXPECT_EQ(*g.lastBonusTime, c.wantDate);
  }
}

// The day rule belongs to the start of a run. Three hours after 23:00 on May 10 it is 02:00 on May
// 11, yet the day stays 1 and the date stays May 10 until the game is started anew.
TEST(GlobalState, ResumingAcrossMidnightLeavesTheStreakDayAlone) {
  GameHarness run(on(epoch_of(2024, 5, 10, 23)));
  run.toolkit();
  run.suspend();
  run.resume(3 * 3600);
  EXPECT_EQ(run.game->global.currentBonus, 1);
  EXPECT_EQ(*run.game->global.lastBonusTime, (CalendarDate{2024, 5, 10}));
}

// Damaged profile values read as their defaults; good values next to them are kept.
TEST(GlobalState, ProfileValuesReadBackAreChecked) {
  // The numbers are the values expected after loading; cursor is compared with miniGameIndex, and
  // stickers is how many entries of the sticker table survive.
  struct Case {
    const char* what;
    nlohmann::json profile;
    int score, day, collected, volume, firstLaunch, cursor;
    std::size_t stickers;
  };
  // This is the same day as the run's clock, so the day rule changes nothing and the results below
  // come from the value checks alone.
  const nlohmann::json today = scripts::date_to_json({2024, 5, 10});
  // A key missing from a row reads as its default, so an untouched row would expect 5, 1, 0, 1, 1,
  // 1, 0. The score 2147483648 + 5 does not fit a 32-bit int and must be limited before it is
  // narrowed, or it would wrap to a negative number. Of the five bad sticker entries one is left:
  // a key must be a plain number in range, without a leading zero, and its value a real boolean.
  const Case cases[] = {
      {"good values",
       {{"M.score", 12},
        {"M.lastBonusTime", today},
        {"M.currentBonus", 4},
        {"M.bonusCollected", 1},
        {"M.volume", 0},
        {"M.firstLaunch", 0},
        {"M.miniGameIndex", 3},
        {"M.farmUnlockedItems", {{"3", true}, {"22", true}}}},
       12,
       4,
       1,
       0,
       0,
       3,
       2},
      // Counts out of range are held at the ends, not reset.
      {"negative score", {{"M.score", -4}}, 0, 1, 0, 1, 1, 1, 0},
      {"score beyond the top", {{"M.score", 2147483648LL + 5}}, scripts::Global::kMaxScore, 1, 0, 1, 1, 1, 0},
      {"score far beyond the top", {{"M.score", 1e300}}, scripts::Global::kMaxScore, 1, 0, 1, 1, 1, 0},
      {"score as text", {{"M.score", "99"}}, 5, 1, 0, 1, 1, 1, 0},
      {"fractional score", {{"M.score", 6.5}}, 5, 1, 0, 1, 1, 1, 0},
      // A streak day that cannot be continued starts the streak again today.
      {"streak day 9",
       {{"M.lastBonusTime", today}, {"M.currentBonus", 9}, {"M.bonusCollected", 1}},
       5,
       1,
       0,
       1,
       1,
       1,
       0},
      {"streak day 0 with a date", {{"M.lastBonusTime", today}, {"M.currentBonus", 0}}, 5, 1, 0, 1, 1, 1, 0},
      {"bonus collected 3",
       {{"M.lastBonusTime", today}, {"M.currentBonus", 2}, {"M.bonusCollected", 3}},
       5,
       2,
       0,
       1,
       1,
       1,
       0},
      {"an impossible date",
       {{"M.lastBonusTime", {{"year", 2024}, {"month", 2}, {"day", 30}}}, {"M.currentBonus", 4}},
       5,
       1,
       0,
       1,
       1,
       1,
       0},
      {"sticker table as a list", {{"M.farmUnlockedItems", {1, 2, 3}}}, 5, 1, 0, 1, 1, 1, 0},
      {"bad sticker entries dropped",
       {{"M.farmUnlockedItems", {{"5", true}, {"23", true}, {"x", true}, {"7", "yes"}, {"05", true}}}},
       5,
       1,
       0,
       1,
       1,
       1,
       1},
      {"volume 7, cursor -2", {{"M.volume", 7}, {"M.miniGameIndex", -2}}, 5, 1, 0, 1, 1, 1, 0},
      {"saved as false", {{"M.score", false}, {"M.firstLaunch", false}}, 5, 1, 0, 1, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameHarness run(on(epoch_of(2024, 5, 10), c.profile));
    run.toolkit();
    const auto& g = run.game->global;
    EXPECT_EQ(g.score, c.score);
    EXPECT_EQ(g.currentBonus, c.day);
    EXPECT_EQ(g.bonusCollected, c.collected);
    EXPECT_EQ(g.volume, c.volume);
    // soundOn has no key of its own in these profiles; it has to follow the volume.
    EXPECT_EQ(g.soundOn, c.volume != 0);
    EXPECT_EQ(g.firstLaunch, c.firstLaunch);
    EXPECT_EQ(g.miniGameIndex, c.cursor);
    EXPECT_EQ(g.farmUnlockedItems.size(), c.stickers);
  }
}

// The fields are set directly, which saves nothing by itself here; suspend() is the step that
// brings them to the file. The file is read inside the block, while the first run still exists.
TEST(GlobalState, SaveWritesEveryStoredFieldAndReadsBackTheSame) {
  scripts_test::GameOptions options = on(epoch_of(2024, 5, 10));
  std::filesystem::path docs;
  nlohmann::json written;
  {
    GameHarness run(options);
    run.toolkit();
    auto& g = run.game->global;
    g.score = 9;
    g.miniGameIndex = 3;
    g.firstLaunch = 0;
    g.farmUnlockedItems["4"] = true;
    run.suspend();
    written = run.profile_file();
  }
  EXPECT_EQ(written["M.score"], 9);
  EXPECT_EQ(written["M.miniGameIndex"], 3);
  EXPECT_EQ(written["M.firstLaunch"], 0);
  EXPECT_EQ(written["M.volume"], 1);
  EXPECT_EQ(written["M.currentBonus"], 1);
  EXPECT_EQ(written["M.bonusCollected"], 0);
  EXPECT_EQ(written["M.lastBonusTime"], scripts::date_to_json({2024, 5, 10}));
  EXPECT_EQ(written["M.farmUnlockedItems"], (nlohmann::json{{"4", true}}));
  // The second run keeps the same clock, so the day rule has nothing to change and a difference
  // could only come from saving or loading.
  options.profile = written;
  GameHarness again(options);
  again.toolkit();
  EXPECT_EQ(again.game->global.score, 9);
  EXPECT_EQ(again.game->global.miniGameIndex, 3);
  EXPECT_EQ(again.game->global.farmUnlockedItems.count("4"), 1u);
}

// A count at the top of the range takes more coins without overflowing (it would turn negative and be
// saved so), and spending never goes below none.
TEST(GlobalState, CoinsSaturateAtTheEndsOfTheRange) {
  GameHarness run;
  run.toolkit();
  auto& g = run.game->global;
  constexpr int kMax = scripts::Global::kMaxScore;
  const struct {
    int score, coins, after;
  } cases[] = {{5, 1, 6}, {kMax, 1, kMax}, {kMax - 2, 7, kMax}, {3, -5, 0}, {kMax, -kMax, 0}};
  // The sum has to be limited before it can overflow: kMax - 2 plus 7 would pass the top by 5 and
  // is held at kMax, and 3 minus 5 would be -2 and is held at 0. Taking kMax from kMax lands on 0
  // exactly.
  for (const auto& c : cases) {
    g.score = c.score;
    g.addToScore(c.coins);
    EXPECT_EQ(g.score, c.after) << c.score << " + " << c.coins;
  }
}

TEST(GlobalState, ToggleSoundsMutesTheMusicChannelAndSavesEachTime) {
  GameHarness run;
  run.toolkit();
  auto& g = run.game->global;
  g.toggleSounds();
  EXPECT_EQ(g.volume, 0);
  EXPECT_FALSE(g.soundOn);
  // Channel 1 is the music channel. It must follow the volume at once, since music may already be
  // playing when the sound is switched.
  EXPECT_EQ(run.engine().audio().getVolume(1), 0);
  EXPECT_EQ(run.profile_file()["M.volume"], 0);
  // While muted, playSound answers 0 instead of a channel number.
  EXPECT_EQ(run.game->load_helper().AudioUtils.playSound(g.soundPath("snd_generic")), 0);
  g.toggleSounds();
  EXPECT_EQ(g.volume, 1);
  EXPECT_EQ(run.engine().audio().getVolume(1), 1);
  EXPECT_EQ(run.profile_file()["M.volume"], 1);
}

TEST(GlobalState, SoundPathByEditionAndEnvironment) {
  struct Case {
    const char* device;
    const char* edition;
    const char* want;
  };
  // Neither the device nor the edition settles the extension alone. Android takes .ogg for play
  // and amazon but .caf for itunes, while the simulator takes .caf even with the play edition.
  const Case cases[] = {
      {"android", "play", "sounds/daily_collect.ogg"},   {"android", "amazon", "sounds/daily_collect.ogg"},
      {"ios", "itunes", "sounds/daily_collect.caf"},     {"android", "itunes", "sounds/daily_collect.caf"},
      {"simulator", "play", "sounds/daily_collect.caf"}, {"winphone", "play", "sounds/daily_collect.ogg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.edition);
    scripts_test::GameOptions o;
    o.engine.device = c.device;
    o.edition = c.edition;
    GameHarness run(o);
    EXPECT_EQ(run.game->global.soundPath("daily_collect"), c.want);
  }
}

// The settings are changed through a reference while the run is alive, and the answers follow at
// once, so nothing may be cached. "unlock-all" is the reverse of showAds, and "orchard" and
// "green-house" read keys spelled differently: fruitorchard and greenhouse. The offset is 60 only
// with ads shown and banners not disabled.
TEST(GlobalState, FeatureQueriesAndBannerOffset) {
  GameHarness run;
  auto& s = run.game->zelmor_settings;
  auto& g = run.game->global;
  s["greenhouse"] = true;
  s["fruitorchard"] = true;
  s["showAds"] = false;
  s["banners_disabled"] = false;
  EXPECT_TRUE(g.hasFeature("unlock-all"));
  EXPECT_TRUE(g.hasFeature("orchard"));
  EXPECT_FALSE(g.hasFeature("flowers"));
  EXPECT_EQ(g.adsOffset(), 0);
  s["showAds"] = true;
  EXPECT_FALSE(g.hasFeature("unlock-all"));
  EXPECT_EQ(g.adsOffset(), 60);
  s["banners_disabled"] = true;
  EXPECT_EQ(g.adsOffset(), 0);
  s["fruitorchard"] = false;
  EXPECT_FALSE(g.hasFeature("orchard"));
  EXPECT_TRUE(g.hasFeature("green-house"));
}

}  // namespace
