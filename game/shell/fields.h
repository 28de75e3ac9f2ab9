#pragma once
#include <nlohmann/json.hpp>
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

}  // namespace shell
