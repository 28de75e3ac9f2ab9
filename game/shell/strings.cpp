/*
 * Cuts text into fields, writes JSON values as text and fills printf-like templates from text
 * arguments. The public functions keep no state and do not call one another. number_text gives
 * floating-point values one spelling, shared by to_text and the %d and %i directives of
 * format_text, while parse_number turns an argument back into a number for %d, %i and %f.
 */
#include "game/shell/strings.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace shell {

std::vector<std::string> split(std::string_view text, std::string_view separator) {
  std::vector<std::string> fields;
  if (text.empty()) return fields;
  // An empty separator would be found at pos again and again without moving on, so the whole text
  // becomes the one field.
  if (separator.empty()) {
    fields.emplace_back(text);
    return fields;
  }
  std::size_t pos = 0;
  while (true) {
    // With "," the text ",a,,b," gives "a", "" and "b": the hit at 0 is skipped, the one at 3
    // closes an empty field, and pos ends at the text's size, leaving nothing to add.
    std::size_t hit = text.find(separator, pos);
    if (hit == std::string_view::npos) break;
    // A field before the first separator only counts when the text does not begin with it.
    if (!(hit == 0 && pos == 0)) fields.emplace_back(text.substr(pos, hit - pos));
    pos = hit + separator.size();
  }
  if (pos < text.size()) fields.emplace_back(text.substr(pos));
  return fields;
}

namespace {

std::string number_text(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  char buf[64];
  // %g drops trailing zeros, so 3.0 becomes "3", and rounding at 14 digits turns 0.1 + 0.2 into
  // "0.3".
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

std::optional<double> parse_number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The number has to fill the whole text: "12px" gives no value rather than 12.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

std::string to_text(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get<std::string>();
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::number_integer:
      return std::to_string(value.get<std::int64_t>());
    case nlohmann::json::value_t::number_unsigned:
      return std::to_string(value.get<std::uint64_t>());
    case nlohmann::json::value_t::number_float:
      return number_text(value.get<double>());
    case nlohmann::json::value_t::null:
    case nlohmann::json::value_t::discarded:
      return "nil";
    default:
      return value.dump();
  }
}

std::string format_text(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  std::size_t next_arg = 0;
  std::size_t i = 0;
  while (i < pattern.size()) {
    char c = pattern[i];
    if (c != '%' || i + 1 >= pattern.size()) {
      out += c;
      ++i;
      continue;
    }
    if (pattern[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    // %[.precision]conversion
    std::size_t j = i + 1;
    std::optional<int> precision;
    if (pattern[j] == '.') {
      int p = 0;
      std::size_t k = j + 1;
      while (k < pattern.size() && k < j + 3 && pattern[k] >= '0' && pattern[k] <= '9')
        p = p * 10 + (pattern[k++] - '0');
      precision = p;
      j = k;
    }
    char conv = j < pattern.size() ? pattern[j] : '\0';
    bool known = conv == 's' || conv == 'd' || conv == 'i' || conv == 'f';
    // No argument is used up here, so the next known directive still gets it.
    if (!known || next_arg >= args.size()) {
      out += pattern.substr(i, j - i + (conv ? 1 : 0));
      i = j + (conv ? 1 : 0);
      continue;
    }
    const std::string& arg = args[next_arg++];
    if (conv == 's') {
      out += arg;
    } else {
      auto v = parse_number(arg);
      if (!v) {
        out += arg;  // not a number: shown as it stands rather than dropped
      } else if (conv == 'f') {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*f", precision.value_or(6), *v);
        out += buf;
      } else {
        // Cuts toward zero: "2.7" gives 2 and "-2.7" gives -2.
        out += number_text(std::trunc(*v));
      }
    }
    i = j + 1;
  }
  return out;
}

}  // namespace shell
