// The game-state table `global`: coins, the sound switch, the daily-bonus streak, the stickers bought,
// the first-launch flag, the hub's order cursor, the greenhouse's toy state and the current order.
// Start-up loads it once from the player profile; it is saved on every suspend, at exit, on the title's
// sound switch and when a daily bonus is taken.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/TrunelLib/Helper.h"
#include "game/shell/popup_state.h"

namespace game {
class Game;
}

namespace scripts {

// A UTC calendar date.
struct CalendarDate {
  int year = 1970, month = 1, day = 1;
  bool operator==(const CalendarDate&) const = default;
};

// Days since 1970-01-01 of a calendar date (proleptic Gregorian calendar).
std::int64_t day_number(const CalendarDate& date);
// The date as stored ({"year", "month", "day"}), or nothing for anything that is not a real date.
std::optional<CalendarDate> date_from_json(const nlohmann::json& value);
nlohmann::json date_to_json(const CalendarDate& date);

// The look of a customer: gender ("boy" or "girl") and the outfit cursors used; eyes and shoes when given.
struct Customize {
  std::string character;
  int hairIndex = 0, bottomIndex = 0, topIndex = 0;
  std::optional<int> eyes, shoes;
};

class Global : public TrunelLib::GameState, public shell::PopupState {
 public:
  static constexpr int kDefaultScore = 5;
  static constexpr int kMaxScore = std::numeric_limits<int>::max();
  static constexpr int kStreakDays = 7;
  static constexpr int kStickerCount = 22;

  explicit Global(game::Game& game);

  // --- stored as "M." + the field's name ---
  int volume = 1;
  int score = kDefaultScore;
  std::optional<CalendarDate> lastBonusTime;
  int currentBonus = 1;
  int bonusCollected = 0;
  std::map<std::string, bool> farmUnlockedItems;  // "1".."22" -> true
  int firstLaunch = 1;
  int miniGameIndex = 1;

  // --- for one run ---
  bool soundOn = true;  // follows volume; the sound helper plays nothing while it is false
  std::array<bool, 4> lightsOn{};
  bool ventOn = false;
  double ventSpeed = 0;
  bool irrigationFixed = false;
  std::optional<std::string> vegeName;
  std::optional<Customize> customize;
  std::vector<int> scarecrowItems;  // the rows last put onto the garden's scarecrow; never saved
  int totalCoins = 0, bestCoins = 0, currentCharacter = 1;

  bool isIphoneOs = false, isAndroid = false, isWindowsPhone = false, isSimulator = false;
  std::string iOsAppId = "1000000001";
  struct Configure {
    std::string font;  // the system font ("" in the display layer)
    std::array<int, 3> bgColor{80, 97, 213};
  } configure;

  // "sounds/" + name + ".caf" in the "itunes" edition and in the simulator, else ".ogg".
  std::string soundPath(const std::string& name) const override;
  // Coins paid (or, negative, spent), held within 0..kMaxScore.
  void addToScore(int coins) override;
  // volume and soundOn, and the music channel's volume.
  void setVolume(int v);
  void toggleSounds();
  void save() override;
  void load() override;
  // The daily-bonus day rule over UTC calendar days; run by load only.
  void updateBonus();
  bool hasAds() const;
  double adsOffset() const { return hasAds() ? 60 : 0; }
  // "green-house", "orchard", "unlock-all"; anything else is false.
  bool hasFeature(const std::string& kind) const;

 private:
  CalendarDate today() const;
  game::Game& game_;
};

}  // namespace scripts
