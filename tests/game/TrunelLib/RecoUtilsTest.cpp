// The helper bag: texts, numbers, times and dates, colours, Base64, files, the heap and the debug
// printers, each family as a table of cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "game/TrunelLib/RecoUtils.h"
#include "support/TestPaths.h"

namespace TrunelLib::RecoUtils {
namespace {

using nlohmann::json;

// Calls the helpers with literal inputs and compares the results exactly, with the edge cases
// placed beside the ordinary ones. The text, number and date helpers need no setup, while saved
// values run against temporary folders and the printers against a log whose tap collects the
// lines. The heap test looks inside the structure: keys copies the stored order and ordered checks
// the parent rule after a change. Nothing is shared between the tests, so each can be read or
// changed alone.
TEST(RecoUtils, FormatTimeRoundsToTheSecondAndShowsHoursFromOneHourOn) {
  // Rounding comes before the split into fields: 59,500 ms becomes 60 s and carries to 01:00,
  // where a later rounding would show 00:60. In the same way 3,599,500 ms becomes a full hour and
  // gains the third field. Hours don't wrap at a day.
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "00:00"},
      {65'000, "01:05"},
      {59'499, "00:59"},
      {59'500, "01:00"},
      {3'599'499, "59:59"},
      {3'599'500, "01:00:00"},
      {3'723'000, "01:02:03"},
      {100 * 3'600'000.0, "100:00:00"},
  };
  for (const auto& [ms, text] : cases) EXPECT_EQ(format_time(ms), text) << ms;
}

TEST(RecoUtils, HSVtoRGBIsALightnessConversionTruncatedAndBlackOutOfRange) {
  struct Case {
    double h, s, l;
    std::array<int, 3> rgb;
  };
  // At lightness 0.5 and full saturation a hue is pure; at lightness 1 it is white. Half of 255 is
  // 127.5, cut to 127. Hue 360 equals hue 0, but 361 isn't wrapped, and a saturation of 1.01 isn't
  // clamped: both give black.
  const std::vector<Case> cases = {
      {0, 1, 0.5, {255, 0, 0}},      {90, 1, 0.5, {127, 255, 0}},  {240, 1, 0.5, {0, 0, 255}},
      {360, 1, 0.5, {255, 0, 0}},    {300, 1, 0.5, {255, 0, 255}}, {200, 0, 0.5, {127, 127, 127}},
      {30, 0.7, 1, {255, 255, 255}}, {361, 1, 0.5, {0, 0, 0}},     {-1, 1, 0.5, {0, 0, 0}},
      {0, 1.01, 0.5, {0, 0, 0}},     {0, 1, -0.1, {0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(HSVtoRGB(c.h, c.s, c.l), c.rgb) << c.h << " " << c.s << " " << c.l;
}

TEST(RecoUtils, RoundTakesHalvesUpAndClampKeepsAnOptionalUpperBound) {
  struct Case {
    double x;
    int places;
    double result;
  };
  // Halves go towards the larger number, also below zero: -2.5 becomes -2, where std::round would
  // give -3.
  const std::vector<Case> rounds = {{1.2345, 2, 1.23}, {2.5, 0, 3},    {-2.5, 0, -2},
                                    {1.005, 1, 1.0},   {7.45, 1, 7.5}, {-0.4, 0, 0}};
  for (const auto& c : rounds) EXPECT_DOUBLE_EQ(round(c.x, c.places), c.result) << c.x << " @" << c.places;
  EXPECT_EQ(clamp(-3, 0), 0);
  EXPECT_EQ(clamp(300, 0), 300);
  EXPECT_EQ(clamp(300, 0, 255), 255);
  EXPECT_TRUE(inBounds(5, 5, 6));
  EXPECT_TRUE(inBounds(6, 5, 6));
  EXPECT_FALSE(inBounds(6.01, 5, 6));
  EXPECT_EQ(boolToInt(true), 1);
  EXPECT_EQ(boolToInt(nullptr), 0);
  // Only a real true counts as 1; the number 1 isn't a boolean and gives 0. In the other direction
  // a missing number stays missing, and 2 is as true as 1.
  EXPECT_EQ(boolToInt(1), 0);
  EXPECT_EQ(intToBool(std::nullopt), std::nullopt);
  EXPECT_EQ(intToBool(0), false);
  EXPECT_EQ(intToBool(2), true);
}

TEST(RecoUtils, SplitKeepsEmptyPiecesAndDropsOnlyTheSeparatorsFirstCharacter) {
  struct Case {
    std::string text, separator;
    std::vector<std::string> pieces;
  };
  // A separator at the end leaves an empty last piece, but a text that is nothing except the
  // separator comes back whole. With "::" the search finds both colons and then skips one, so the
  // second stays at the front of ":b". An empty separator doesn't split.
  const std::vector<Case> cases = {
      {"a", ",", {"a"}},           {",", ",", {","}},    {"", ",", {""}}, {"a,,b,", ",", {"a", "", "b", ""}},
      {"a.b", ".", {"a", "b"}},  // plain text, not a pattern
      {"a::b", "::", {"a", ":b"}}, {"abc", "", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(split(c.text, c.separator), c.pieces) << c.text;
}

TEST(RecoUtils, TextHelpers) {
  EXPECT_EQ(trim("  \t a b \n"), "a b");
  EXPECT_EQ(trim("   "), "");
  EXPECT_TRUE(startswith("carrot", "car"));
  EXPECT_FALSE(startswith("ca", "car"));
  EXPECT_TRUE(endswith("carrot", ""));
  EXPECT_TRUE(endswith("carrot", "rot"));
  // The suffix is longer than the text, a case that must be answered without counting back past
  // the start.
  EXPECT_FALSE(endswith("ot", "rot"));
  // Digits in a string are accepted like a number, the fraction stays ungrouped and the sign stays
  // in front. Text that isn't a number, and null, give no result.
  const std::vector<std::pair<json, std::optional<std::string>>> thousands = {
      {1234567, "1,234,567"}, {-1234.5, "-1,234.5"}, {999, "999"}, {"1000", "1,000"}, {0, "0"},
      {"12x", std::nullopt},  {json(), std::nullopt}};
  for (const auto& [value, text] : thousands) EXPECT_EQ(commaThousands(value), text) << value;
  EXPECT_TRUE(checkIn(2, {1, 2, 3}));
  EXPECT_FALSE(checkIn(4, {1, 2, 3}));
  // An object in the list is searched by its values, one level down; its keys don't count, as the
  // next line shows.
  EXPECT_TRUE(checkIn("b", {json({{"x", "a"}, {"y", "b"}})}));
  EXPECT_FALSE(checkIn("x", {json({{"x", "a"}})}));
}

TEST(RecoUtils, DatesReadTheFirstDateTimeInTheText) {
  // The date may stand anywhere in the text and its time fields may have one digit, but a time
  // must be there. Month 13 is refused, not carried into the next year.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"2016-03-05 10:20:30", "5th Mar 2016"},
      {"2016-03-01 08:00:00", "1st Mar 2016"},
      {"2016-03-12 08:00:00", "12th Mar 2016"},
      {"at 2016-12-22 8:0:0 sharp", "22th Dec 2016"},
      {"2016-03-31 08:00:00", "31th Mar 2016"},
      {"2016-13-01 08:00:00", std::nullopt},
      {"2016-03-05", std::nullopt},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(format_datetime(text), date) << text;
  // A leap day, to cover February 29. The year comes back as a number, while hours and seconds
  // stay text with their leading zero.
  const auto r = parse_datetime("2024-02-29 07:05:09");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->year, 2024);
  EXPECT_EQ(r->hour, "07");
  EXPECT_EQ(r->sec, "09");
  EXPECT_EQ(r->full_month, "February");
  EXPECT_EQ(r->wday, "THU");
  // Arguments run day, month, year. A day past the end of its month counts on into the next one.
  EXPECT_EQ(get_day_of_week(1, 1, 1970), "THU");
  EXPECT_EQ(get_day_of_week(32, 12, 1999), "SAT");  // 2000-01-01
  EXPECT_EQ(get_day_of_week(4, 7, 1776), "THU");
}

TEST(RecoUtils, Base64GoesInPiecesYetEqualsTheWholeAndRefusesDamage) {
  std::string bytes;
  // Since 7 shares no factor with 256, the low bytes run through every value, zero and the high
  // ones included.
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
  const auto text = b64Encode(bytes);
  EXPECT_EQ(text.substr(0, 8), "AAcOFRwj");
  // 1000 bytes make 334 groups of three, the last one incomplete, and each becomes 4 characters. A
  // piece cut anywhere but at a multiple of three would put padding in the middle and change this.
  EXPECT_EQ(text.size(), 1336u);
  EXPECT_EQ(b64Decode(text), bytes);
  EXPECT_EQ(b64Encode("ab"), "YWI=");
  EXPECT_EQ(b64Decode("YWI"), std::nullopt);
}

TEST(RecoUtils, ValuesAreFilesOfTheDocumentsDirectoryUnderPlainNamesOnly) {
  testing_support::TempDir docs, res;
  engine::Log log;
  std::vector<std::string> printed;
  log.setTap([&](std::string_view line) { printed.emplace_back(line); });
  engine::Files files(docs.path(), res.path(), log);
  saveValue(files, log, "best.txt", "42");
  // The second save replaces the first value; it isn't appended.
  saveValue(files, log, "best.txt", "43");
  EXPECT_EQ(loadValue(files, log, "best.txt"), "43");
  EXPECT_EQ(loadValue(files, log, "none.txt"), std::nullopt);
  for (const char* name : {"../x.txt", "a/b", "..", ""}) {
    saveValue(files, log, name, "x");
    EXPECT_EQ(loadValue(files, log, name), std::nullopt) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(docs.path().parent_path() / "x.txt"));
  // Four bad names, each refused once when saving and once when loading.
  EXPECT_GE(std::count_if(printed.begin(), printed.end(),
                          [](const auto& l) { return l.find("refused") != std::string::npos; }),
            8);
}

// Gives the keys in stored order, not sorted, and goes by len for the number of live items.
std::vector<double> keys(const Heap& h) {
  std::vector<double> out;
  for (std::size_t i = 0; i < h.len; ++i) out.push_back(h.heap[i]["priority"].get<double>());
  return out;
}

// The parent of index i is (i - 1) / 2, so 3 and 4 are both checked against 1. Equal keys are in
// order.
bool ordered(const Heap& h) {
  for (std::size_t i = 1; i < h.len; ++i)
    if (h.heap[i]["priority"] < h.heap[(i - 1) / 2]["priority"]) return false;
  return true;
}

TEST(RecoUtils, TheHeapPopsInKeyOrderAndAnInnerPopRestoresTheOrderBothWays) {
  Heap h = newHeap();
  for (int k : {5, 3, 8, 1, 9, 2, 7}) h.push({{"priority", k}, {"name", std::to_string(k)}});
  ASSERT_TRUE(ordered(h));
  std::vector<int> popped;
  while (h.root()) popped.push_back(h.pop()->at("priority"));
  EXPECT_EQ(popped, (std::vector<int>{1, 2, 3, 5, 7, 8, 9}));
  EXPECT_EQ(h.pop(), std::nullopt);

  // Popping at an inner index: the last item may have to rise above the place it takes.
  struct Case {
    std::vector<int> pushed;
    std::size_t index;
  };
  // Each list is already in heap order, so pushing moves nothing and the index points at the item
  // written there. In the first, index 4 holds 12; the 4 that replaces it has 10 as parent at
  // index 1 and must swap with it, stopping below the root 1.
  const std::vector<Case> cases = {
      {{1, 10, 2, 11, 12, 3, 4}, 4},  // the last (4) lands under 10: it must rise
      {{1, 2, 3, 4, 5, 6, 7}, 1},     // the last (7) lands at 2's place: it must sink
      {{1, 2, 3}, 2},                 // the last itself
  };
  for (const auto& c : cases) {
    Heap inner;
    for (int k : c.pushed) inner.push({{"priority", k}});
    // Copied before the pop, which rearranges the items, to know which key should come out.
    const auto before = keys(inner);
    const auto removed = inner.pop(c.index);
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->at("priority"), before[c.index]);
    EXPECT_EQ(inner.len, c.pushed.size() - 1);
    EXPECT_TRUE(ordered(inner)) << "popped at " << c.index;
  }
  Heap one("cost");
  one.push({{"cost", 4}});
  EXPECT_EQ(one.pop()->at("cost"), 4);
  // An empty heap has a null root, which is what ends the popping loop above.
  EXPECT_EQ(one.root(), nullptr);
  EXPECT_EQ(one.len, 0u);
}

TEST(RecoUtils, DebugPrintersWriteOneConsoleLineEach) {
  engine::Log log;
  std::vector<std::string> printed;
  log.setTap([&](std::string_view line) { printed.emplace_back(line); });
  // Each cell is a rounded number or a blank, followed by a space. 1.4 gives 1, zero and the
  // missing cell give blanks, 2.6 gives 3. An empty row still prints its line.
  print2d(log, {{1.4, 0, std::nullopt, 2.6}, {}});
  EXPECT_EQ(printed, (std::vector<std::string>{"1     3 ", ""}));
  printed.clear();
  // Every fragment is a log call of its own. Depth adds a tab, list positions count from 1, and an
  // empty table closes on the line that opens it.
  pprint(log, json{{"a", 1}, {"b", json::array({"x"})}, {"c", json::object()}}, "t");
  const std::vector<std::string> lines = {"\tt\t = ",
                                          "{\n",
                                          "\t\t[\"a\"]\t = ",
                                          "1;\n",
                                          "\t\t[\"b\"]\t = ",
                                          "{\n",
                                          "\t\t\t[1]\t = ",
                                          "\"x\";\n",
                                          "\t\t};\n",
                                          "\t\t[\"c\"]\t = ",
                                          "{};\n",
                                          "\t};\n"};
  EXPECT_EQ(printed, lines);
  EXPECT_EQ(table_len(std::vector<int>{4, 5, 6, 7}), 4u);
  EXPECT_EQ(table_reverse(std::vector<int>{1, 2, 3}), (std::vector<int>{3, 2, 1}));
}

}  // namespace
}  // namespace TrunelLib::RecoUtils
