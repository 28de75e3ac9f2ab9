// Tables written out as text for debugging.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace TrunelLib::DebugUtils {

// The text repeated count times; empty for a count below 1.
std::string MultiString(std::string_view text, int count);

// The value as script text: numbers and booleans plain, texts quoted with their quotes, backslashes,
// line breaks and control characters escaped, absent values as "nil", tables as
// {[key] = value,...} (array keys from 1), with bracketKeys false {key = value,...}; multiline puts each
// entry on its own line, indented by two blanks a level.
std::string TableToString(const nlohmann::json& value, bool multiline = false, bool bracketKeys = true,
                          int depth = 1);

// A compact form: {[1] = 1,["a"] = "text",...}; texts in double quotes unescaped, values that are
// neither numbers, texts nor tables as "nil".
std::string sz_T2S(const nlohmann::json& table);

}  // namespace TrunelLib::DebugUtils
