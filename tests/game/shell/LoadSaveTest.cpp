/*
 * Covers the text format that load_save_format writes and reads. A value becomes a record of key,
 * <=> and value closed by ~, with group:key for a value one level down. decode turns the text back
 * into numbers, booleans and strings. Entries that do not fit a record are left out by encode and
 * reported through its callback, while decode ignores malformed records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/load_save.h"

using nlohmann::json;
namespace fmt = shell::load_save_format;

TEST(LoadSaveFormat, WritesRecordsAsTheFileHoldsThem) {
  EXPECT_EQ(fmt::encode({{"rate_dialog_choice", 1}}), "rate_dialog_choice<=>1~");
  EXPECT_EQ(fmt::encode({{"rate_dialog_first_show_date", 1700000000}}),
            "rate_dialog_first_show_date<=>1700000000~");
  EXPECT_EQ(fmt::encode({{"opts", {{"music", false}}}}), "opts:music<=>false~");
  EXPECT_EQ(fmt::encode({{"a", "text"}, {"b", 0.25}}), "a<=>text~b<=>0.25~");
}

TEST(LoadSaveFormat, RoundTrip) {
  const json table = {{"count", 7},
                      {"nested", {{"flag", true}, {"name", "bob"}}},
                      {"ratio", 1.5},
                      {"off", false},
                      {"word", "hello world"}};
  std::string bytes = fmt::encode(table);
  // Records come out sorted by key, as nlohmann's default object iterates, and not in the order
  // written above: off precedes ratio.
  EXPECT_EQ(bytes,
            "count<=>7~nested:flag<=>true~nested:name<=>bob~off<=>false~ratio<=>1.5~word<=>hello world~");
  EXPECT_EQ(fmt::decode(bytes), table);
}

TEST(LoadSaveFormat, ReadsValuesTyped) {
  json t = fmt::decode("n<=>42~f<=>2.5~t<=>true~s<=>abc~numtext<=>007~5<=>five~g:x<=>1~g:y<=>no~");
  EXPECT_EQ(t["n"], 42);
  EXPECT_TRUE(t["n"].is_number_integer());
  EXPECT_EQ(t["f"], 2.5);
  EXPECT_EQ(t["t"], true);
  EXPECT_EQ(t["s"], "abc");
  EXPECT_EQ(t["numtext"], 7);  // a text that reads as a number comes back as one
  EXPECT_EQ(t["5"], "five");   // beside text keys a numeral key stays text: JSON has no other
  EXPECT_EQ(t["g"], json({{"x", 1}, {"y", "no"}}));
}

// Numeral keys come back as number keys, the positions of a list; later records of a key win.
TEST(LoadSaveFormat, NumeralKeysComeBackAsNumberKeys) {
  struct Case {
    const char* file;
    json table;
  };
  // Positions count from 1, so a lone 5 lands at array index 4 with nulls before it. A leading
  // zero names the same position, which lets 1<=>a replace 01<=>x. The keys 0, 1.5 and 10001 do
  // not become positions and stay text.
  const Case cases[] = {
      {"5<=>five~", json::parse(R"([null, null, null, null, "five"])")},
      {"1<=>a~2<=>b~", json({"a", "b"})},
      {"2<=>b~01<=>x~1<=>a~", json({"a", "b"})},
      {"g:1<=>true~g:3<=>7~s<=>x~", json({{"g", json::parse("[true, null, 7]")}, {"s", "x"}})},
      {"2:k<=>v~", json::parse(R"([null, {"k": "v"}])")},
      {"0<=>z~", json({{"0", "z"}})},
      {"1.5<=>h~", json({{"1.5", "h"}})},
      {"10001<=>far~", json({{"10001", "far"}})},
  };
  for (const auto& c : cases) {
    const json t = fmt::decode(c.file);
    EXPECT_EQ(t, c.table) << c.file;
    EXPECT_EQ(fmt::decode(fmt::encode(t)), t) << c.file;  // and are written back under their positions
  }
  // A null has no record, so the first one written is for position 2.
  EXPECT_EQ(fmt::encode(json::parse(R"([null, "b", {"k": 1}])")), "2<=>b~3:k<=>1~");
}

TEST(LoadSaveFormat, IgnoresMalformedRecordsAndNeverWritesAmbiguousOnes) {
  EXPECT_EQ(fmt::decode("garbage~~k<=>1~:~x:~"), json({{"k", 1}}));
  EXPECT_EQ(fmt::decode(""), json::object());
  std::vector<std::string> skipped;
  auto record = [&](const std::string& why) { skipped.push_back(why); };
  std::string bytes = fmt::encode({{"ok", 1},
                                   {"bad~key", 1},
                                   {"url", "http://x"},
                                   {"deep", {{"more", {{"x", 1}}}}},
                                   {"list", json::array({1, json::array({2})})},
                                   {"empty", ""},
                                   {"", 1},
                                   {"table", {{"", 1}, {"blank", ""}}}},
                                  record);
  EXPECT_EQ(bytes, "list:1<=>1~ok<=>1~");
  // The eight are bad~key, url, the table inside deep, the inner list, empty, the empty key, and
  // both entries of table. The 1 in list is kept as list:1.
  EXPECT_EQ(skipped.size(), 8u);
  // What the reader would drop is what the writer leaves out.
  EXPECT_EQ(fmt::decode("empty<=>~<=>1~table:<=>1~table:blank<=>~"), json::object());
}
