/*
 * Pins down the text exchanged with the ad server: the order and escaping of query strings, how
 * loosely typed json values are read, the enciphered identifiers, and the rules that turn image
 * addresses, template versions and template names into something usable. Nearly all of it is
 * tables of input and expected output over pure functions, so no engine or network is started.
 */
#include <gtest/gtest.h>

#include "engine/crypto/Aes.h"
#include "game/lib_ads/lib_ads_zelmor_wire.h"

namespace {

using namespace lib_ads::zelmor;
using nlohmann::json;

// The parameters come in a fixed order and the values are percent-escaped. The width is cut to 14
// significant digits, so 625.777... ends in 78 after eleven decimals. The trailing {} leaves
// android_api unset, and then no api parameter is written at all.
TEST(ZelmorWire, QueryStringsOfEveryRequest) {
  BaseQuery q{"landscape", "play", "a+b/c=", 625.77777777777771, 320, "verdigo_xp", "-hd", "1.36",
              "1.36",      "136",  {}};
  const std::string base =
      "?o=landscape&s=play&aaid=a%2Bb%2Fc%3D&w=625.77777777778&h=320&a=verdigo_xp&q=-hd"
      "&app_version=1.36&app_version_string=1.36&build=136";
  EXPECT_EQ(base_query(q), base);
  q.android_api = 19;
  EXPECT_EQ(base_query(q), base + "&api=19");

  const std::string url = "https://h/zelmor_xp.php" + base;
  // Each request extends the same base address, except the referrer one, which starts from the
  // bare script address and opens its own query. The rid "1&cn=installed" shows why ids are
  // escaped: unescaped, it would add a second cn parameter.
  struct Case {
    std::string got, want;
  } cases[] = {
      {creative_url(url, ""), url},
      {creative_url(url, "&cr=portrait"), url + "&cr=portrait"},
      {template_url(url, "standin_portrait"), url + "&tpl=standin_portrait"},
      {report_url(url, "loaded", "standin-1"), url + "&cn=loaded&rid=standin-1"},
      {report_url(url, "clicked", "7", std::string("x/y+z=")), url + "&cn=clicked&rid=7&asku=x%2Fy%2Bz%3D"},
      {report_url(url, "loaded", "1&cn=installed"), url + "&cn=loaded&rid=1%26cn%3Dinstalled"},
      {referrer_url("https://h/zelmor_xp.php", "q+r="), "https://h/zelmor_xp.php?ref=ref&asku=q%2Br%3D"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Text counts as a number only if all of it is one, so a trailing letter or a leading space is
// refused, and so is a boolean. A flag is off just for false, null or an absent key; 0 and the
// text "no" both switch it on.
TEST(ZelmorWire, NumbersAndFlags) {
  EXPECT_EQ(number_text(320), "320");
  EXPECT_EQ(number_text(-2.5), "-2.5");
  EXPECT_EQ(number_text(1.0 / 3), "0.33333333333333");
  EXPECT_EQ(value_text(json(12)), "12");
  EXPECT_EQ(value_text(json("r-1")), "r-1");
  EXPECT_EQ(as_number(json("3")), 3.0);
  EXPECT_EQ(as_number(json("2.5")), 2.5);
  EXPECT_FALSE(as_number(json("3x")));
  EXPECT_FALSE(as_number(json(" 3")));
  EXPECT_FALSE(as_number(json(true)));
  const json r = {{"zero", 0}, {"text", "no"}, {"no", false}, {"null", nullptr}, {"yes", true}};
  EXPECT_TRUE(flag_set(r, "zero"));
  EXPECT_TRUE(flag_set(r, "text"));
  EXPECT_TRUE(flag_set(r, "yes"));
  EXPECT_FALSE(flag_set(r, "no"));
  EXPECT_FALSE(flag_set(r, "null"));
  EXPECT_FALSE(flag_set(r, "absent"));
}

// The identifier is both the content and the key, so each value is checked by deciphering it again
// instead of against stored bytes. The masked form must not show the identifier's second group.
// With no identifier a fixed text of the same 36 characters takes over both roles.
TEST(ZelmorWire, IdentifiersDecipherUnderTheIdentifierItself) {
  const std::string adid = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";
  const Identifiers ids(adid, "com.zelmor.verdigo");
  EXPECT_EQ(ids.in_use(), adid);
  EXPECT_EQ(engine::decipher_text(ids.aaid(), adid), adid);
  EXPECT_EQ(engine::decipher_text(ids.asku(), adid), adid + "com.zelmor.verdigo");
  EXPECT_EQ(engine::decipher_text(ids.click_value("com.zelmor.standin"), adid), adid + "com.zelmor.standin");
  EXPECT_EQ(ids.masked().find("4e5f"), std::string::npos);

  const Identifiers none(std::nullopt, "com.zelmor.verdigo");
  EXPECT_EQ(none.in_use(), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(none.in_use().size(), 36u);
  EXPECT_EQ(engine::decipher_text(none.aaid(), none.in_use()), none.in_use());
}

TEST(ZelmorWire, HdImageNames) {
  // The control character row splits its literal because a hex escape swallows every hex digit
  // after it, and the c of c.png is one. The row with a zero byte passes the length 15, as the
  // string would otherwise end at that byte.
  struct Case {
    std::string address, suffix;
    std::optional<std::string> file, url;
  } cases[] = {
      {"cdn.x/a/pic.png", "", "pic.png", "https://cdn.x/a/pic.png"},
      {"cdn.x/a/pic.png", "-hd", "pic-hd.png", "https://cdn.x/a/pic-hd.png"},
      {"cdn.x/a.png/pic.png", "-hd", "pic-hd.png", "https://cdn.x/a-hd.png/pic-hd.png"},
      {"cdn.x/a/pic.jpg", "-hd", "pic.jpg", "https://cdn.x/a/pic.jpg"},
      {"cdn.x/a/", "", {}, {}},
      {"cdn.x/a/..", "", {}, {}},
      {"cdn.x/a/.", "", {}, {}},
      {"cdn.x/a/b\\c.png", "", {}, {}},
      {"cdn.x/a/icon@2x.png", "", "icon@2x.png", "https://cdn.x/a/icon@2x.png"},
      {"cdn.x/a/.hidden.png", "", ".hidden.png", "https://cdn.x/a/.hidden.png"},
      {"cdn.x/a/b\x01"
       "c.png",
       "",
       {},
       {}},
      {std::string("cdn.x/a/b\0c.png", 15), "", {}, {}},
      {"cdn.x/a/b\x7f.png", "", {}, {}},
  };
  // The suffix goes in before each ".png" of the address, folder names included, and a jpg is left
  // alone. The file name is the last segment; an empty one, a dot or double dot, a backslash or a
  // control character gives no target.
  for (const auto& c : cases) {
    const auto t = image_target(c.address, "https://", c.suffix);
    ASSERT_EQ(t.has_value(), c.file.has_value()) << c.address;
    if (t) {
      EXPECT_EQ(t->file_name, *c.file) << c.address;
      EXPECT_EQ(t->url, *c.url) << c.address;
    }
  }
}

// A cached template serves when its version is at least the one asked for, with numeric text
// accepted on both sides. If either version is missing or not a number, it doesn't serve.
TEST(ZelmorWire, TemplateVersionCaching) {
  const json v3 = {{"version", 3}, {"layout", json::object()}};
  struct Case {
    std::optional<json> cached;
    json tpl_version;
    bool serves;
  } cases[] = {
      {v3, 3, true},
      {v3, 2, true},
      {v3, "2", true},
      {v3, 4, false},
      {v3, nullptr, false},
      {v3, "new", false},
      {json{{"version", "3"}}, 3, true},
      {json{{"layout", json::object()}}, 1, false},
      {json::array(), 1, false},
      {std::nullopt, 1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cached_template_serves(c.cached, c.tpl_version), c.serves)
        << (c.cached ? c.cached->dump() : "none") << " " << c.tpl_version;
  EXPECT_TRUE(is_good_template_name("standin_landscape"));
  // A name has to be non-empty text that forms a single path segment, so separators of both kinds,
  // the dot names and a bare number are refused.
  for (const json& bad : {json("../x"), json("a/b"), json("a\\b"), json("."), json(".."), json(""), json(3)})
    EXPECT_FALSE(is_good_template_name(bad)) << bad;
}

}  // namespace
