#include "game/shell/load_save.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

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
  // -0 as a fraction reads as 0, as the whole numeral does: a key "-0." would otherwise be written "-0"
  // and read back as "0".
  if (ec == std::errc() && end == digits.data() + digits.size()) return v == 0 ? 0.0 : v;
  return text;
}

// A key reads as a number when it is a numeral, else it stays text.
nlohmann::json read_key(const std::string& text) {
  auto key = read_value(text);
  return key.is_number() ? key : nlohmann::json(text);
}

// A list position: a whole number from 1 to kMaxPosition. Beyond it a numeral key stays text, so a
// stray "999999999" cannot make a list of a billion holes.
constexpr double kMaxPosition = 10000;
std::optional<std::size_t> position(const nlohmann::json& key) {
  if (!key.is_number()) return std::nullopt;
  const double v = key.get<double>();
  if (v < 1 || v > kMaxPosition || v != std::floor(v)) return std::nullopt;
  return static_cast<std::size_t>(v);
}

// One table of a file, its entries kept in the order their keys first come; a later record of a key
// replaces the earlier one. Numbers are the keys of a list (JSON has no other number keys): a table
// whose keys are all list positions reads as a list, its holes null; in a table that mixes them with
// text keys, numeral keys stay text.
class TableReader {
 public:
  void put(const nlohmann::json& key, nlohmann::json value) {
    const auto [at, added] = index_.try_emplace(key, entries_.size());
    if (added)
      entries_.emplace_back(key, std::move(value));
    else
      entries_[at->second].second = std::move(value);
  }
  nlohmann::json table() const {
    std::size_t length = 0;
    bool list = !entries_.empty();
    for (const auto& [key, value] : entries_) {
      const auto at = position(key);
      list = list && at;
      if (at) length = std::max(length, *at);
    }
    if (list) {
      nlohmann::json out(length, nullptr);
      for (const auto& [key, value] : entries_) out[*position(key) - 1] = value;
      return out;
    }
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : entries_)
      out[key.is_string() ? key.get<std::string>() : to_text(key)] = value;
    return out;
  }

 private:
  std::vector<std::pair<nlohmann::json, nlohmann::json>> entries_;
  std::map<nlohmann::json, std::size_t> index_;
};

// A table's entries by key text: a list's from "1" on, its nulls (absent entries) left out.
std::vector<std::pair<std::string, std::reference_wrapper<const nlohmann::json>>> entries(
    const nlohmann::json& table) {
  std::vector<std::pair<std::string, std::reference_wrapper<const nlohmann::json>>> out;
  if (table.is_array()) {
    for (std::size_t i = 0; i < table.size(); ++i)
      if (!table[i].is_null()) out.emplace_back(std::to_string(i + 1), std::cref(table[i]));
  } else {
    for (const auto& [key, value] : table.items()) out.emplace_back(key, std::cref(value));
  }
  return out;
}

}  // namespace

std::string encode(const nlohmann::json& table, const std::function<void(const std::string&)>& skipped) {
  std::string out;
  if (!table.is_object() && !table.is_array()) return out;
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
    // The reader takes no record with an empty key or value: it would be written and then lost.
    if (key.empty() || text.empty()) {
      skip("entry \"" + key + "\" has an empty key or value");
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
  for (const auto& [key, value] : entries(table)) {
    if (!value.get().is_structured()) {
      record("", key, value);
      continue;
    }
    if (!writable(key) || key.empty()) {
      skip("entry \"" + key + "\" holds a reserved mark or is empty");
      continue;
    }
    for (const auto& [inner, inner_value] : entries(value)) {
      if (inner_value.get().is_structured()) {
        skip("entry \"" + key + ":" + inner + "\" is nested too deep");
        continue;
      }
      record(key, inner, inner_value);
    }
  }
  return out;
}

nlohmann::json decode(std::string_view text) {
  TableReader table;
  std::map<nlohmann::json, TableReader> nested;  // the nested tables by their outer key
  for (const auto& rec : split(text, kRecordEnd)) {
    if (rec.find(kNest) != std::string::npos) {
      auto parts = split(rec, kNest);
      if (parts.size() < 2) continue;
      auto assignment = split(parts[1], kAssign);
      if (assignment.size() < 2) continue;
      const auto outer = read_key(parts[0]);
      // A nested record after a plain one of the same key starts the table afresh.
      if (!nested.contains(outer)) table.put(outer, nullptr);
      nested[outer].put(read_key(assignment[0]), read_value(assignment[1]));
    } else {
      auto assignment = split(rec, kAssign);
      if (assignment.size() < 2) continue;
      const auto key = read_key(assignment[0]);
      nested.erase(key);
      table.put(key, read_value(assignment[1]));
    }
  }
  for (auto& [key, inner] : nested) table.put(key, inner.table());
  return table.table();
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
