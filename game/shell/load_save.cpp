#include "game/shell/load_save.h"

#include <charconv>

#include "engine/Files.h"
#include "engine/Log.h"
#include "game/shell/strings.h"

namespace shell {

namespace load_save_format {

namespace {

constexpr std::string_view kRecordEnd = "~";
constexpr std::string_view kAssign = "<=>";
constexpr std::string_view kNest = ":";

bool writable(std::string_view text) {
  return text.find(kRecordEnd) == std::string_view::npos && text.find(kAssign) == std::string_view::npos &&
         text.find(kNest) == std::string_view::npos;
}

// "true", "false" and numerals come back typed; anything else stays text.
nlohmann::json read_value(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  std::string_view s = text;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (s.empty()) return text;
  std::string_view digits = s.front() == '+' ? s.substr(1) : s;
  std::int64_t whole = 0;
  auto [wend, wec] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
  if (wec == std::errc() && wend == digits.data() + digits.size()) return whole;
  double v = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec == std::errc() && end == digits.data() + digits.size()) return v;
  return text;
}

}  // namespace

std::string encode(const nlohmann::json& table, const std::function<void(const std::string&)>& skipped) {
  std::string out;
  if (!table.is_object()) return out;
  auto skip = [&](const std::string& why) {
    if (skipped) skipped(why);
  };
  // outer is empty for a plain record.
  auto record = [&](const std::string& outer, const std::string& key, const nlohmann::json& value) {
    std::string text = to_text(value);
    if (!writable(outer) || !writable(key) || !writable(text)) {
      skip("entry \"" + key + "\" holds a reserved mark");
      return;
    }
    if (!outer.empty()) {
      out += outer;
      out += kNest;
    }
    out += key;
    out += kAssign;
    out += text;
    out += kRecordEnd;
  };
  for (const auto& [key, value] : table.items()) {
    if (!value.is_object()) {
      if (value.is_array()) {
        skip("entry \"" + key + "\" is a list");
        continue;
      }
      record("", key, value);
      continue;
    }
    if (!writable(key)) {
      skip("entry \"" + key + "\" holds a reserved mark");
      continue;
    }
    for (const auto& [inner, inner_value] : value.items()) {
      if (inner_value.is_structured()) {
        skip("entry \"" + key + ":" + inner + "\" is nested too deep");
        continue;
      }
      record(key, inner, inner_value);
    }
  }
  return out;
}

nlohmann::json decode(std::string_view text) {
  nlohmann::json table = nlohmann::json::object();
  for (const auto& rec : split(text, kRecordEnd)) {
    if (rec.find(kNest) != std::string::npos) {
      auto parts = split(rec, kNest);
      if (parts.size() < 2) continue;
      auto assignment = split(parts[1], kAssign);
      if (assignment.size() < 2) continue;
      auto& inner = table[parts[0]];
      if (!inner.is_object()) inner = nlohmann::json::object();
      inner[assignment[0]] = read_value(assignment[1]);
    } else {
      auto assignment = split(rec, kAssign);
      if (assignment.size() < 2) continue;
      table[assignment[0]] = read_value(assignment[1]);
    }
  }
  return table;
}

}  // namespace load_save_format

bool LoadSave::Save(const nlohmann::json& table, std::string_view file_name) {
  std::string bytes = load_save_format::encode(table, [&](const std::string& why) {
    log_.print("load_save: not saved to " + std::string(file_name) + ": " + why);
  });
  return files_.writeAtomic(files_.documentPath(file_name), bytes);
}

std::optional<nlohmann::json> LoadSave::Load(std::string_view file_name,
                                             const std::optional<std::filesystem::path>& directory) {
  auto path = directory ? *directory / file_name : files_.documentPath(file_name);
  auto bytes = engine::Files::read(path);
  if (!bytes) {
    log_.print("No data to load yet.");
    return std::nullopt;
  }
  return load_save_format::decode(*bytes);
}

}  // namespace shell
