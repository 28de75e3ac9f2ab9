#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace {

TEST(Utf8, DecodesAndMarksEachMalformedByte) {
  struct Case {
    const char* text;
    std::u32string codes;
  } cases[] = {
      {"a\xC3\xA9", U"a\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x8C\xB1", U"\U0001F331"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // overlong
      {"\xE2\x82", U"\uFFFD\uFFFD"},            // cut short
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
      {"\x80x", U"\uFFFDx"},                    // a stray continuation byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::decode_utf8(c.text), c.codes) << c.text;
    EXPECT_EQ(engine::utf8_count(c.text), c.codes.size()) << c.text;
  }
}

TEST(Utf8, PrefixesAndOffsetsNeverSplitACharacter) {
  EXPECT_EQ(engine::utf8_prefix("abcdef", 4), "abcd");
  EXPECT_EQ(engine::utf8_prefix("abc", 40), "abc");
  // "é" is two bytes: a cut after its first byte falls back before it.
  EXPECT_EQ(engine::utf8_prefix("abcé", 4), "abc");
  EXPECT_EQ(engine::utf8_prefix("abcé", 5), "abcé");
  // A four-byte emoji cut anywhere inside is dropped whole.
  const std::string s = "xy🍎";
  for (std::size_t n = 2; n < 6; ++n) EXPECT_EQ(engine::utf8_prefix(s, n), "xy") << n;
  EXPECT_EQ(engine::utf8_prefix(s, 6), s);
  EXPECT_EQ(engine::utf8_offset(s, 2), 2u);
  EXPECT_EQ(engine::utf8_offset(s, 3), 6u);
  EXPECT_EQ(engine::utf8_offset(s, 9), 6u);
}

}  // namespace
