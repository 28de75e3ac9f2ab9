/*
 * All four functions walk the bytes through next(), so decoding, counting, offsets and prefixes
 * agree on where a character ends. A malformed byte counts as one step, so the walks move forward
 * and end.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {
struct Step {
  char32_t code;
  std::size_t length;
};

// The character at byte i (i < text.size()).
Step next(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  // 0 marks a byte that cannot start a character: a continuation byte, or 0xF8 and above.
  const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
  char32_t cp = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
  bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
  for (int k = 1; ok && k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    ok = (c >> 6) == 0x2;
    cp = (cp << 6) | (c & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // kMin refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must reach.
  ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
  return ok ? Step{cp, static_cast<std::size_t>(len)} : Step{U'\uFFFD', 1};
}
}  // namespace

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const Step s = next(text, i);
    out.push_back(s.code);
    i += s.length;
  }
  return out;
}

std::size_t utf8_count(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size(); ++n) i += next(text, i).length;
  return n;
}

std::size_t utf8_offset(std::string_view text, std::size_t n) {
  std::size_t i = 0;
  for (; i < text.size() && n > 0; --n) i += next(text, i).length;
  return i;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t after = end + next(text, end).length;
    // With max_bytes 1 and a two-byte first character, after is 2 and the prefix stays empty.
    if (after > max_bytes) break;
    end = after;
  }
  return text.substr(0, end);
}

}  // namespace engine
