#pragma once
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Splits text on a plain separator (default one blank). An empty field between two separators is kept;
// a leading separator yields no field, a trailing one adds none; the empty text gives no field.
std::vector<std::string> split(std::string_view text, std::string_view separator = " ");

// A value as the shell writes it as text: texts unchanged, whole numbers without a decimal point, other
// numbers with up to 14 significant digits, booleans as "true"/"false", null as "nil"; tables as JSON.
std::string to_text(const nlohmann::json& value);

// Fills a printf-style template with text arguments without handing the template to a C formatter:
// %s takes the next argument as it stands, %d and %i its whole-number value, %f (with an optional
// precision, "%.2f") its decimal value, %% is a percent sign. A directive without an argument, or of
// another kind, stays in the text as written.
std::string format_text(std::string_view pattern, const std::vector<std::string>& args);

}  // namespace shell
