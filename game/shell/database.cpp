#include "game/shell/database.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace shell {

namespace {
// The stored record; a file of numeral keys only reads as a list, which holds neither entry.
nlohmann::json stored(LoadSave& load_save) {
  auto table = load_save.Load(Database::kFile).value_or(nlohmann::json::object());
  return table.is_object() ? table : nlohmann::json::object();
}
}  // namespace

Database::Database(engine::Files& files, engine::Log& log, const engine::Clock& clock)
    : files_(files), log_(log), clock_(clock), load_save_(files, log) {}

bool Database::new_() {
  if (engine::Files::exists(files_.documentPath(kFile))) return true;
  load_save_.Save({{kDate, clock_.epochSeconds()}, {kChoice, 1}}, kFile);
  return true;
}

bool Database::setRateDialog(int choice, std::int64_t date) {
  nlohmann::json table = stored(load_save_);
  table[kChoice] = choice;
  table[kDate] = date;
  load_save_.Save(table, kFile);
  return true;
}

Database::RateState Database::getRateDialog() {
  nlohmann::json table = stored(load_save_);
  bool repaired = false;
  // A record counts when it holds a number within [lo, hi] (its whole part is read); any other (a text,
  // 1e200, nan) reads as the default and is written back.
  auto whole = [&](const char* key, std::int64_t fallback, double lo, double hi) -> std::int64_t {
    const auto& v = table[key];
    if (v.is_number() && v.get<double>() >= lo && v.get<double>() <= hi)
      return static_cast<std::int64_t>(v.get<double>());
    log_.print(std::string(kFile) + ": no valid " + key + ", using its default");
    table[key] = fallback;
    repaired = true;
    return fallback;
  };
  RateState state;
  // 1 (not rated) or 2 (rated): any other choice would keep the dialog from ever coming due.
  state.choice = static_cast<int>(whole(kChoice, 1, 1, 2));
  // Epoch seconds no further from 1970 than the year 9999 is.
  state.date =
      whole(kDate, clock_.epochSeconds(), -engine::Clock::kMaxEpochSeconds, engine::Clock::kMaxEpochSeconds);
  if (repaired) load_save_.Save(table, kFile);
  return state;
}

}  // namespace shell
