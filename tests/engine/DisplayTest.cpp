/*
 * Checks a stage's display objects: how anchors, scales, rotations and nested groups become
 * content coordinates, how groups order and release their children, how texts and images get their
 * sizes, and how sprites step through sequences. Every test builds its objects on a fresh harness.
 * The sprite tests use SpriteRun, which adds a four-frame sheet and an event trace, and they pass
 * the elapsed time in themselves, so the expected traces are exact.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "StageHarness.h"
#include "engine/Display.h"

using namespace engine;

namespace {

// Allows for the rounding that sines and cosines bring into rotated corners.
void expect_bounds(const Bounds& b, Bounds want) {
  EXPECT_NEAR(b.xMin, want.xMin, 1e-9);
  EXPECT_NEAR(b.yMin, want.yMin, 1e-9);
  EXPECT_NEAR(b.xMax, want.xMax, 1e-9);
  EXPECT_NEAR(b.yMax, want.yMax, 1e-9);
}

TEST(Display, ContentBoundsFollowAnchorScaleAndClockwiseRotation) {
  struct Case {
    const char* what;
    double anchorX, anchorY, scale, rotation;
    Bounds want;
  };
  // The rectangle is 100 by 50 with its anchor at (200, 100). With y pointing down, a clockwise
  // quarter turn takes a local (x, y) to (-y, x). From a top-left anchor, x therefore runs from
  // 200 - 50 = 150 to 200 and y from 100 to 200.
  const Case cases[] = {
      {"centred", 0.5, 0.5, 1, 0, {150, 75, 250, 125}},
      {"top-left anchor", 0, 0, 1, 0, {200, 100, 300, 150}},
      {"bottom-right anchor, doubled", 1, 1, 2, 0, {0, 0, 200, 100}},
      {"centred, quarter turn", 0.5, 0.5, 1, 90, {175, 50, 225, 150}},
      {"top-left anchor, quarter turn clockwise", 0, 0, 1, 90, {150, 100, 200, 200}},
      {"top-left anchor, half turn", 0, 0, 1, 180, {100, 50, 200, 100}},
  };
  StageHarness h;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = h.stage.newRect(nullptr, 200, 100, 100, 50);
    r->anchorX = c.anchorX;
    r->anchorY = c.anchorY;
    r->xScale = r->yScale = c.scale;
    r->rotation = c.rotation;
    expect_bounds(r->contentBounds(), c.want);
  }
}

TEST(Display, LocalAndContentCoordinatesRoundTripThroughNestedTransforms) {
  StageHarness h;
  auto outer = h.stage.newGroup();
  outer->x = 100;
  outer->y = 100;
  outer->rotation = 90;
  auto inner = h.stage.newGroup(outer.get());
  inner->x = 10;
  // Unequal scales around a rotated child shear it, so the way back needs the inverse of the whole
  // matrix; undoing angle and scale separately would miss.
  inner->xScale = 2;
  inner->yScale = 0.5;
  inner->rotation = -30;
  auto r = h.stage.newRect(inner.get(), 5, 7, 20, 10);
  r->anchorX = 0.2;
  r->rotation = 45;

  // The rectangle's own origin is its anchor point, which lies at its (x, y) in the parent.
  const Point at = inner->localToContent(5, 7);
  const Point origin = r->localToContent(0, 0);
  EXPECT_NEAR(origin.x, at.x, 1e-9);
  EXPECT_NEAR(origin.y, at.y, 1e-9);
  // A quarter turn clockwise maps the group's x axis onto the content's y axis.
  const Point p = outer->localToContent(10, 0);
  // The point (10, 0) turns to (0, 10), and the group's position adds (100, 100).
  EXPECT_NEAR(p.x, 100, 1e-9);
  EXPECT_NEAR(p.y, 110, 1e-9);
  for (Point q : {Point{0, 0}, Point{-33, 12.5}, Point{400, -7}}) {
    const Point c = r->localToContent(q.x, q.y);
    const Point back = r->contentToLocal(c.x, c.y);
    EXPECT_NEAR(back.x, q.x, 1e-9);
    EXPECT_NEAR(back.y, q.y, 1e-9);
  }
}

TEST(Display, GroupsIgnoreAnchorsUnlessTheyAnchorTheirChildren) {
  StageHarness h;
  auto g = h.stage.newGroup();
  for (Point p : {Point{0, 0}, Point{80, 30}}) {
    auto r = h.stage.newRect(g.get(), p.x, p.y, 20, 20);
    // Top-left anchors make the two squares span 0 to 100 across and 0 to 50 down, which is the
    // group's size.
    r->anchorX = r->anchorY = 0;
  }
  g->x = 240;
  g->y = 160;
  EXPECT_DOUBLE_EQ(g->width(), 100);
  EXPECT_DOUBLE_EQ(g->height(), 50);
  // The group's position is where its children's origin lies; its anchor has no say yet.
  expect_bounds(g->contentBounds(), {240, 160, 340, 210});
  g->anchorChildren = true;
  // Now the centre of the 100 by 50 box sits at (240, 160): 240 - 50 = 190 and 160 - 25 = 135.
  // With anchorX at 1 the right edge moves to 240 instead.
  expect_bounds(g->contentBounds(), {190, 135, 290, 185});
  g->anchorX = 1;
  g->anchorY = 0.5;
  expect_bounds(g->contentBounds(), {140, 135, 240, 185});
  // An empty group sits at its origin.
  auto empty = h.stage.newGroup();
  empty->x = 7;
  expect_bounds(empty->contentBounds(), {7, 0, 7, 0});
}

TEST(Display, ContainerBoundsAreItsBoxAndItsChildrenSitAboutItsAnchor) {
  StageHarness h;
  auto box = h.stage.newContainer(nullptr, 100, 100);
  box->x = 240;
  box->y = 160;
  // Larger than its container on purpose: the child keeps its full bounds, 240 - 150 = 90 to 390,
  // and the container's don't grow with it.
  auto big = h.stage.newRect(box.get(), 0, 0, 300, 300);
  expect_bounds(box->contentBounds(), {190, 110, 290, 210});
  expect_bounds(big->contentBounds(), {90, 10, 390, 310});
}

TEST(Display, ZOrderInsertMoveFrontAndBack) {
  StageHarness h;
  auto g = h.stage.newGroup();
  auto name = [&](const char* n) {
    auto r = h.stage.newRect(g.get(), 0, 0, 1, 1);
    r->name = n;
    return r;
  };
  auto a = name("a"), b = name("b"), c = name("c");
  // Spells the children from back to front; a new child is added in front.
  auto order = [&] {
    std::string s;
    for (const auto& child : g->children()) s += child->name;
    return s;
  };
  EXPECT_EQ(order(), "abc");
  a->toFront();
  EXPECT_EQ(order(), "bca");
  a->toBack();
  EXPECT_EQ(order(), "abc");
  // Places count from 0, so c lands between a and b.
  g->insert(1, c);
  EXPECT_EQ(order(), "acb");
  // A place past the end means the front.
  g->insert(99, a);
  EXPECT_EQ(order(), "cba");
  // Moving into another group takes the object out of the first.
  auto other = h.stage.newGroup();
  other->insert(b);
  EXPECT_EQ(order(), "ca");
  EXPECT_EQ(b->parent(), other.get());
  EXPECT_EQ(g->numChildren(), 2u);
  // A group can't be put inside its own subtree.
  auto inner = h.stage.newGroup(g.get());
  inner->insert(g);
  EXPECT_EQ(g->parent(), &h.stage.root());
  // The search goes down the tree: a is a child of g, not of the root.
  EXPECT_EQ(h.stage.root().find("a"), a);
}

TEST(Display, RemoveSelfIsIdempotentAndMarksTheWholeSubtree) {
  StageHarness h;
  auto g = h.stage.newGroup();
  auto child = h.stage.newRect(g.get(), 0, 0, 10, 10);
  const std::size_t before = h.stage.root().numChildren();
  g->removeSelf();
  // The second call must change nothing, or the root would lose more than one child.
  g->removeSelf();
  EXPECT_EQ(h.stage.root().numChildren(), before - 1);
  EXPECT_TRUE(g->removed());
  EXPECT_TRUE(child->removed());
  // The removed group keeps its children, and the child still points to it while the test holds g.
  EXPECT_EQ(child->parent(), g.get());
  // A group that dies leaves no dangling parent behind in children held elsewhere.
  auto held = h.stage.newRect(h.stage.newGroup().get(), 0, 0, 1, 1);
  // The group was created in a temporary, so the stage is its last owner. Taking it off the root
  // destroys it, while held lives on and must forget its parent.
  h.stage.root().children().back()->removeSelf();
  EXPECT_EQ(held->parent(), nullptr);
  EXPECT_TRUE(held->removed());
  // Removing an object that no longer has a parent does nothing.
  held->removeSelf();
}

// Data reads as null until written, from a const view too, and belongs to one object; a copied fill effect
// owns its parameters, and each copy's texture key follows its own.
TEST(Display, DataIsNullUntilWrittenAndCopiedEffectsOwnTheirParameters) {
  StageHarness h;
  auto written = h.stage.newRect(nullptr, 0, 0, 10, 10);
  auto untouched = h.stage.newRect(nullptr, 0, 0, 10, 10);
  // as_const picks the const overload, which has to report null without creating any data.
  EXPECT_TRUE(std::as_const(*written).data().is_null());
  written->data()["kind"] = "seed";
  EXPECT_EQ(std::as_const(*written).data().value("kind", ""), "seed");
  EXPECT_TRUE(std::as_const(*untouched).data().is_null());

  const FillEffect blur{"blur", {{"size", 4}}};
  const std::string key = blur.cacheKey();
  FillEffect copy = blur;
  // Writing through the copy must leave the original's size at 4 and give the two different keys;
  // assigning the original back restores the key.
  copy.params()["size"] = 8;
  EXPECT_EQ(blur.params()["size"], 4);
  EXPECT_EQ(blur.cacheKey(), key);
  EXPECT_NE(copy.cacheKey(), key);
  copy = blur;
  EXPECT_EQ(copy.cacheKey(), key);
  EXPECT_EQ(FillEffect{"blur"}.params(), nlohmann::json::object());
}

TEST(Display, TextsAreMeasuredByFixedAdvanceWithoutFonts) {
  StageHarness h;
  // Eleven characters at 6 units each, 0.6 of the font size, make 66; a line is 1.2 times the font
  // size, here 12.
  auto t = h.stage.newText(nullptr, {.text = "hello world", .fontSize = 10});
  EXPECT_DOUBLE_EQ(t->width(), 66);
  EXPECT_DOUBLE_EQ(t->height(), 12);
  t->setWrapWidth(40);
  // A wrapped text reports its wrap width, not its longest line: "hello" and "world" take 30 each,
  // yet the width is 40. Two lines make the height 24.
  EXPECT_DOUBLE_EQ(t->width(), 40);
  EXPECT_DOUBLE_EQ(t->height(), 24);
  t->setText("a\nb\nc");
  EXPECT_DOUBLE_EQ(t->height(), 36);
  struct Fixed : TextMetrics {
    Point measure(const Text&) const override { return {7, 3}; }
  };
  h.stage.setTextMetrics(std::make_shared<Fixed>());
  auto measured = h.stage.newText(nullptr, {.text = "x"});
  EXPECT_DOUBLE_EQ(measured->width(), 7);
  const auto rev = measured->revision();
  measured->setText("y");
  EXPECT_GT(measured->revision(), rev);
}

TEST(Stage, ImagesResolveHdTwinsAndMissingFilesLogOnce) {
  StageHarness h;
  h.write_png("images/a.png", 30, 20);
  h.write_png("images/a-hd.png", 60, 40);
  h.write_png("images/b.png", 8, 9);
  auto a = h.stage.newImage(nullptr, "images/a.png");
  EXPECT_DOUBLE_EQ(a->width(), 30);
  EXPECT_DOUBLE_EQ(a->height(), 20);
  EXPECT_EQ(a->resolved, (h.res.path() / "images/a.png").string());

  h.screen.setPixelSize(960, 640);  // content scale 2: "-hd"
  auto hd = h.stage.newImage(nullptr, "images/a.png");
  // The size still comes from the plain file, so the layout is the same at either scale; only the
  // file drawn changes. An image without a twin, like b, falls back to its plain file.
  EXPECT_DOUBLE_EQ(hd->width(), 30);
  EXPECT_EQ(hd->resolved, (h.res.path() / "images/a-hd.png").string());
  EXPECT_EQ(h.stage.newImage(nullptr, "images/b.png")->resolved, (h.res.path() / "images/b.png").string());

  auto missing = h.stage.newImage(nullptr, "images/none.png");
  // An image with a given size keeps it when the file is missing; one without gets the placeholder
  // size.
  auto again = h.stage.newImageRect(nullptr, "images/none.png", 10, 12);
  EXPECT_TRUE(missing->missing());
  EXPECT_DOUBLE_EQ(missing->width(), Stage::kMissingSize);
  EXPECT_DOUBLE_EQ(again->height(), 12);
  EXPECT_EQ(std::count(h.lines.begin(), h.lines.end(), "missing image: images/none.png"), 1);
}

TEST(Stage, ImageSizeRefusesFilesThatAreNotPng) {
  StageHarness h;
  // The 31 bytes reach past the first 24, which hold a PNG's signature and size, so the file can't
  // be refused just for being short.
  std::ofstream(h.res.path() / "fake.png") << "GIF89a and then some more bytes";
  EXPECT_FALSE(h.stage.imageSize("fake.png"));
  EXPECT_DOUBLE_EQ(h.stage.newImage(nullptr, "fake.png")->width(), Stage::kMissingSize);
}

// --- sprites -------------------------------------------------------------------------------------

struct SpriteRun {
  StageHarness h;
  std::shared_ptr<Sprite> sprite;
  std::string trace;  // "event@frame " per sprite event

  // The sheet frames are 10, 11, 12 and 13 wide, so a sprite's width tells which one it shows. The
  // fourth is marked as trimmed from a 40 by 50 source, and the sequence "other" shows it alone.
  // The listener captures this, so a SpriteRun must stay where it was built.
  explicit SpriteRun(SpriteSequence seq) {
    std::vector<SheetFrame> frames;
    for (int i = 0; i < 4; ++i) frames.push_back({i * 10, 0, 10 + i, 20});
    frames[3].trimmed = true;
    frames[3].sourceWidth = 40;
    frames[3].sourceHeight = 50;
    auto sheet = h.stage.newImageSheet("sheet.png", frames, 64, 32);
    sprite = h.stage.newSprite(nullptr, sheet, {seq, {.name = "other", .frames = {4}}});
    sprite->addSpriteListener(
        [this](const SpriteEvent& e) { trace += e.phase + "@" + std::to_string(sprite->frame()) + " "; });
  }
  // Advances n display frames of dt milliseconds each. The default of 100 is one step of a
  // sequence that shows three frames in 300 ms.
  void frames(int n, double dt = 100) {
    for (int i = 0; i < n; ++i) h.stage.advanceSprites(dt, 1000.0 / 60);
  }
};

TEST(Sprite, SequencesStepLoopBounceAndEnd) {
  using Dir = SpriteSequence::Direction;
  struct Case {
    const char* what;
    SpriteSequence seq;
    int frames;
    std::string trace;
  };
  // The number after the time is the count of plays, with 0 for no end. The trace gives the place
  // in the sequence, not the sheet frame, so {2} reports 1. A bounce plays 1 2 3 2 and finishes
  // back on 1. The finite rows run for one or two calls longer than they need, so an event after
  // "ended" would show.
  const Case cases[] = {
      {"forward once", {"a", {1, 2, 3}, 300, 1}, 5, "began@1 next@2 next@3 ended@3 "},
      {"forward twice", {"a", {1, 2, 3}, 300, 2}, 7, "began@1 next@2 next@3 loop@1 next@2 next@3 ended@3 "},
      {"bounce once", {"a", {1, 2, 3}, 300, 1, Dir::Bounce}, 6, "began@1 next@2 bounce@3 next@2 ended@1 "},
      {"bounce for ever",
       {"a", {1, 2, 3}, 300, 0, Dir::Bounce},
       6,
       "began@1 next@2 bounce@3 next@2 loop@1 next@2 bounce@3 "},
      {"single frame, three times", {"a", {2}, 100, 3}, 4, "began@1 loop@1 loop@1 ended@1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpriteRun run(c.seq);
    run.sprite->play();
    run.frames(c.frames);
    EXPECT_EQ(run.trace, c.trace);
  }
}

TEST(Sprite, TimeZeroShowsOneSheetFramePerDisplayFrameAndTimeCarriesOver) {
  SpriteRun run({"a", {1, 2, 3, 4}, 0, 0});
  run.sprite->play();
  // With a time of 0 the sequence follows the display: two display frames lead from frame 1 to 3.
  run.frames(2, 1000.0 / 60);
  EXPECT_EQ(run.sprite->frame(), 3);

  SpriteRun slow({"a", {1, 2, 3, 4}, 400, 0});
  slow.sprite->play();
  slow.frames(1, 250);  // 2.5 frames
  EXPECT_EQ(slow.sprite->frame(), 3);
  // Each frame lasts 100 ms. The 50 ms left over from the 250 and these 50 make one more step.
  slow.frames(1, 50);
  EXPECT_EQ(slow.sprite->frame(), 4);
  slow.sprite->timeScale = 2;
  // At double speed 50 ms count as 100, and the endless sequence wraps from 4 to 1.
  slow.frames(1, 50);
  EXPECT_EQ(slow.sprite->frame(), 1);
}

TEST(Sprite, PauseSequenceAndFrameControlAndTrimmedSizes) {
  SpriteRun run({"a", {1, 2, 3}, 300, 1});
  EXPECT_FALSE(run.sprite->isPlaying());
  EXPECT_DOUBLE_EQ(run.sprite->width(), 10);
  run.frames(3);
  EXPECT_EQ(run.sprite->frame(), 1);  // not playing
  run.sprite->play();
  run.frames(1);
  run.sprite->pause();
  run.frames(3);
  EXPECT_EQ(run.sprite->frame(), 2);
  EXPECT_DOUBLE_EQ(run.sprite->width(), 11);
  // A frame past the end is clamped to the last one.
  run.sprite->setFrame(9);
  EXPECT_EQ(run.sprite->frame(), 3);
  run.sprite->setSequence("other");
  EXPECT_EQ(run.sprite->sequence(), "other");
  EXPECT_EQ(run.sprite->frame(), 1);
  // The trimmed frame's sprite is as big as its untrimmed source.
  EXPECT_DOUBLE_EQ(run.sprite->width(), 40);
  EXPECT_DOUBLE_EQ(run.sprite->height(), 50);
  // An unknown name leaves the current sequence in place.
  run.sprite->setSequence("nope");
  EXPECT_EQ(run.sprite->sequence(), "other");
  // An ended sequence plays again from its start; removed sprites stop.
  SpriteRun ended({"a", {1, 2}, 200, 1});
  ended.sprite->play();
  ended.frames(2);
  EXPECT_FALSE(ended.sprite->isPlaying());
  ended.sprite->play();
  EXPECT_EQ(ended.sprite->frame(), 1);
  ended.sprite->removeSelf();
  ended.frames(1);
  EXPECT_EQ(ended.sprite->frame(), 1);
}

}  // namespace

namespace {
TEST(Sprite, AListenerErrorIsReportedAndOtherSpritesPlayOn) {
  SpriteRun run({"a", {1, 2, 3}, 300, 0});
  auto sheet = run.h.stage.newImageSheet("other.png", {{0, 0, 5, 5}, {5, 0, 5, 5}, {10, 0, 5, 5}}, 15, 5);
  // The empty frame list stands for the whole sheet, which is why this sprite can reach frame 3.
  auto other = run.h.stage.newSprite(nullptr, sheet, {{"b", {}, 300, 0}});
  other->play();
  std::vector<std::string> errors;
  run.h.errors.setHandler([&](const ErrorEvent& e) {
    errors.push_back(e.message);
    return true;
  });
  run.h.stage.setErrors(&run.h.errors);
  // Throws on each step to a next frame, though not on "began", so play itself succeeds.
  run.sprite->addSpriteListener([](const SpriteEvent& e) {
    if (e.phase == "next") throw std::runtime_error("bad frame");
  });
  run.sprite->play();
  run.frames(1);
  EXPECT_EQ(errors, (std::vector<std::string>{"bad frame"}));
  run.h.stage.setErrors(nullptr);
  run.frames(1);  // logged instead
  // Both sprites took both steps: the exception stopped neither its own sprite nor the other one.
  EXPECT_EQ(run.sprite->frame(), 3);
  EXPECT_EQ(other->frame(), 3);
}
}  // namespace
