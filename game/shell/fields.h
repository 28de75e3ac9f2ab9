#pragma once
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Reading fields of free-form tables (settings, session, answers) without trusting their types: a field
// that is absent or of another kind gives the fallback.
inline const nlohmann::json* field(const nlohmann::json& table, std::string_view key) {
  if (!table.is_object()) return nullptr;
  auto it = table.find(key);
  return it == table.end() ? nullptr : &*it;
}
inline bool is_true(const nlohmann::json& table, std::string_view key) {
  const auto* v = field(table, key);
  return v && v->is_boolean() && v->get<bool>();
}
inline double number_or(const nlohmann::json& table, std::string_view key, double fallback) {
  const auto* v = field(table, key);
  return v && v->is_number() ? v->get<double>() : fallback;
}
inline std::string text_or(const nlohmann::json& table, std::string_view key, std::string fallback) {
  const auto* v = field(table, key);
  return v && v->is_string() ? v->get<std::string>() : std::move(fallback);
}

// A JSON number, or a text that reads whole as a finite number (no blanks around it); nothing otherwise.
inline std::optional<double> as_number(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

}  // namespace shell
