#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Stage.h"
#include "engine/render/Renderer.h"
#include "engine/text/BitmapFont.h"
#include "support/TestPaths.h"

namespace {

using engine::BlendMode;

struct Rgb {
  int r, g, b;
};

// A stage drawn offscreen at one pixel per content unit (480 x 320, no margins) unless resized.
class RendererTest : public ::testing::Test {
 protected:
  RendererTest() : files(docs.path(), resources.path(), log), stage(files, screen, log) {
    screen.setPixelSize(480, 320);
    renderer = engine::Renderer::offscreen(screen, files, log);
    stage.setTextMetrics(renderer->textMetrics());
  }

  // A w x h PNG in the resources: the left half `left`, the right half `right`.
  std::string make_png(const std::string& name, int w, int h, Rgb left, Rgb right) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect l{0, 0, w / 2, h}, r{w / 2, 0, w - w / 2, h};
    SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, 255));
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, 255));
    EXPECT_EQ(IMG_SavePNG(s, (resources.path() / name).c_str()), 0);
    SDL_FreeSurface(s);
    return name;
  }

  // Draws the stage and reads one pixel of the frame back from its PNG.
  Rgb pixel(int x, int y) {
    if (!drawn) draw();
    SDL_Surface* s = IMG_Load(shot.c_str());
    EXPECT_NE(s, nullptr);
    if (!s) return {-1, -1, -1};
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    const Uint32 v = static_cast<Uint32*>(rgb->pixels)[y * rgb->pitch / 4 + x];
    Uint8 r, g, b;
    SDL_GetRGB(v, rgb->format, &r, &g, &b);
    SDL_FreeSurface(rgb);
    return {r, g, b};
  }
  // Draws the stage and reads the whole frame back, for counting pixels.
  struct Frame {
    std::vector<Rgb> px;
    int w = 0;
    Rgb at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }
    bool lit(int x, int y) const {
      const Rgb p = at(x, y);
      return p.r + p.g + p.b > 96;
    }
    // The largest difference of a colour channel from another frame of the same size.
    int worst_difference(const Frame& other) const {
      if (px.size() != other.px.size()) return 255;
      int worst = 0;
      for (std::size_t i = 0; i < px.size(); ++i)
        worst = std::max({worst, std::abs(px[i].r - other.px[i].r), std::abs(px[i].g - other.px[i].g),
                          std::abs(px[i].b - other.px[i].b)});
      return worst;
    }
  };
  Frame frame() {
    draw();
    return read_frame(shot);
  }
  static Frame read_frame(const std::filesystem::path& file) {
    Frame f;
    SDL_Surface* s = IMG_Load(file.c_str());
    EXPECT_NE(s, nullptr);
    if (!s) return f;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    f.w = argb->w;
    for (int y = 0; y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x], argb->format, &r, &g, &b);
        f.px.push_back({r, g, b});
      }
    SDL_FreeSurface(argb);
    return f;
  }
  void draw() {
    renderer->draw(stage);
    ASSERT_TRUE(renderer->savePng(shot));
    drawn = true;
  }

  testing_support::TempDir docs, resources, out;
  engine::Log log;
  engine::Screen screen;
  engine::Files files;
  engine::Stage stage;
  std::unique_ptr<engine::Renderer> renderer;
  std::filesystem::path shot = out.path() / "frame.png";
  bool drawn = false;
};

void expect_near(Rgb actual, Rgb expected, int tolerance = 3) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

TEST_F(RendererTest, FillsShapesWhereTheyLieAndLeavesTheRestBlack) {
  auto r = stage.newRect(nullptr, 100, 100, 40, 20);
  r->setFillColor(1, 0, 0);
  auto c = stage.newCircle(nullptr, 300, 200, 30);
  c->setFillColor(0, 1, 0);
  expect_near(pixel(100, 100), {255, 0, 0});
  expect_near(pixel(82, 92), {255, 0, 0});
  expect_near(pixel(125, 100), {0, 0, 0});
  expect_near(pixel(300, 200), {0, 255, 0});
  expect_near(pixel(300, 226), {0, 255, 0});
  expect_near(pixel(325, 225), {0, 0, 0});  // outside the circle, inside its box
}

TEST_F(RendererTest, AlphaMultipliesDownTheTreeAndTintsImages) {
  auto group = stage.newGroup();
  group->alpha = 0.5;
  auto r = stage.newRect(group.get(), 100, 100, 40, 40);
  r->setFillColor(1, 1, 1);
  r->alpha = 0.5;
  auto img = stage.newImage(nullptr, make_png("white.png", 8, 8, {255, 255, 255}, {255, 255, 255}));
  img->x = 300, img->y = 100;
  img->setFillColor(0, 0, 1);
  expect_near(pixel(100, 100), {64, 64, 64});
  expect_near(pixel(300, 100), {0, 0, 255});
}

// Scenes keep what must stay touchable but unseen at alpha 0.01, often several such objects on each other
// (a plant's hidden phases): together they still show nothing, while a faint fade still draws.
TEST_F(RendererTest, ObjectsAtATraceOfAlphaShowNothingEvenStacked) {
  auto ground = stage.newRect(nullptr, 240, 160, 480, 320);
  ground->setFillColor(1, 1, 1);
  const auto black = make_png("black.png", 40, 40, {0, 0, 0}, {0, 0, 0});
  for (int i = 0; i < 6; ++i) {
    auto phase = stage.newImage(nullptr, black);
    phase->x = phase->y = 100, phase->alpha = 0.01;
  }
  auto hiddenGroup = stage.newGroup();
  hiddenGroup->alpha = 0.01;
  for (int i = 0; i < 6; ++i) stage.newRect(hiddenGroup.get(), 200, 100, 40, 40)->setFillColor(0, 0, 0);
  auto fading = stage.newImage(nullptr, black);
  fading->x = 300, fading->y = 100, fading->alpha = 0.1;
  const Frame f = frame();
  expect_near(f.at(100, 100), {255, 255, 255}, 0);
  expect_near(f.at(200, 100), {255, 255, 255}, 0);
  expect_near(f.at(300, 100), {230, 230, 230});
}

TEST_F(RendererTest, BlendModesCombineWithWhatIsBeneath) {
  auto base = stage.newRect(nullptr, 240, 160, 480, 320);
  base->setFillColor(0.5f, 0.5f, 0.5f);
  auto add = stage.newRect(nullptr, 100, 100, 20, 20);
  add->setFillColor(0.25f, 0.25f, 0.25f);
  add->blendMode = BlendMode::Add;
  auto mul = stage.newRect(nullptr, 200, 100, 20, 20);
  mul->setFillColor(0.5f, 1, 1);
  mul->blendMode = BlendMode::Multiply;
  expect_near(pixel(100, 100), {191, 191, 191});
  expect_near(pixel(200, 100), {64, 128, 128});
}

TEST_F(RendererTest, TurnsFlipsAndDistortsImages) {
  const auto path = make_png("halves.png", 40, 20, {255, 0, 0}, {0, 0, 255});
  auto turned = stage.newImage(nullptr, path);
  turned->x = 100, turned->y = 100, turned->rotation = 90;  // red half now on top
  auto flipped = stage.newImage(nullptr, path);
  flipped->x = 300, flipped->y = 100, flipped->xScale = -1;  // red half now on the right
  auto skewed = stage.newGroup();
  skewed->x = 240, skewed->y = 250, skewed->rotation = 45;
  skewed->xScale = 2;  // a non-uniform scale under a turn skews the child
  auto child = stage.newImage(skewed.get(), path);
  child->rotation = 30;
  expect_near(pixel(100, 90), {255, 0, 0}, 8);
  expect_near(pixel(100, 110), {0, 0, 255}, 8);
  expect_near(pixel(310, 100), {255, 0, 0}, 8);
  expect_near(pixel(290, 100), {0, 0, 255}, 8);
  const Rgb centre_left = pixel(240 - 3, 250 - 3);
  EXPECT_GT(centre_left.r + centre_left.b, 200);  // something of the skewed image lies at its centre
}

TEST_F(RendererTest, ContainersClipTheirChildren) {
  auto box = stage.newContainer(nullptr, 40, 40);
  box->x = 100, box->y = 100;
  auto big = stage.newRect(box.get(), 0, 0, 200, 200);
  big->setFillColor(1, 1, 0);
  expect_near(pixel(100, 100), {255, 255, 0});
  expect_near(pixel(115, 115), {255, 255, 0});
  expect_near(pixel(125, 100), {0, 0, 0});
  expect_near(pixel(100, 70), {0, 0, 0});
}

TEST_F(RendererTest, SkipsInvisibleAndTransparentSubtreesEntirely) {
  auto hidden = stage.newGroup();
  hidden->isVisible = false;
  auto faded = stage.newGroup();
  faded->alpha = 0;
  for (int i = 0; i < 10; ++i) {
    stage.newRect(hidden.get(), 10, 10, 5, 5);
    stage.newRect(faded.get(), 10, 10, 5, 5);
  }
  stage.newRect(nullptr, 10, 10, 5, 5);
  auto off = stage.newRect(nullptr, -500, 10, 5, 5);  // off screen
  renderer->draw(stage);
  EXPECT_EQ(renderer->stats().objects, 1u);
}

TEST_F(RendererTest, MakesEachTextureOnceWhileItStaysInUse) {
  const auto path = make_png("once.png", 8, 8, {255, 0, 0}, {0, 255, 0});
  stage.newImage(nullptr, path);
  stage.newImage(nullptr, path)->x = 50;
  stage.newRoundedRect(nullptr, 100, 100, 50, 30, 8);
  auto text = stage.newText(nullptr, {.text = "Hello", .x = 200, .y = 200, .fontSize = 20});
  renderer->draw(stage);
  const auto first = renderer->stats().uploads;
  EXPECT_EQ(first, 3u);  // the image, the rounded box, the text
  for (int i = 0; i < 5; ++i) renderer->draw(stage);
  EXPECT_EQ(renderer->stats().uploads, first);
  text->setText("Hello!");
  renderer->draw(stage);
  EXPECT_EQ(renderer->stats().uploads, first + 1);
}

TEST_F(RendererTest, ShapesAndTextsThatChangeEveryFrameKeepTheCacheBounded) {
  auto bar = stage.newRoundedRect(nullptr, 240, 160, 10, 20, 6);
  auto counter = stage.newText(nullptr, {.text = "0", .x = 240, .y = 40, .fontSize = 16});
  for (int i = 0; i < 700; ++i) {
    bar->setWidth(10 + i);
    counter->setText(std::to_string(i));
    renderer->draw(stage);
  }
  EXPECT_LE(renderer->stats().generated, 192u + 512u);
  EXPECT_GE(renderer->stats().uploads, 1400u);
  expect_near(pixel(240, 160), {255, 255, 255});  // the latest bar still draws
}

TEST_F(RendererTest, DrawsMissingImagesAsMagentaBoxes) {
  auto img = stage.newImageRect(nullptr, "images/nowhere.png", 100, 60);
  img->x = 200, img->y = 150;
  EXPECT_TRUE(img->missing());
  expect_near(pixel(160, 125), {255, 0, 255});
}

// An image that can't be shown is drawn as a placeholder, and the log says what failed. A downloaded file
// (an absolute path) counts as missing unless it decodes, so that what checks for it can leave it out.
TEST_F(RendererTest, AnImageThatCannotBeShownSaysWhatFailed) {
  std::vector<std::string> lines;
  log.setTap([&](std::string_view line) { lines.emplace_back(line); });
  // The signature and an IHDR chunk of w x h, then `rest`.
  auto png = [](std::uint32_t w, std::uint32_t h, const std::string& rest) {
    std::string bytes = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR", 8);
    for (std::uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
    return bytes + std::string(9, '\0') + rest;
  };
  const std::string iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
  std::ifstream fixture(testing_support::fixtures_dir() / "render/undecodable.png", std::ios::binary);
  const std::string undecodable{std::istreambuf_iterator<char>(fixture), {}};
  struct Case {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"huge.png", png(16000, 16000, iend), "16000 x 16000 pixels is larger than 4096 x 4096"},
      {"cut.png", png(12, 12, ""), "its chunks stop before IEND"},
      {"garbled.png", undecodable, "it does not decode: "},
      {"text.png", "no image at all", "it does not decode: "},
  };
  for (const Case& c : cases) {
    for (const auto& dir : {resources.path(), docs.path()}) {
      std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
      lines.clear();
      const bool downloaded = dir == docs.path();
      auto img = stage.newImageRect(nullptr, downloaded ? (dir / c.name).string() : c.name, 40, 40);
      img->x = 240, img->y = 160;
      EXPECT_EQ(img->missing(), downloaded) << c.name;
      expect_near(pixel(240, 150), {255, 0, 255});
      drawn = false;
      img->removeSelf();
      ASSERT_EQ(lines.size(), 1u) << c.name;
      const std::string expected =
          downloaded ? "image can't be shown: " + (dir / c.name).string() + ": " + c.why
                     : std::string("RENDER: can't load image \"") + (dir / c.name).string() + "\": " + c.why;
      EXPECT_EQ(lines[0].substr(0, expected.size()), expected) << lines[0];
    }
  }
}

TEST_F(RendererTest, DrawsSpriteFramesTrimmedInTheirPlace) {
  // Frame 1 is the left half of the sheet; frame 2 the right half, trimmed into a 40 x 20 frame.
  const auto path = make_png("sheet.png", 40, 20, {255, 0, 0}, {0, 255, 0});
  std::vector<engine::SheetFrame> frames(2);
  frames[0] = {0, 0, 20, 20};
  frames[1] = {20, 0, 20, 20, true, 20, 0, 40, 20};
  auto sheet = stage.newImageSheet(path, frames);
  auto sprite = stage.newSprite(nullptr, sheet, {{.name = "all", .frames = {1, 2}}});
  sprite->x = 200, sprite->y = 100;
  sprite->setFrame(2);
  expect_near(pixel(190, 100), {0, 0, 0});
  expect_near(pixel(210, 100), {0, 255, 0});
}

TEST_F(RendererTest, ShowsTheContentAreaCentredInAWiderSurface) {
  screen.setPixelSize(960, 320);  // scale 1, 240 pixels to each side
  auto r = stage.newRect(nullptr, 0, 0, 10, 10);
  r->anchorX = r->anchorY = 0;
  r->setFillColor(1, 1, 1);
  expect_near(pixel(245, 5), {255, 255, 255});
  expect_near(pixel(235, 5), {0, 0, 0});
}

TEST_F(RendererTest, TextMetricsWrapToTheWidth) {
  auto one = stage.newText(nullptr, {.text = "A garden of carrots", .fontSize = 20});
  auto wrapped = stage.newText(nullptr, {.text = "A garden of carrots", .width = 80, .fontSize = 20});
  EXPECT_GT(one->width(), 100);
  EXPECT_DOUBLE_EQ(wrapped->width(), 80);
  EXPECT_GT(wrapped->height(), 2.5 * one->height());
  const auto layout = renderer->fonts()->layout("Supercalifragilistic", "", 20, 50);
  ASSERT_GT(layout.lines.size(), 1u);  // a word wider than the line is broken
  std::string joined;
  for (const auto& l : layout.lines) joined += l;
  EXPECT_EQ(joined, "Supercalifragilistic");
}

// The outline effect keeps what lies a whole texel inside the glyphs: the outlined copy of a text lights
// only pixels that the plain copy lights too, and fewer of them; it is cached like any text.
TEST_F(RendererTest, OutlinedTextsDrawTheirGlyphsShrunkByTheEffect) {
  const engine::TextOptions words{.text = "Carrots", .x = 120, .y = 80, .fontSize = 40};
  auto plain = stage.newText(nullptr, words);
  auto outlined = stage.newText(nullptr, words);
  outlined->y = 200;
  // One step of the effect is one pixel: the texture's own size at one pixel per unit.
  outlined->effect = engine::FillEffect{
      "outline_text", {{"width", std::ceil(plain->width())}, {"height", std::ceil(plain->height())}}};
  for (auto& t : {plain, outlined}) t->setFillColor(1, 1, 0);
  const Frame f = frame();
  const auto box = plain->contentBounds();
  int plain_lit = 0, outlined_lit = 0, outside = 0;
  for (int y = static_cast<int>(box.yMin); y < box.yMax; ++y)
    for (int x = static_cast<int>(box.xMin); x < box.xMax; ++x) {
      plain_lit += f.lit(x, y);
      outlined_lit += f.lit(x, y + 120);
      outside += f.lit(x, y + 120) && !f.lit(x, y);
    }
  EXPECT_GT(plain_lit, 300);
  EXPECT_GT(outlined_lit, plain_lit / 5) << "the glyphs still show";
  EXPECT_LT(outlined_lit, plain_lit * 9 / 10) << "the edges are gone";
  EXPECT_EQ(outside, 0);
  const auto uploads = renderer->stats().uploads;
  renderer->draw(stage);
  EXPECT_EQ(renderer->stats().uploads, uploads);
  outlined->effect->params()["width"] = 2 * std::ceil(plain->width());  // another effect: another texture
  renderer->draw(stage);
  EXPECT_EQ(renderer->stats().uploads, uploads + 1);
}

// Effects on images and rectangles work on their own pixels; an effect the renderer doesn't know leaves
// the plain texture.
TEST_F(RendererTest, FillEffectsApplyToImagesAndRectsAndUnknownOnesDrawPlain) {
  int unknown_logged = 0;
  log.setTap([&](std::string_view l) { unknown_logged += l.find("sepia") != std::string_view::npos; });
  const auto path = make_png("halves2.png", 40, 20, {255, 0, 0}, {0, 0, 255});
  auto blurred = stage.newImage(nullptr, path);
  blurred->x = 100, blurred->y = 100;
  blurred->effect = engine::FillEffect{"blur", {{"size", 12}}};
  auto unknown = stage.newImage(nullptr, path);
  unknown->x = 300, unknown->y = 100;
  unknown->effect = engine::FillEffect{"sepia", {}};
  auto box = stage.newRect(nullptr, 240, 250, 40, 40);
  box->setFillColor(0, 1, 0);
  box->effect = engine::FillEffect{"outline_text", {{"width", 4}, {"height", 4}}};  // a 10-pixel step
  const Frame f = frame();
  const Rgb middle = f.at(100, 100);
  EXPECT_GT(middle.r, 40);
  EXPECT_GT(middle.b, 40);  // red and blue run into each other
  expect_near(f.at(290, 100), {255, 0, 0});
  expect_near(f.at(310, 100), {0, 0, 255});
  expect_near(f.at(240, 250), {0, 255, 0});
  expect_near(f.at(224, 250), {0, 0, 0});  // within the rectangle's outer ten pixels
  renderer->draw(stage);
  EXPECT_EQ(unknown_logged, 1);
}

}  // namespace

namespace {

// A bitmap-font text draws its glyphs from the font's atlas in the text's colour, measures as the
// bitmap layout does, and lays out where it stands.
TEST_F(RendererTest, BitmapFontTextsDrawTintedGlyphsFromTheAtlasAndMeasureByTheirLayout) {
  const std::filesystem::path pack = PLANTIVO_PACK_DIR;
  for (const char* file : {"open_sans_regular_64.fnt", "open_sans_regular_64.png"})
    std::filesystem::copy_file(pack / file, resources.path() / file);
  engine::BitmapFonts fonts(resources.path(), log);
  const auto font = fonts.font("open_sans_regular_64");
  ASSERT_NE(font, nullptr);

  auto text = stage.newText(nullptr, {.x = 240, .y = 160, .fontSize = 48});
  text->bitmapFont = "open_sans_regular_64";
  text->setText("Garden");
  text->setFillColor(0, 1, 0);
  const auto layout = engine::layout_bitmap_text(*font, "Garden", 48);
  EXPECT_DOUBLE_EQ(text->width(), layout.width);
  EXPECT_DOUBLE_EQ(text->height(), layout.height);

  const Frame f = frame();
  const auto box = text->contentBounds();
  int in_glyphs = 0, green = 0, outside = 0;
  for (int y = 0; y < 320; ++y)
    for (int x = 0; x < 480; ++x) {
      if (!f.lit(x, y)) continue;
      const Rgb p = f.at(x, y);
      green += p.g > 2 * (p.r + p.b);
      bool inside = false;
      for (const auto& g : layout.glyphs)
        inside = inside || (x + 0.5 >= box.xMin + g.x && x + 0.5 <= box.xMin + g.x + g.width &&
                            y + 0.5 >= box.yMin + g.y && y + 0.5 <= box.yMin + g.y + g.height);
      (inside ? in_glyphs : outside) += 1;
    }
  EXPECT_GT(in_glyphs, 600) << "six glyphs drawn";
  EXPECT_EQ(green, in_glyphs);
  EXPECT_LE(outside, 10) << "nothing drawn beyond the glyphs' rectangles but their antialiased rims";
  // The glyph of "G" lies at the text's left end.
  const auto& first = layout.glyphs.front();
  int first_lit = 0;
  for (int y = static_cast<int>(box.yMin + first.y); y < box.yMin + first.y + first.height; ++y)
    for (int x = static_cast<int>(box.xMin + first.x); x < box.xMin + first.x + first.width; ++x)
      first_lit += f.lit(x, y);
  EXPECT_GT(first_lit, 80);

  // A font that isn't there draws the text with the ordinary fonts (logged once).
  auto plain = stage.newText(nullptr, {.x = 240, .y = 280, .fontSize = 20});
  plain->bitmapFont = "no_such_font";
  plain->setText("Garden");
  const Frame g = frame();
  int fallback_lit = 0;
  for (int y = 265; y < 295; ++y)
    for (int x = 180; x < 300; ++x) fallback_lit += g.lit(x, y);
  EXPECT_GT(fallback_lit, 100);
}

}  // namespace

namespace {

TEST_F(RendererTest, AMaskShowsItsObjectOnlyWhereTheMaskIsLight) {
  make_png("mask.png", 40, 40, {255, 255, 255}, {0, 0, 0});
  make_png("grey.png", 40, 40, {128, 128, 128}, {128, 128, 128});
  auto group = stage.newGroup();
  auto r = stage.newRect(group.get(), 100, 100, 100, 100);
  r->setFillColor(1, 0, 0);
  group->mask = stage.newMask("mask.png");
  group->maskX = 100;
  group->maskY = 100;
  struct Case {
    const char* what;
    double scale, rotation;
    std::string mask;
    std::vector<std::pair<engine::Point, Rgb>> pixels;
  };
  const std::vector<Case> cases = {
      {"white half shows, black half hides, nothing outside",
       1,
       0,
       "mask.png",
       {{{90, 100}, {255, 0, 0}}, {{110, 100}, {0, 0, 0}}, {{60, 100}, {0, 0, 0}}, {{90, 125}, {0, 0, 0}}}},
      {"scaled about its centre", 2, 0, "mask.png", {{{65, 100}, {255, 0, 0}}, {{135, 100}, {0, 0, 0}}}},
      {"turned half round", 1, 180, "mask.png", {{{90, 100}, {0, 0, 0}}, {{110, 100}, {255, 0, 0}}}},
      {"grey lets half through", 1, 0, "grey.png", {{{90, 100}, {128, 0, 0}}, {{110, 100}, {128, 0, 0}}}},
      {"a missing mask hides everything", 1, 0, "nowhere.png", {{{90, 100}, {0, 0, 0}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    group->mask = stage.newMask(c.mask);
    group->maskScaleX = group->maskScaleY = c.scale;
    group->maskRotation = c.rotation;
    draw();
    for (const auto& [at, expected] : c.pixels)
      expect_near(pixel(static_cast<int>(at.x), static_cast<int>(at.y)), expected, 4);
  }
  // Unmasked objects beside it draw as ever.
  group->mask = nullptr;
  draw();
  expect_near(pixel(60, 100), {255, 0, 0});
}

TEST_F(RendererTest, SavesOneObjectByItselfCroppedToItsBounds) {
  auto group = stage.newGroup();
  group->x = 200;
  group->y = 150;
  stage.newRect(group.get(), 0, 0, 30, 20)->setFillColor(0, 1, 0);
  auto faint = stage.newRect(group.get(), 0, 20, 30, 20);
  faint->setFillColor(0, 0, 1);
  faint->alpha = 0.5;
  stage.newRect(nullptr, 200, 150, 100, 100)->setFillColor(1, 0, 0);  // over it on screen, not in it
  renderer->draw(stage);
  for (const char* name : {"g.jpg", "g.png"}) {
    SCOPED_TRACE(name);
    const auto file = out.path() / name;
    ASSERT_TRUE(renderer->saveObject(*group, file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(s->w, 30);
    EXPECT_EQ(s->h, 40);
    const auto at = [&](int x, int y) {
      Uint8 r, g, b, a;
      SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x], s->format, &r, &g, &b, &a);
      return std::array<int, 4>{r, g, b, a};
    };
    const auto green = at(15, 5), faint_blue = at(15, 30);
    EXPECT_LT(green[0], 20);
    EXPECT_GT(green[1], 235);
    if (std::string(name) == "g.png") {
      EXPECT_NEAR(faint_blue[2], 255, 4);  // its own colour, half transparent
      EXPECT_NEAR(faint_blue[3], 128, 4);
    } else {
      EXPECT_NEAR(faint_blue[2], 128, 12);  // over black
    }
    SDL_FreeSurface(s);
  }
  EXPECT_TRUE(renderer->saveFrame(out.path() / "frame.jpg"));
  EXPECT_EQ(engine::Files::read(out.path() / "frame.jpg")->substr(0, 3), "\xFF\xD8\xFF");
}

// A cached group over a coloured ground, with a half-transparent corner, a turned image, a sprite, a
// text, a masked box and an effected one inside; every frame is compared with the same tree drawn
// uncached.
class CachedGroupTest : public RendererTest {
 protected:
  CachedGroupTest() {
    auto ground = stage.newRect(nullptr, 240, 160, 480, 320);
    ground->setFillColor(0.2f, 0.4f, 0.3f);
    group = stage.newGroup();
    group->cached = true;
    group->x = 20;
    backdrop = stage.newRect(group.get(), 200, 150, 300, 200);
    backdrop->setFillColor(0.9f, 0.8f, 0.5f);
    faint = stage.newRect(group.get(), 80, 80, 60, 60);
    faint->setFillColor(0.1f, 0.2f, 0.9f);
    faint->alpha = 0.4;
    const auto halves = make_png("halves.png", 40, 20, {255, 0, 0}, {0, 0, 255});
    make_png("other.png", 40, 20, {0, 255, 0}, {255, 255, 0});
    turned = stage.newImage(group.get(), halves);
    turned->x = 200, turned->y = 120, turned->rotation = 30;
    std::vector<engine::SheetFrame> frames = {{0, 0, 20, 20}, {20, 0, 20, 20}};
    sprite = stage.newSprite(group.get(), stage.newImageSheet(halves, frames),
                             {{.name = "all", .frames = {1, 2}}});
    sprite->x = 300, sprite->y = 200;
    inner = stage.newGroup(group.get());
    label = stage.newText(inner.get(), {.text = "still", .x = 150, .y = 220, .fontSize = 20});
    label->setFillColor(0.1f, 0.1f, 0.1f);
    make_png("mask.png", 40, 40, {255, 255, 255}, {0, 0, 0});
    masked = stage.newRect(group.get(), 320, 100, 40, 40);
    masked->setFillColor(1, 0, 1);
    effected = stage.newImage(group.get(), halves);
    effected->x = 120, effected->y = 200;
  }

  // Draws two frames cached, then one uncached: the last two agree. The cached groups' pictures made
  // meanwhile (a group is drawn plain in the frame it changes, its picture made in the next).
  std::uint64_t pictures_made() {
    const auto before = renderer->stats().cacheRedraws;
    renderer->draw(stage);
    const Frame cached = frame();
    const auto made = renderer->stats().cacheRedraws - before;
    renderer->setGroupCaching(false);
    const Frame plain = frame();
    renderer->setGroupCaching(true);
    // Exact where the picture is opaque; where half-transparent pixels of it lie over the ground, their
    // colour went through the picture's 8-bit alpha once more.
    EXPECT_LE(cached.worst_difference(plain), 2) << "the cached frame differs from the plain one";
    return made;
  }

  std::shared_ptr<engine::Group> group, inner;
  std::shared_ptr<engine::Rect> backdrop, faint, masked;
  std::shared_ptr<engine::Image> turned, effected;
  std::shared_ptr<engine::Sprite> sprite;
  std::shared_ptr<engine::Text> label;
};

TEST_F(CachedGroupTest, RedrawsItsPictureAfterEachChangeInsideAndOnlyThen) {
  EXPECT_EQ(pictures_made(), 1u);
  EXPECT_EQ(pictures_made(), 0u);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool redraws;
  };
  std::shared_ptr<engine::Rect> added;
  const std::vector<Case> cases = {
      {"a child added", [&] { added = stage.newRect(group.get(), 400, 60, 20, 20); }, true},
      {"a child removed", [&] { added->removeSelf(); }, true},
      {"a child reordered", [&] { faint->toBack(); }, true},
      {"a child moved", [&] { turned->x += 7; }, true},
      {"a child turned", [&] { turned->rotation = 75; }, true},
      {"a child scaled", [&] { sprite->xScale = 1.5; }, true},
      {"a child's alpha", [&] { faint->alpha = 0.8; }, true},
      {"a child hidden", [&] { faint->isVisible = false; }, true},
      {"a child's image", [&] { turned->resolved = (resources.path() / "other.png").string(); }, true},
      {"a sprite's frame", [&] { sprite->setFrame(2); }, true},
      {"a text", [&] { label->setText("changed"); }, true},
      {"a colour", [&] { backdrop->setFillColor(0.7f, 0.9f, 0.6f); }, true},
      {"a mask", [&] { masked->mask = stage.newMask("mask.png"), masked->maskX = 0; }, true},
      {"a filter",
       [&] {
         effected->effect = engine::FillEffect{"blur", {{"size", 8}}};
       },
       true},
      {"something in a group inside", [&] { inner->y = 30; }, true},
      {"the group moved by whole pixels", [&] { group->x = 10, group->y = -6; }, false},
      {"the group's alpha", [&] { group->alpha = 0.6; }, false},
      {"the group opaque again", [&] { group->alpha = 1; }, false},
      {"the group's place in the tree", [&] { stage.newRect(nullptr, 240, 40, 20, 20); }, false},
      {"nothing", [] {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(pictures_made(), c.redraws ? 1u : 0u);
  }
}

TEST_F(CachedGroupTest, ItsPictureGoesWithTheGroupAndIsMadeAgainForAnotherSizeOrScale) {
  renderer->draw(stage);
  EXPECT_EQ(renderer->stats().cachedPictures, 0u);  // not yet: the group has not stayed the same
  renderer->draw(stage);
  EXPECT_EQ(renderer->stats().cachedPictures, 1u);
  const auto drawn = renderer->stats().cacheRedraws;
  screen.setPixelSize(960, 640);  // scale 2
  EXPECT_EQ(pictures_made(), 1u);
  screen.setPixelSize(1200, 640);  // the same scale, wider bars
  EXPECT_EQ(pictures_made(), 1u);
  EXPECT_EQ(renderer->stats().cacheRedraws, drawn + 2);
  group->removeSelf();
  renderer->draw(stage);
  EXPECT_EQ(renderer->stats().cachedPictures, 0u);
}

TEST_F(CachedGroupTest, ShowsOnlyWhatFitsTheFrameAndDrawsPlainWhatBlendsOtherwise) {
  // Twice as wide as the frame: the picture is no larger than the frame.
  backdrop->setWidth(2000);
  EXPECT_EQ(pictures_made(), 1u);
  EXPECT_LE(renderer->stats().cachedPixels, 480u * 320u);
  // An added glow can't be laid over the frame from a picture: the group draws plain while it is there.
  faint->blendMode = BlendMode::Add;
  EXPECT_EQ(pictures_made(), 0u);
  EXPECT_EQ(renderer->stats().cachedPictures, 0u);
}

// A frame drawn again only where it changed is compared with the same tree drawn whole by a renderer of
// its own: a scaled image, a turned one, a text, a cached group (with a scaled image), a clipping
// container and a masked box over a ground.
class ChangedRegionsTest : public RendererTest {
 protected:
  ChangedRegionsTest() {
    auto ground = stage.newRect(nullptr, 240, 160, 480, 320);
    ground->setFillColor(0.2f, 0.4f, 0.3f);
    const auto halves = make_png("halves.png", 40, 20, {255, 0, 0}, {0, 0, 255});
    make_png("mask.png", 40, 40, {255, 255, 255}, {0, 0, 0});
    scaled = stage.newImage(nullptr, halves);
    scaled->x = 120, scaled->y = 90, scaled->xScale = 2.7, scaled->yScale = 1.9;
    turned = stage.newImage(nullptr, halves);
    turned->x = 300, turned->y = 100, turned->rotation = 30;
    label = stage.newText(nullptr, {.text = "still", .x = 100, .y = 250, .fontSize = 20});
    group = stage.newGroup();
    group->cached = true;
    backdrop = stage.newRect(group.get(), 360, 240, 160, 100);
    backdrop->setFillColor(0.9f, 0.8f, 0.5f);
    pictured = stage.newImage(group.get(), halves);
    pictured->x = 380, pictured->y = 250, pictured->xScale = 2.3, pictured->yScale = 1.7;
    box = stage.newContainer(nullptr, 100, 60);
    box->x = 220, box->y = 250;
    inside = stage.newRect(box.get(), 30, 0, 80, 40);
    inside->setFillColor(0.1f, 0.2f, 0.9f);
    masked = stage.newRect(nullptr, 420, 60, 40, 40);
    masked->setFillColor(1, 0, 1);
    masked->mask = stage.newMask("mask.png");
    reference = engine::Renderer::offscreen(screen, files, log);
  }

  // Draws what changed, and the whole tree by the reference renderer: whether anything was drawn, and
  // whether both frames have the same pixels (the cached group's picture may differ by 2 where it blends).
  bool changes_drawn() {
    const bool drew = renderer->drawIfChanged(stage);
    EXPECT_TRUE(renderer->savePng(shot));
    reference->draw(stage);
    reference->draw(stage);  // with the group's picture
    EXPECT_TRUE(reference->savePng(whole));
    EXPECT_LE(read_frame(shot).worst_difference(read_frame(whole)), 2)
        << "the frame drawn in parts differs from the whole one";
    return drew;
  }
  std::size_t redrawn() const { return renderer->stats().redrawnPixels; }

  std::unique_ptr<engine::Renderer> reference;
  std::filesystem::path whole = out.path() / "whole.png";
  std::shared_ptr<engine::Image> scaled, turned, pictured;
  std::shared_ptr<engine::Text> label;
  std::shared_ptr<engine::Group> group;
  std::shared_ptr<engine::Container> box;
  std::shared_ptr<engine::Rect> backdrop, inside, masked;
};

TEST_F(ChangedRegionsTest, DrawsAgainWhereSomethingChangedAndOnlyThen) {
  constexpr std::size_t kWhole = 480 * 320;
  EXPECT_TRUE(changes_drawn());
  EXPECT_EQ(redrawn(), kWhole);  // the first frame is drawn whole
  EXPECT_FALSE(changes_drawn());
  struct Case {
    const char* what;
    std::function<void()> change;
    bool draws;
  };
  std::shared_ptr<engine::Rect> added;
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"an object added", [&] { added = stage.newRect(nullptr, 200, 180, 30, 30); }, true},
      {"an object moved across the scaled image", [&] { added->x = 130, added->y = 95; }, true},
      {"objects reordered", [&] { scaled->toFront(); }, true},
      {"an object moved over the cached group's scaled image", [&] { added->x = 370, added->y = 245; }, true},
      {"an object removed", [&] { added->removeSelf(); }, true},
      {"an image scaled", [&] { scaled->xScale = 3.1; }, true},
      {"an image turned", [&] { turned->rotation = 75; }, true},
      {"a text", [&] { label->setText("changed"); }, true},
      {"a colour", [&] { inside->setFillColor(0.9f, 0.1f, 0.1f); }, true},
      {"something in a cached group", [&] { backdrop->y += 11; }, true},
      {"a cached group moved", [&] { group->x = -7; }, true},
      {"a container's clip moved over its child", [&] { box->x += 13; }, true},
      {"a mask moved", [&] { masked->maskX = 9; }, true},
      {"faded to a trace", [&] { turned->alpha = 0.01; }, true},
      {"another trace", [&] { turned->alpha = 0.015; }, false},
      {"shown again", [&] { turned->alpha = 1; }, true},
      {"hidden", [&] { label->isVisible = false; }, true},
      {"a hidden object moved", [&] { label->x += 40; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(changes_drawn(), c.draws);
    if (c.draws) {
      EXPECT_LT(redrawn(), kWhole / 3);
    }
  }
  // Another size: drawn whole at once.
  screen.setPixelSize(960, 640);
  EXPECT_TRUE(changes_drawn());
  EXPECT_EQ(redrawn(), 960u * 640u);
  EXPECT_FALSE(changes_drawn());
}

TEST_F(ChangedRegionsTest, RectanglesFarApartStayApartAndNearOnesJoin) {
  const SDL_Rect frame{0, 0, 480, 320};
  const auto far = engine::joined_regions({{0, 0, 20, 20}, {400, 300, 20, 20}}, frame);
  EXPECT_EQ(far.size(), 2u);
  const auto near = engine::joined_regions({{0, 0, 20, 20}, {22, 0, 20, 20}, {10, 5, 5, 5}}, frame);
  ASSERT_EQ(near.size(), 1u);
  const SDL_Rect both{0, 0, 42, 20};
  EXPECT_TRUE(SDL_RectEquals(&near[0], &both));
  // Scattered all over (a spray of drops): a few rectangles at most, or the whole frame.
  std::vector<SDL_Rect> drops;
  for (int i = 0; i < 200; ++i) drops.push_back({(i * 37) % 470, (i * 53) % 310, 6, 6});
  const auto sprayed = engine::joined_regions(drops, frame);
  EXPECT_LE(sprayed.size(), 8u);
  // Most of the frame: all of it.
  const auto most = engine::joined_regions({{0, 0, 400, 300}}, frame);
  ASSERT_EQ(most.size(), 1u);
  EXPECT_TRUE(SDL_RectEquals(&most[0], &frame));
}

}  // namespace
