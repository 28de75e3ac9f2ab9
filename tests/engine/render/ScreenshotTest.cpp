#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/EngineFixture.h"

namespace {

// The frame of a small known scene, compared with a stored reference. Set PLANTIVO_UPDATE_REFERENCES=1 to
// write the reference again after a deliberate change (and look at it before committing it).
const std::filesystem::path kReference =
    testing_support::fixtures_dir() / "render" / "screenshot-reference.png";

// A 32 x 32 image of four coloured quarters, so that turns and flips show.
void make_quarters(const std::filesystem::path& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_ARGB8888);
  const Uint32 colours[4] = {
      SDL_MapRGBA(s->format, 230, 60, 50, 255), SDL_MapRGBA(s->format, 250, 200, 40, 255),
      SDL_MapRGBA(s->format, 60, 120, 230, 255), SDL_MapRGBA(s->format, 250, 250, 250, 255)};
  for (int i = 0; i < 4; ++i) {
    SDL_Rect r{(i % 2) * 16, (i / 2) * 16, 16, 16};
    SDL_FillRect(s, &r, colours[i]);
  }
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
}

SDL_Surface* load_argb(const std::filesystem::path& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return argb;
}

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    make_quarters(resources.path() / "quarters.png");
    harness.reset({.resources = resources.path()});
    // Taller than the content area's shape: black bars above and below it.
    harness.engine().screen().setPixelSize(352, 260);
    build_scene(harness.stage());
  }

  static void build_scene(engine::Stage& stage) {
    auto ground = stage.newRect(nullptr, 240, 160, 480, 320);
    ground->setFillColor(0.85f, 0.93f, 0.8f);

    auto turned = stage.newImage(nullptr, "quarters.png");
    turned->x = 60, turned->y = 70, turned->rotation = 30, turned->xScale = turned->yScale = 2;
    auto stretched = stage.newImage(nullptr, "quarters.png");
    stretched->x = 170, stretched->y = 70, stretched->xScale = 2.5, stretched->yScale = 1.2;
    auto under = stage.newRect(nullptr, 290, 70, 50, 80);
    under->setFillColor(0.2f, 0.3f, 0.8f);
    auto faded = stage.newImage(nullptr, "quarters.png");
    faded->x = 290, faded->y = 70, faded->alpha = 0.5, faded->xScale = faded->yScale = 2;
    auto flipped = stage.newImage(nullptr, "quarters.png");
    flipped->x = 400, flipped->y = 70, flipped->xScale = -2, flipped->yScale = 2;

    // A non-uniform scale under a turn: the child is skewed.
    auto skew = stage.newGroup();
    skew->x = 60, skew->y = 190, skew->rotation = 45, skew->xScale = 2;
    auto skewed = stage.newImage(skew.get(), "quarters.png");
    skewed->rotation = 20;

    auto button = stage.newRoundedRect(nullptr, 170, 190, 90, 44, 12);
    button->setFillColor(0.98f, 0.6f, 0.2f);
    button->strokeWidth = 3;
    button->setStrokeColor(1, 1, 1);
    auto sun = stage.newCircle(nullptr, 270, 190, 26);
    sun->setFillColor(1, 0.85f, 0.2f);
    auto glow = stage.newCircle(nullptr, 290, 200, 20);
    glow->setFillColor(0.4f, 0.2f, 0.6f);
    glow->blendMode = engine::BlendMode::Add;
    auto stem = stage.newLine(nullptr, {{0, 0}, {20, -30}, {40, 0}, {60, -30}});
    stem->x = 330, stem->y = 210, stem->strokeWidth = 4;
    stem->setStrokeColor(0.2f, 0.55f, 0.25f);
    auto missing = stage.newImageRect(nullptr, "missing.png", 60, 44);
    missing->x = 440, missing->y = 190;

    auto title = stage.newText(nullptr, {.text = "Plantivo 123", .x = 240, .y = 270, .fontSize = 28});
    title->setFillColor(0.15f, 0.35f, 0.2f);
    auto clip = stage.newContainer(nullptr, 120, 30);
    clip->x = 420, clip->y = 290;
    auto long_text = stage.newText(clip.get(), {.text = "clipped by a container", .fontSize = 18});
    long_text->setFillColor(0.5f, 0.1f, 0.3f);
  }

  testing_support::TempDir resources;
  testing_support::EngineHarness harness;
};

TEST_F(ScreenshotTest, MatchesTheReference) {
  const auto shot = testing_support::binary_dir() / "screenshot-actual.png";
  ASSERT_TRUE(harness.screenshot(shot));
  if (const char* update = std::getenv("PLANTIVO_UPDATE_REFERENCES"); update && std::string(update) == "1") {
    std::filesystem::create_directories(kReference.parent_path());
    std::filesystem::copy_file(shot, kReference, std::filesystem::copy_options::overwrite_existing);
  }
  SDL_Surface* actual = load_argb(shot);
  SDL_Surface* expected = load_argb(kReference);
  ASSERT_NE(actual, nullptr);
  ASSERT_NE(expected, nullptr) << "no reference at " << kReference;
  ASSERT_EQ(actual->w, expected->w);
  ASSERT_EQ(actual->h, expected->h);

  // Small differences (font hinting, rounding) are allowed; a moved or missing object is not.
  long total = 0;
  int off = 0;
  for (int y = 0; y < actual->h; ++y) {
    for (int x = 0; x < actual->w; ++x) {
      Uint8 a[3], e[3];
      SDL_GetRGB(static_cast<Uint32*>(actual->pixels)[y * actual->pitch / 4 + x], actual->format, &a[0],
                 &a[1], &a[2]);
      SDL_GetRGB(static_cast<Uint32*>(expected->pixels)[y * expected->pitch / 4 + x], expected->format, &e[0],
                 &e[1], &e[2]);
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(a[c] - e[c]);
        total += d;
        worst = std::max(worst, d);
      }
      if (worst > 32) ++off;
    }
  }
  const int pixels = actual->w * actual->h;
  EXPECT_LT(off, pixels / 200) << "see " << shot;
  EXPECT_LT(double(total) / (3.0 * pixels), 1.5) << "see " << shot;

  // The letterbox bars are black.
  Uint8 r, g, b;
  SDL_GetRGB(static_cast<Uint32*>(actual->pixels)[2 * actual->pitch / 4 + 10], actual->format, &r, &g, &b);
  EXPECT_EQ(r + g + b, 0);
  SDL_FreeSurface(actual);
  SDL_FreeSurface(expected);
}

}  // namespace
