/*
 * Pins down the text helpers of the shell: splitting by a plain separator, turning values into
 * text and filling a template. Each test runs a list of inputs against exact results, most of them
 * edge cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/strings.h"

using Fields = std::vector<std::string>;

TEST(StringSplit, FieldsAsTheShellSplitsThem) {
  struct Case {
    std::string text, sep;
    Fields want;
  };
  // One empty field is dropped at each end and inner ones stay. "~~" has three empty fields, so
  // one remains.
  const std::vector<Case> cases = {
      {"a,,b", ",", {"a", "", "b"}},
      {",a,", ",", {"a"}},
      {"", ",", {}},
      {"abc", ",", {"abc"}},
      {"one two  three", " ", {"one", "two", "", "three"}},
      {"k<=>v~x<=>1~", "~", {"k<=>v", "x<=>1"}},
      {"k<=>v", "<=>", {"k", "v"}},
      {"a.b.c", ".", {"a", "b", "c"}},  // plain text, never a pattern
      {"~~", "~", {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::split(c.text, c.sep), c.want) << '"' << c.text << '"';
  // Without a separator the text is split at spaces.
  EXPECT_EQ(shell::split("hello big world"), (Fields{"hello", "big", "world"}));
}

TEST(ValueText, NumbersBooleansAndTexts) {
  EXPECT_EQ(shell::to_text(1700000000), "1700000000");
  // A whole floating-point number prints without a fraction; 1.0 / 3 keeps fourteen digits.
  EXPECT_EQ(shell::to_text(1700000000.0), "1700000000");
  EXPECT_EQ(shell::to_text(0.5), "0.5");
  EXPECT_EQ(shell::to_text(1.0 / 3), "0.33333333333333");
  EXPECT_EQ(shell::to_text(true), "true");
  EXPECT_EQ(shell::to_text("txt"), "txt");
  EXPECT_EQ(shell::to_text(nullptr), "nil");
}

TEST(FormatText, SubstitutesWithoutAFormatter) {
  struct Case {
    std::string pattern;
    Fields args;
    std::string want;
  };
  // %d cuts 12.7 to 12 rather than rounding, and text that is no number passes through. Unknown
  // directives consume no argument, so "a" still reaches %s.
  const std::vector<Case> cases = {
      {"Day %s of %s", {"3", "7"}, "Day 3 of 7"},
      {"%d coins", {"12.7"}, "12 coins"},
      {"%.2f km", {"3.14159"}, "3.14 km"},
      {"100%% sure", {}, "100% sure"},
      {"%s and %s", {"one"}, "one and %s"},  // a missing argument leaves the directive
      {"%n%x%p %s", {"a"}, "%n%x%p a"},      // no other directive is interpreted
      {"%s", {"%s%n%d"}, "%s%n%d"},          // an argument is never read as a template
      {"%d", {"many"}, "many"},
      {"end %", {"x"}, "end %"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::format_text(c.pattern, c.args), c.want) << c.pattern;
}
