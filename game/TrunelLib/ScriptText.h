// Values written as the scripts write them, for the toolkit's text helpers.
#pragma once

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace TrunelLib {

// Whole numbers without a fraction, others with at most 14 significant digits.
inline std::string number_text(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    return std::to_string(static_cast<long long>(v));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.14g", v);
  return buffer;
}

// A text as it stands and a number as above; none for any other value.
inline std::optional<std::string> plain_text(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  if (value.is_number()) return number_text(value.get<double>());
  return std::nullopt;
}

}  // namespace TrunelLib
