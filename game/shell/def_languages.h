#pragma once
#include <nlohmann/json.hpp>

namespace shell {

// The 27 language records in list order: index, disabled, name_english, code, locale_identifier, name,
// file, icon and, for four of them, csv_tag. Only six are enabled.
nlohmann::json def_languages();

}  // namespace shell
