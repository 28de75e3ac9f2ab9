/*
 * Checks bitmap fonts and fill effects against inputs small enough to work the results out by
 * hand. The font tests share one descriptor of four glyphs, parsed from memory or written to a
 * temporary folder and loaded by name, and compare layout and measured widths with sums of its
 * advances and offsets. The effect tests paint a small pixel grid, pass the effect a view of that
 * same memory and read the changed pixels back from the grid.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <numeric>
#include <set>

#include "engine/Log.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/Effects.h"
#include "support/TestPaths.h"

namespace {

using engine::BitmapFont;
using engine::layout_bitmap_text;

// The expected numbers below are sums of these fields, so changing one changes the tests: "AB" is
// 20 + 24 = 44 wide at size 32 and 22 at size 16. The space has an advance but no area, so it
// moves the pen and draws nothing. Glyph 233 is the code point of é, which the layout test reaches
// through two UTF-8 bytes.
const char* kFont =
    "info face=\"Test\" size=32 bold=0 spacing=2,2\n"
    "common lineHeight=40 base=30 scaleW=256 scaleH=256 pages=1 packed=0\n"
    "page id=0 file=\"test.png\"\n"
    "chars count=4\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=30 xadvance=10 page=0 chnl=15\n"
    "char id=65 x=2 y=2 width=18 height=24 xoffset=2 yoffset=6 xadvance=20 page=0 chnl=15\n"
    "char id=66 x=22 y=2 width=20 height=24 xoffset=4 yoffset=6 xadvance=24 page=0 chnl=15\n"
    "char id=233 x=44 y=2 width=16 height=30 xoffset=1 yoffset=0 xadvance=18 page=0 chnl=15\n";

BitmapFont font() {
  std::string error;
  auto f = BitmapFont::parse(kFont, "/fonts", error);
  EXPECT_TRUE(f) << error;
  return *f;
}

TEST(BitmapFont, ReadsTheDescriptor) {
  const BitmapFont f = font();
  EXPECT_EQ(f.size, 32);
  EXPECT_EQ(f.lineHeight, 40);
  // The page's file name is resolved against the folder given to parse.
  EXPECT_EQ(f.atlas, std::filesystem::path("/fonts/test.png"));
  ASSERT_NE(f.glyph(233), nullptr);
  EXPECT_EQ(f.glyph(66)->xadvance, 24);
  std::string error;
  // Both must be refused: the first names a page outside the given folder, the second has neither
  // a common nor a page line.
  EXPECT_FALSE(BitmapFont::parse("common lineHeight=40\npage id=0 file=\"../x.png\"\n", "/", error));
  EXPECT_FALSE(BitmapFont::parse("info size=3\n", "/", error));
}

// A negative size is the same pixel size; one without a positive twin falls back to the line height.
TEST(BitmapFont, ReadsNegativeSizes) {
  const std::string rest = "\ncommon lineHeight=40\npage id=0 file=\"f.png\"\nchar id=65 xadvance=9\n";
  // The lowest 32-bit int is the case without a twin, as 2147483648 does not fit an int; it reads
  // as the lineHeight of 40, and so does a size of 0.
  for (const auto& [size, read] : {std::pair{"-32", 32}, {"-2147483648", 40}, {"0", 40}}) {
    std::string error;
    const auto f = BitmapFont::parse(std::string("info size=") + size + rest, "/", error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->size, read) << size;
  }
}

// At half the font's size every advance and offset halves; lines are lineHeight apart.
TEST(BitmapFont, LaysOutAdvancesAndLines) {
  const BitmapFont f = font();
  struct Case {
    const char* text;
    // A wrap of 0 sets no limit, and the width is that of the longest line. With 100, "AB AB"
    // takes 44 + 10 + 44 = 98 and a third word would pass the limit, so it starts line two; the
    // width reported is then the wrap width, 100, not 98.
    double size, wrap;
    engine::TextAlign align;
    double width, height;
    std::vector<std::pair<double, double>> glyphs;  // top-left of each drawn glyph
  } cases[] = {
      {"AB", 16, 0, engine::TextAlign::Left, 22, 20, {{1, 3}, {12, 3}}},
      {"A\nB", 32, 0, engine::TextAlign::Left, 24, 80, {{2, 6}, {4, 46}}},
      {"A\xC3\xA9", 32, 0, engine::TextAlign::Left, 38, 40, {{2, 6}, {21, 0}}},  // UTF-8 e acute
      {"A\xFFZ", 32, 0, engine::TextAlign::Left, 20, 40, {{2, 6}}},              // no glyph: skipped
      {"AB AB AB",
       32,
       100,
       engine::TextAlign::Left,
       100,
       80,
       {{2, 6}, {24, 6}, {56, 6}, {78, 6}, {2, 46}, {24, 46}}},
      {"A\nAB", 32, 0, engine::TextAlign::Center, 44, 80, {{14, 6}, {2, 46}, {24, 46}}},
      {"A", 32, 0, engine::TextAlign::Right, 20, 40, {{2, 6}}},
  };
  for (const Case& c : cases) {
    const auto layout = layout_bitmap_text(f, c.text, c.size, c.wrap, c.align);
    EXPECT_DOUBLE_EQ(layout.width, c.width) << c.text;
    EXPECT_DOUBLE_EQ(layout.height, c.height) << c.text;
    // A wrong count has to stop the test here, because the loop below indexes both lists.
    ASSERT_EQ(layout.glyphs.size(), c.glyphs.size()) << c.text;
    for (std::size_t i = 0; i < c.glyphs.size(); ++i) {
      EXPECT_DOUBLE_EQ(layout.glyphs[i].x, c.glyphs[i].first) << c.text << " glyph " << i;
      EXPECT_DOUBLE_EQ(layout.glyphs[i].y, c.glyphs[i].second) << c.text << " glyph " << i;
    }
  }
}

TEST(BitmapFont, FontsLoadByPlainNameOnceAndMeasureTexts) {
  testing_support::TempDir dir;
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before any font is loaded from it.
  std::ofstream(dir.path() / "test_font.fnt") << kFont;
  engine::Log log;
  std::vector<std::string> lines;
  log.setTap([&](std::string_view l) { lines.emplace_back(l); });
  engine::BitmapFonts fonts(dir.path(), log);
  EXPECT_NE(fonts.font("test_font"), nullptr);
  EXPECT_EQ(fonts.font("../test_font"), nullptr);
  EXPECT_EQ(fonts.font("missing"), nullptr);
  EXPECT_EQ(fonts.font("missing"), nullptr);
  // Three lookups failed but only two lines may have been logged, so not every failure adds a line
  // of its own.
  EXPECT_EQ(lines.size(), 2u);

  engine::BitmapAwareMetrics metrics(fonts, std::make_shared<engine::FixedAdvanceMetrics>());
  engine::Text t;
  t.setText("AB");
  t.setFontSize(16);
  t.bitmapFont = "test_font";
  EXPECT_DOUBLE_EQ(metrics.measure(t).x, 22);
  // Without a bitmap font the text is measured by the fallback metrics: 2 characters at 0.6 of the
  // size 16 each, 19.2 in all.
  t.bitmapFont.clear();
  EXPECT_DOUBLE_EQ(metrics.measure(t).x, 2 * 0.6 * 16);
}

// A picture that owns its pixels, row after row without gaps, each 0xAARRGGBB and transparent
// black at first.
struct Pixels {
  int w, h;
  std::vector<std::uint32_t> data;
  Pixels(int w, int h) : w(w), h(h), data(static_cast<std::size_t>(w) * h, 0) {}
  // The view points into data, so an effect's changes show through at(); it must not be used after
  // the Pixels object is gone.
  engine::PixelBuffer buffer() { return {data.data(), w, h, w}; }
  std::uint32_t& at(int x, int y) { return data[static_cast<std::size_t>(y) * w + x]; }
  int alpha(int x, int y) { return static_cast<int>(at(x, y) >> 24); }
};

// The outline keeps the part of the shape whose whole one-texel ring is opaque: a 10 x 10 square
// shrinks to 8 x 8, in white.
TEST(Effects, OutlineTextShrinksTheShapeByOneTexel) {
  Pixels p(20, 20);
  for (int y = 5; y < 15; ++y)
    for (int x = 5; x < 15; ++x) p.at(x, y) = 0xFF3366CC;
  auto buf = p.buffer();
  ASSERT_TRUE(engine::apply_fill_effect({"outline_text", {{"width", 20}, {"height", 20}}}, buf));
  int opaque = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) opaque += p.alpha(x, y) == 255;
  // The square covers 5 to 14 each way; only 6 to 13 have all their neighbours inside it, which
  // makes 8 x 8 = 64.
  EXPECT_EQ(opaque, 64);
  EXPECT_EQ(p.at(6, 6), 0xFFFFFFFFu);
  EXPECT_EQ(p.alpha(5, 10), 0);
  EXPECT_EQ(p.alpha(13, 13), 255);
}

TEST(Effects, BlurSpreadsAPixelEvenlyAndKeepsItsColour) {
  Pixels p(21, 21);
  p.at(10, 10) = 0xFFFF0000;
  auto buf = p.buffer();
  ASSERT_TRUE(engine::apply_fill_effect({"blur", {{"size", 6}}}, buf));
  EXPECT_LT(p.alpha(10, 10), 255);
  EXPECT_GT(p.alpha(11, 10), 0);
  EXPECT_EQ(p.alpha(9, 10), p.alpha(11, 10));
  EXPECT_EQ(p.alpha(10, 9), p.alpha(10, 11));
  // The neighbour started as transparent black. Averaging colours without weighting them by alpha
  // would mix that black in and give a darker red.
  EXPECT_EQ(p.at(11, 10) & 0xFFFFFF, 0xFF0000u) << "no dark fringe from the transparent neighbours";
  int total = 0;
  for (int y = 0; y < 21; ++y)
    for (int x = 0; x < 21; ++x) total += p.alpha(x, y);
  // Blurring spreads alpha without adding or losing any, so the sum stays near the one pixel's
  // 255; the 12 leaves room for rounding in each pixel.
  EXPECT_NEAR(total, 255, 12);
}

// Every named effect draws: on a two-colour picture each one changes the pixels as its name says.
TEST(Effects, EveryNamedEffectIsDrawn) {
  // The halves meet between x = 7 and 8 and the red one has no blue, so blue at x = 7 can only
  // have come across that edge. Brightness is read from the red half's green channel: from 0, an
  // intensity of 0.2 gives 0.2 * 255 = 51.
  struct Case {
    engine::FillEffect effect;
    std::function<bool(Pixels&)> shows;  // on the result: red half at x < 8, blue-grey half beyond
  } cases[] = {
      {{"filter.blurGaussian", {{"horizontal", {{"blurSize", 6}}}, {"vertical", {{"blurSize", 0}}}}},
       [](Pixels& p) { return (p.at(7, 4) & 0xFF) > 0 && p.at(7, 0) == p.at(7, 4); }},  // across only
      {{"filter.blur", {}}, [](Pixels& p) { return (p.at(7, 4) & 0xFF) > 0; }},
      {{"filter.brightness", {{"intensity", 0.2}}},
       [](Pixels& p) { return ((p.at(2, 4) >> 8) & 0xFF) == 51; }},
      {{"filter.contrast", {{"contrast", 2}}}, [](Pixels& p) { return (p.at(12, 4) & 0xFF) == 255; }},
      {{"filter.saturate", {{"intensity", 0}}},
       [](Pixels& p) { return ((p.at(2, 4) >> 16) & 0xFF) == ((p.at(2, 4) >> 8) & 0xFF); }},
      {{"filter.desaturate", {{"intensity", 1}}},
       [](Pixels& p) { return ((p.at(12, 4) >> 16) & 0xFF) == (p.at(12, 4) & 0xFF); }},
      {{"filter.grayscale", {}},
       [](Pixels& p) { return ((p.at(2, 4) >> 16) & 0xFF) == (p.at(2, 4) & 0xFF); }},
      {{"filter.vignette", {{"radius", 0.5}}},
       [](Pixels& p) { return (p.at(0, 0) & 0xFFFFFF) == 0 && ((p.at(7, 4) >> 16) & 0xFF) > 200; }},
  };
  // Collected for the loop at the end, which fails when the engine lists a "filter." effect that
  // has no case above.
  std::set<std::string> tested;
  for (auto& c : cases) {
    Pixels p(16, 9);
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 16; ++x) p.at(x, y) = x < 8 ? 0xFFFF0000 : 0xFF2040C0;
    auto buf = p.buffer();
    ASSERT_TRUE(engine::apply_fill_effect(c.effect, buf)) << c.effect.name;
    EXPECT_TRUE(c.shows(p)) << c.effect.name;
    tested.insert(c.effect.name);
  }
  // Every name a house-ads template may give is among them.
  for (const auto& info : engine::fill_effects())
    if (info.name.starts_with("filter.")) {
      EXPECT_TRUE(tested.count(info.name)) << info.name;
    }
}

TEST(Effects, UnknownEffectLeavesThePixels) {
  Pixels p(4, 4);
  p.at(1, 1) = 0x80112233;
  auto buf = p.buffer();
  EXPECT_FALSE(engine::apply_fill_effect({"sepia", {}}, buf));
  EXPECT_EQ(p.at(1, 1), 0x80112233u);
}

}  // namespace
