#include "game/shell/database.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace shell {

Database::Database(engine::Files& files, engine::Log& log, const engine::Clock& clock)
    : files_(files), log_(log), clock_(clock), load_save_(files, log) {}

bool Database::new_() {
  if (engine::Files::exists(files_.documentPath(kFile))) return true;
  load_save_.Save({{kDate, clock_.epochSeconds()}, {kChoice, 1}}, kFile);
  return true;
}

bool Database::setRateDialog(int choice, std::int64_t date) {
  nlohmann::json table = load_save_.Load(kFile).value_or(nlohmann::json::object());
  table[kChoice] = choice;
  table[kDate] = date;
  load_save_.Save(table, kFile);
  return true;
}

Database::RateState Database::getRateDialog() {
  nlohmann::json table = load_save_.Load(kFile).value_or(nlohmann::json::object());
  bool repaired = false;
  auto whole = [&](const char* key, std::int64_t fallback) -> std::int64_t {
    const auto& v = table[key];
    if (v.is_number()) return v.get<std::int64_t>();
    log_.print(std::string(kFile) + ": no valid " + key + ", using its default");
    table[key] = fallback;
    repaired = true;
    return fallback;
  };
  RateState state;
  state.choice = static_cast<int>(whole(kChoice, 1));
  state.date = whole(kDate, clock_.epochSeconds());
  if (repaired) load_save_.Save(table, kFile);
  return state;
}

}  // namespace shell
