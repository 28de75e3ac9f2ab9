/*
 * Turns the positional texts of a language into a keyed JSON table, and finds the right builder
 * for a language record's file name.
 */
#include "game/shell/languages/string_tables.h"

namespace shell::languages {

nlohmann::json make_string_table(const StringTableTexts& t) {
  // The double braces make an object, not an array: "Yes" becomes {"text": "Yes"}, the shape
  // table_text reads.
  auto entry = [](const char* text) { return nlohmann::json{{"text", text}}; };
  nlohmann::json table = {
      {"language_name", entry(t.language_name)},
      {"daily_bonus", entry(t.daily_bonus)},
      {"day", entry(t.day)},
      {"today", entry(t.today)},
      {"native_confirm", entry(t.native_confirm)},
      {"native_do_exit", entry(t.native_do_exit)},
      {"native_yes", entry(t.native_yes)},
      {"native_no", entry(t.native_no)},
  };
  nlohmann::json notes = nlohmann::json::array();
  for (const char* n : t.notifications) notes.push_back(entry(n));
  table["notifications"] = std::move(notes);
  return table;
}

// Names must match exactly, case included; a new language needs a line here, or set_language finds
// no table for it.
std::optional<nlohmann::json> string_table(std::string_view file) {
  if (file == "language_eng") return language_eng();
  if (file == "language_fre") return language_fre();
  if (file == "language_ger") return language_ger();
  if (file == "language_ita") return language_ita();
  if (file == "language_por") return language_por();
  if (file == "language_spa") return language_spa();
  return std::nullopt;
}

nlohmann::json EN() { return {{"play", "PLAY"}, {"moreGames", "MORE GAMES"}}; }

}  // namespace shell::languages
