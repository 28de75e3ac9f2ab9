/*
 * Holds the player's profile and the settings derived from it: volume, coins, the daily bonus
 * streak, bought stickers and feature flags. load reads and checks each stored value, then
 * updateBonus moves the streak on to today; save writes the same keys back. Changes made by
 * addToScore, updateBonus or setVolume stay in memory until save runs, which toggleSounds does by
 * itself.
 */
#include "game/scripts/Global.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "game/Game.h"
#include "game/shell/fields.h"

namespace scripts {

namespace {

// A whole number stored in the profile, or nothing when the value is not one.
std::optional<int> whole_number(const nlohmann::json& value) {
  // Integers are read as 64 bits and range-checked before narrowing, so 3000000000 gives nothing
  // instead of a wrapped int.
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if (n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    return std::nullopt;
  }
  if (value.is_number_float()) {
    // In range before the cast: converting a number beyond every integer is undefined.
    const double d = value.get<double>();
    if (d >= INT32_MIN && d <= INT32_MAX && d == std::floor(d)) return static_cast<int>(d);
  }
  return std::nullopt;
}

// A stored coin count: a whole number, held within 0..kMaxScore so that a count near the top of the
// range neither overflows nor falls back to the default; nothing for anything else.
std::optional<int> stored_score(const nlohmann::json& value) {
  // Unsigned values are tested first because the JSON library also reports them as integers, and
  // one above the signed 64-bit range would turn negative if read that way. A stored -5 becomes 0,
  // while 12.5 gives nothing.
  double n = 0;
  if (value.is_number_unsigned())
    n = static_cast<double>(value.get<std::uint64_t>());
  else if (value.is_number_integer())
    n = static_cast<double>(value.get<std::int64_t>());
  else if (value.is_number_float() && std::isfinite(value.get<double>()) &&
           value.get<double>() == std::floor(value.get<double>()))
    n = value.get<double>();
  else
    return std::nullopt;
  return static_cast<int>(std::clamp(n, 0.0, static_cast<double>(Global::kMaxScore)));
}

std::chrono::year_month_day calendar(const CalendarDate& date) {
  using namespace std::chrono;
  return {year{date.year}, month{static_cast<unsigned>(date.month)}, day{static_cast<unsigned>(date.day)}};
}

}  // namespace

// Days since 1 January 1970, so that date is 0 and 1 February 1970 is 31. Subtracting two results
// gives whole days across month and year ends.
std::int64_t day_number(const CalendarDate& date) {
  return std::chrono::sys_days{calendar(date)}.time_since_epoch().count();
}

std::optional<CalendarDate> date_from_json(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto part = [&](const char* key) {
    auto it = value.find(key);
    return it == value.end() ? std::nullopt : whole_number(*it);
  };
  const auto y = part("year"), m = part("month"), d = part("day");
  // Month and day are checked for being positive here because calendar casts them to unsigned.
  if (!y || !m || !d || *y < 1970 || *y > 9999 || *m < 1 || *m > 12 || *d < 1) return std::nullopt;
  const CalendarDate date{*y, *m, *d};
  // Catches days that the simple ranges let through, such as 30 February.
  if (!calendar(date).ok()) return std::nullopt;
  return date;
}

nlohmann::json date_to_json(const CalendarDate& date) {
  return {{"year", date.year}, {"month", date.month}, {"day", date.day}};
}

Global::Global(game::Game& game) : game_(game) {
  const auto& system = game.engine.system();
  const auto& platform = system.platform();
  isIphoneOs = platform == "ios";
  isAndroid = platform == "android";
  isWindowsPhone = platform == "winphone";
  isSimulator = system.isSimulator();
}

std::string Global::soundPath(const std::string& name) const {
  // The simulator takes the .caf files whatever the target is; "snd_generic" otherwise becomes
  // "sounds/snd_generic.ogg".
  const bool caf = shell::text_or(game_.zelmor_settings, "targetPlatform", "") == "itunes" || isSimulator;
  return "sounds/" + name + (caf ? ".caf" : ".ogg");
}

// The sum is formed in 64 bits, so it cannot overflow before it is clamped. A negative amount
// stops at zero: 30 coins and -50 leave 0, with no sign that coins were short, so a caller that
// charges a price must compare first.
void Global::addToScore(int coins) {
  score = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{score} + coins, 0, kMaxScore));
}

// Keeps soundOn in step with volume and applies the value to the music channel only. Setting
// volume directly would leave the other two behind.
void Global::setVolume(int v) {
  volume = v;
  soundOn = v != 0;
  game_.engine.audio().setVolume(TrunelLib::AudioUtils::MusicChannel, v);
}

void Global::toggleSounds() {
  setVolume(volume != 0 ? 0 : 1);
  save();
}

void Global::save() {
  nlohmann::json stickers = nlohmann::json::object();
  for (const auto& [key, bought] : farmUnlockedItems) stickers[key] = bought;
  game_.saveAttribute("M.volume", volume);
  game_.saveAttribute("M.score", score);
  // A missing date is stored as null, which load accepts as "no date" without a log line.
  game_.saveAttribute("M.lastBonusTime", lastBonusTime ? date_to_json(*lastBonusTime) : nlohmann::json());
  game_.saveAttribute("M.currentBonus", currentBonus);
  game_.saveAttribute("M.bonusCollected", bonusCollected);
  game_.saveAttribute("M.farmUnlockedItems", stickers);
  game_.saveAttribute("M.firstLaunch", firstLaunch);
  game_.saveAttribute("M.miniGameIndex", miniGameIndex);
}

void Global::load() {
  auto& log = game_.engine.log();
  // Each stored value is checked: one of the wrong kind or out of its range reads as its default, with a
  // log line, so a damaged profile never stops the game or hands it an impossible state.
  const auto stored = [&](const char* key, int fallback, int lo, int hi) {
    const auto value = game_.loadAttribute(key, fallback);
    const auto n = whole_number(value);
    if (n && *n >= lo && *n <= hi) return *n;
    log.print(std::string("profile: ") + key + " " + value.dump() + " is not valid, using " +
              std::to_string(fallback));
    return fallback;
  };
  setVolume(stored("M.volume", 1, 0, 1));
  const auto storedScore = game_.loadAttribute("M.score", kDefaultScore);
  score = stored_score(storedScore).value_or(kDefaultScore);
  // Logs a clamped count as well as an unreadable one, since in both cases the value in use
  // differs from the stored one.
  if (!stored_score(storedScore) || storedScore != score)
    log.print("profile: M.score " + storedScore.dump() + " is read as " + std::to_string(score));
  const auto lastBonus = game_.loadAttribute("M.lastBonusTime", nullptr);
  lastBonusTime = date_from_json(lastBonus);
  if (!lastBonus.is_null() && !lastBonusTime)
    log.print("profile: M.lastBonusTime " + lastBonus.dump() + " is not a date");
  currentBonus = stored("M.currentBonus", 0, 0, kStreakDays);
  // A streak day outside 1..7 cannot be continued: the streak starts again today.
  if (currentBonus == 0) lastBonusTime.reset();
  bonusCollected = stored("M.bonusCollected", 0, 0, 1);
  // Has to follow the three bonus fields above, as it reads the date and streak and may overwrite
  // all three.
  updateBonus();
  farmUnlockedItems.clear();
  const auto stickers = game_.loadAttribute("M.farmUnlockedItems", nlohmann::json::object());
  if (!stickers.is_object()) {
    log.print("profile: M.farmUnlockedItems " + stickers.dump() + " is not a sticker table");
  } else {
    for (const auto& [key, value] : stickers.items()) {
      // Keys are text, so each is parsed as a number; one that does not parse becomes null and
      // fails the check below.
      const auto index = whole_number(engine::parse_json(key).value_or(nullptr));
      // Comparing the number's text with the key admits one spelling per sticker: "7" passes,
      // "7.0" and "07" do not. The value must be the boolean true; a stored 1 is dropped.
      if (index && *index >= 1 && *index <= kStickerCount && std::to_string(*index) == key && value == true)
        farmUnlockedItems[key] = true;
      else
        log.print("profile: sticker entry \"" + key + "\" " + value.dump() + " dropped");
    }
  }
  firstLaunch = stored("M.firstLaunch", 1, 0, 1);
  miniGameIndex = stored("M.miniGameIndex", 1, 1, 4);
}

// The date is in UTC, so a new bonus day begins at midnight UTC and not at local midnight.
CalendarDate Global::today() const {
  const auto date = engine::Clock::utcDate(game_.engine.clock().epochSeconds());
  return {date.year, date.month, date.day};
}

// Without a stored date the streak starts at day 1 with its bonus uncollected. The same day
// changes nothing, and neither does a clock set back, because a negative difference matches no
// branch.
void Global::updateBonus() {
  const auto now = today();
  if (!lastBonusTime) {
    lastBonusTime = now;
    currentBonus = 1;
    bonusCollected = 0;
    return;
  }
  // Whole calendar days between the two dates: a daylight-saving change on the way can neither skip
  // nor restart the streak.
  const auto days = day_number(now) - day_number(*lastBonusTime);
  if (days == 1) {
    // Steps through 1 to 7 and round again: 3 becomes 4, while 7 % 7 + 1 gives 1.
    currentBonus = currentBonus % kStreakDays + 1;
    lastBonusTime = now;
    bonusCollected = 0;
  } else if (days > 1) {
    // A gap of two days or more breaks the streak, which restarts at day 1.
    lastBonusTime = now;
    currentBonus = 1;
    bonusCollected = 0;
  }
}

bool Global::hasAds() const {
  return shell::is_true(game_.zelmor_settings, "showAds") &&
         !shell::is_true(game_.zelmor_settings, "banners_disabled");
}

// An unknown kind answers false. "unlock-all" needs both areas and showAds off; unlike hasAds it
// does not look at banners_disabled, so disabling banners alone does not unlock everything.
bool Global::hasFeature(const std::string& kind) const {
  const auto& s = game_.zelmor_settings;
  if (kind == "green-house") return shell::is_true(s, "greenhouse");
  if (kind == "orchard") return shell::is_true(s, "fruitorchard");
  if (kind == "unlock-all")
    return shell::is_true(s, "greenhouse") && shell::is_true(s, "fruitorchard") &&
           !shell::is_true(s, "showAds");
  return false;
}

}  // namespace scripts
