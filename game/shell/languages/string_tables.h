#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace shell::languages {

// A string table: entries {"text": ...} by key, and the group "notifications" (a list of ten entries,
// in the order and on the themes of the settings' notification list).
struct StringTableTexts {
  const char* language_name;
  const char* daily_bonus;
  const char* day;
  const char* today;
  const char* native_confirm;
  const char* native_do_exit;
  const char* native_yes;
  const char* native_no;
  const char* notifications[10];
};
nlohmann::json make_string_table(const StringTableTexts& texts);

nlohmann::json language_eng();
nlohmann::json language_fre();
nlohmann::json language_ger();
nlohmann::json language_ita();
nlohmann::json language_por();
nlohmann::json language_spa();

// The table of a language record's `file`, or nothing for a language without one.
std::optional<nlohmann::json> string_table(std::string_view file);

// The built-in stub table "EN".
nlohmann::json EN();

}  // namespace shell::languages
