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
  EXPECT_EQ(t["5"], "five");
  EXPECT_EQ(t["g"], json({{"x", 1}, {"y", "no"}}));
}

TEST(LoadSaveFormat, IgnoresMalformedRecordsAndNeverWritesAmbiguousOnes) {
  EXPECT_EQ(fmt::decode("garbage~~k<=>1~:~x:~"), json({{"k", 1}}));
  EXPECT_EQ(fmt::decode(""), json::object());
  std::vector<std::string> skipped;
  auto record = [&](const std::string& why) { skipped.push_back(why); };
  std::string bytes = fmt::encode(
      {{"ok", 1}, {"bad~key", 1}, {"url", "http://x"}, {"deep", {{"more", {{"x", 1}}}}}, {"list", {1, 2}}},
      record);
  EXPECT_EQ(bytes, "ok<=>1~");
  EXPECT_EQ(skipped.size(), 4u);
}
