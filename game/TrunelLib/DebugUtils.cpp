/*
 * Turns JSON values into script-style table text in two forms. `TableToString` goes through
 * `written` and `entry`, which call each other once per nesting level and carry the layout options
 * and depth down; `sz_T2S` recurses on its own with a fixed layout. Both number array entries from
 * 1 and leave a comma after every entry, the last included.
 */
#include "game/TrunelLib/DebugUtils.h"

#include <cmath>

#include "game/TrunelLib/ScriptText.h"

namespace TrunelLib::DebugUtils {

namespace {

std::string quotedText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    // Plain char may be signed, and then the bytes of non-ASCII UTF-8 text would be negative and
    // pass the test for control characters below; as unsigned values they are copied unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += "\\" + std::to_string(byte);
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Declared ahead because `entry` and `written` call each other.
std::string written(const nlohmann::json& value, bool multiline, bool bracketKeys, int depth);

std::string entry(const std::string& key, const nlohmann::json& value, bool multiline, bool bracketKeys,
                  int depth) {
  std::string out;
  if (bracketKeys) out += "[";
  out += key;
  if (bracketKeys) out += "]";
  return out + " = " + written(value, multiline, bracketKeys, depth + 1) + ",";
}

std::string written(const nlohmann::json& value, bool multiline, bool bracketKeys, int depth) {
  if (value.is_null()) return "nil";
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // The dereference relies on `plain_text` giving a result for every JSON number.
  if (value.is_number()) return *plain_text(value);
  if (value.is_string()) return quotedText(value.get<std::string>());
  // What is left here besides arrays and objects, such as binary values, gives empty text.
  if (!value.is_structured()) return "";
  // Depth 1 gives a line break and two blanks, depth 2 four. A negative depth is raised to 0,
  // since the cast would turn it into a huge length. On a single line the indent is empty, so [1,
  // 2] with bracketed keys becomes {[1] = 1,[2] = 2,}.
  const std::string indent =
      multiline ? "\n" + std::string(2 * static_cast<std::size_t>(std::max(depth, 0)), ' ') : "";
  std::string out = "{" + indent;
  if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i)
      out += entry(std::to_string(i + 1), value[i], multiline, bracketKeys, depth) + indent;
  } else {
    for (const auto& [key, item] : value.items())
      out += entry(quotedText(key), item, multiline, bracketKeys, depth) + indent;
  }
  return out + "}";
}

}  // namespace

std::string MultiString(std::string_view text, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

std::string TableToString(const nlohmann::json& value, bool multiline, bool bracketKeys, int depth) {
  return written(value, multiline, bracketKeys, depth);
}

// Nested tables come back here through the lambda: [5, ["x"]] gives {[1] = 5,[2] = {[1] = "x",},}.
// A top-level value that is not a table gives {}.
std::string sz_T2S(const nlohmann::json& table) {
  const auto value = [](const nlohmann::json& v) -> std::string {
    if (v.is_number()) return *plain_text(v);
    if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
    if (v.is_structured()) return sz_T2S(v);
    return "nil";
  };
  std::string out = "{";
  if (table.is_array()) {
    for (std::size_t i = 0; i < table.size(); ++i)
      out += "[" + std::to_string(i + 1) + "] = " + value(table[i]) + ",";
  } else if (table.is_object()) {
    for (const auto& [key, item] : table.items()) out += "[\"" + key + "\"] = " + value(item) + ",";
  }
  return out + "}";
}

}  // namespace TrunelLib::DebugUtils
