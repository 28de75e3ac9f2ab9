/*
 * Turns ad layout json into blocks, formatted numbers, star frames and on-screen elements, and
 * checks how the finished view answers taps, keys and time. The first tests call the layout
 * helpers directly. The view tests share a fixture: open() wraps an item list in a creative,
 * builds the view and centres it on a 480 x 320 area. The harness then sends input or lets time
 * pass, and the test reads the display objects, the opened addresses and the recorded closes. In
 * these tests a recorded true means the link was opened, and false means the view was left without
 * it.
 */
#include <gtest/gtest.h>

#include "ZelmorHarness.h"
#include "engine/Engine.h"
#include "game/lib_ads/lib_ads_zelmor_view.h"
#include "tests/game/services/GateDriver.h"

namespace {

using lib_ads::CreativeView;
using lib_ads::LayoutBlock;
using nlohmann::json;
using zelmor_test::ZelmorRun;

// Flattens blocks into plain arrays for comparing. The order is left, right, top, bottom, unlike
// the xMin, yMin, xMax, yMax order of the placement tables further down.
std::vector<std::array<double, 4>> edges(const std::vector<LayoutBlock>& blocks) {
  std::vector<std::array<double, 4>> out;
  for (const auto& b : blocks) out.push_back({b.left, b.right, b.top, b.bottom});
  return out;
}

// Coordinates have their origin in the centre, so 480 x 320 spans -240..240 and -160..160. Blocks
// stack downwards, or left to right for "landscape". A block without a usable size takes all that
// is left and ends the list: after h 100 the zero block runs from -60 to 160 and the h 50 block is
// dropped. The text "200" counts as no size too, otherwise the second block of that row would end
// at 240. A layout without blocks yields the whole area, an unknown type yields none.
TEST(ZelmorLayout, Blocks) {
  using E = std::vector<std::array<double, 4>>;
  struct Case {
    json layout;
    double w, h;
    E want;
  } cases[] = {
      {{{"blocks", {{{"h", 100}}, {{"h", 0}}, {{"h", 50}}}}},
       480,
       320,
       E{{-240, 240, -160, -60}, {-240, 240, -60, 160}}},
      {{{"type", "portrait"}, {"blocks", {{{"h", 200}}, {{"h", "200"}}, {{"h", 10}}}}},
       480,
       320,
       E{{-240, 240, -160, 40}, {-240, 240, 40, 160}}},
      {{{"type", "landscape"}, {"blocks", {{{"w", 200}}, json::object(), {{"w", 100}}}}},
       570,
       320,
       E{{-285, -85, -160, 160}, {-85, 285, -160, 160}}},
      {{{"type", "landscape"}}, 570, 320, E{{-285, 285, -160, 160}}},
      {{{"type", "diagonal"}, {"blocks", {{{"w", 200}}}}}, 570, 320, E{}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(edges(lib_ads::layout_blocks(c.layout, c.w, c.h)), c.want) << c.layout;
}

// Numbers and numeric text are grouped alike, only in the integer part, and the minus sign doesn't
// count as a digit. Text that isn't a number, such as "10K", passes through unchanged.
TEST(ZelmorLayout, FormatThousands) {
  struct Case {
    json in;
    std::string out;
  } cases[] = {{1000000, "1 000 000"},      {1250, "1 250"},     {999, "999"},   {-1000, "-1 000"},
               {"12345.678", "12 345.678"}, {1234.5, "1 234.5"}, {"10K", "10K"}, {0, "0"}};
  for (const auto& c : cases) EXPECT_EQ(lib_ads::format_thousands(c.in), c.out) << c.in;
}

TEST(ZelmorLayout, StarFrames) {
  using F = std::array<int, 5>;
  struct Case {
    json rating;
    std::optional<F> frames;
  } cases[] = {
      {4.26, F{11, 11, 11, 11, 4}},  {5.7, F{11, 11, 11, 11, 11}}, {-1, F{1, 1, 1, 1, 1}},
      {"3.75", F{11, 11, 11, 9, 1}}, {0.05, F{2, 1, 1, 1, 1}},     {5, F{11, 11, 11, 11, 11}},
      {"x", std::nullopt},           {json(), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lib_ads::star_frames(c.rating), c.frames) << c.rating;
}

// Covers the drawn side of star_frames and format_thousands: the frames must reach the sprites and
// the grouped number must reach the text object.
TEST(ZelmorLayout, RatingWidgetDrawsItsFramesAndCount) {
  ZelmorRun run(nullptr, 1, true, false);
  // users_show is 0 here and the count is still expected below, so zero switches a part on just
  // like 1 does. Only a value like the false used for the second widget hides it.
  auto widget = lib_ads::new_rating_widget(
      run.game->lib_object,
      {{"rating_value", 4.26}, {"rating_show", 1}, {"users_value", "1250"}, {"users_show", 0}});
  for (int i = 1; i <= 5; ++i) {
    auto* star = dynamic_cast<engine::Sprite*>(widget->items.at("star_" + std::to_string(i)).display());
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->frame(), i < 5 ? 11 : 4);
    // The scale and the 11.12 used below belong together: 16 x 0.695 = 11.12. Changing one means
    // recalculating the star positions.
    EXPECT_NEAR(star->xScale, 0.695, 1e-9);
  }
  // Stars share 7..74 from the left edge at -102.5: v = 11.12, gap = (67 - 55.6) / 4.
  EXPECT_NEAR(widget->items.at("star_1").display()->x, -102.5 + 7 + 5.56, 1e-9);
  // Five stars and four gaps must fill the strip exactly: 5 x 11.12 + 4 x 2.85 = 67. The step from
  // one star to the next is therefore 13.97.
  EXPECT_NEAR(widget->items.at("star_2").display()->x - widget->items.at("star_1").display()->x, 11.12 + 2.85,
              1e-9);
  auto* count = dynamic_cast<engine::Text*>(widget->items.at("users_cnt").display());
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(count->text(), "1 250");
  EXPECT_DOUBLE_EQ(count->x, -102.5 + 81 + 14);

  // Each half drops out for its own reason: the stars because of the false flag, the count because
  // "many" isn't a number although users_show is set.
  auto hidden = lib_ads::new_rating_widget(
      run.game->lib_object,
      {{"rating_value", 4}, {"rating_show", false}, {"users_value", "many"}, {"users_show", 1}});
  EXPECT_TRUE(hidden->items.empty());
}

// A view over a cache folder with one image; W x H is 480 x 320.
class ZelmorViewTest : public ::testing::Test {
 protected:
  // Only two files are placed in the cache. The asset "gone" is listed by open() without a file
  // behind it, while "garbled" has a file that can't be decoded, so the two ways an image can fail
  // stay separate.
  ZelmorViewTest() {
    std::filesystem::create_directories(run.cache());
    std::filesystem::copy_file(testing_support::fixtures_dir() / "standin/files/xp/berry_icon.png",
                               run.cache() / "icon.png");
    std::filesystem::copy_file(testing_support::fixtures_dir() / "render/undecodable.png",
                               run.cache() / "garbled.png");
  }
  // Builds a view from an item list. Keys in layout_extra replace those of the same name in the
  // layout, and a null gate means the game's own one. The result is null when the creative is
  // refused, so callers assert on it before use.
  std::shared_ptr<CreativeView> open(const json& items, json layout_extra = json::object(),
                                     std::string url = "https://store.invalid/app",
                                     services::ParentalGate* gate = nullptr) {
    json layout = {{"items", items}};
    layout.update(layout_extra);
    const json creative = {
        {"url", url},
        {"assets", {{"icon", "h/x/icon.png"}, {"gone", "h/x/gone.png"}, {"garbled", "h/x/garbled.png"}}}};
    lib_ads::CreativeViewContext ctx{run.harness.engine(),
                                     run.game->lib_object,
                                     gate ? *gate : *run.game->parental_gate,
                                     480,
                                     320,
                                     run.cache(),
                                     ""};
    auto view = CreativeView::new_creative_view(ctx, creative, {{"version", 1}, {"layout", layout}});
    if (view) {
      // Item coordinates count from the middle of the view. Moving the group to (240, 160) makes
      // them match the screen, so an element at (0, 0) is hit by a tap at (240, 160).
      view->group()->x = 240;
      view->group()->y = 160;
      view->on_close = [this](bool clicked) { closes.push_back(clicked); };
    }
    return view;
  }
  // Undoes the shift made in open(), so that expectations can be written in the layout's own
  // centred coordinates.
  engine::Bounds bounds(const std::shared_ptr<CreativeView>& view, const std::string& index) {
    auto b = view->items.at(index).display()->contentBounds();
    return {b.xMin - 240, b.yMin - 160, b.xMax - 240, b.yMax - 160};
  }

  // Initialised before the constructor body runs, which needs run.cache() to be valid.
  ZelmorRun run{nullptr, 1, true, false};
  // Tests compare the whole list, so a view that reports its close twice fails as well. A test
  // that closes several views has to clear it in between.
  std::vector<bool> closes;
};

// The same items are laid out twice, first in side by side blocks and then in stacked ones, to
// show that placement follows the block and not fixed numbers. The items are looked up by their
// place in the z order, so "1" is a and "6" is f.
TEST_F(ZelmorViewTest, RelativePlacementInLandscapeAndPortraitBlocks) {
  const json items = {
      {"a",
       {{"z", 1},
        {"type", "rect"},
        {"w", 100},
        {"h", 40},
        {"position", "relative"},
        {"block", 2},
        {"block_align", true}}},
      {"b",
       {{"z", 2},
        {"type", "rect"},
        {"w", 20},
        {"h", 20},
        {"position", "relative"},
        {"block", 2},
        {"right", true},
        {"top", true}}},
      {"c", {{"z", 3}, {"type", "rect"}, {"w", 20}, {"h", 20}, {"position", "relative"}, {"block", 2}}},
      {"d",
       {{"z", 4},
        {"type", "rect"},
        {"w", 50},
        {"h", 20},
        {"position", "relative"},
        {"block", 1},
        {"block_align", true},
        {"align_mode", "space"},
        {"align_x", 1},
        {"align_y", 0}}},
      {"e", {{"z", 5}, {"type", "rect"}, {"w", 60}, {"h", 60}, {"x", 230}, {"y", 0}, {"fix_coords", true}}},
      {"f",
       {{"z", 6},
        {"type", "rect"},
        {"w", 10},
        {"h", 10},
        {"position", "relative"},
        {"block", 9},
        {"left", true},
        {"bottom", true}}},
  };
  auto view = open(items, {{"type", "landscape"}, {"blocks", {{{"w", 200}}, json::object()}}});
  ASSERT_TRUE(view);
  // Block 1: -240..-40, block 2: -40..240.
  struct Case {
    // The "space" row: block 1 is 200 wide and the element 50, leaving 150 free. align_x 1 uses
    // all of it, so the left edge is -240 + 150 = -90, while align_y 0 keeps it at the top. The
    // "pushed back" row: x 230 with width 60 would reach 260, so it moves left by 20 to end at
    // 240.
    std::string index;
    double xMin, yMin, xMax, yMax;
  } landscape[] = {
      {"1", 50, -20, 150, 20},      // centred in block 2
      {"2", 220, -160, 240, -140},  // pinned to block 2's top right
      {"3", -10, -10, 10, 10},      // no pin: the centre of the screen
      {"4", -90, -160, -40, -140},  // free space to its right end
      {"5", 180, -30, 240, 30},     // pushed back inside
      {"6", -240, 150, -230, 160},  // unknown block: the whole area
  };
  for (const auto& c : landscape) {
    const auto b = bounds(view, c.index);
    EXPECT_NEAR(b.xMin, c.xMin, 1e-6) << c.index;
    EXPECT_NEAR(b.yMin, c.yMin, 1e-6) << c.index;
    EXPECT_NEAR(b.xMax, c.xMax, 1e-6) << c.index;
    EXPECT_NEAR(b.yMax, c.yMax, 1e-6) << c.index;
  }
  view->destroy();

  // Without a type the blocks stack, and the zero height gives block 2 the remaining 220. Its
  // middle is y = 50, which puts the 40 high element at 30..70. In block 1 the free width is now
  // 480 - 50 = 430, so the "space" element starts at 190.
  auto portrait = open(items, {{"blocks", {{{"h", 100}}, {{"h", 0}}}}});
  ASSERT_TRUE(portrait);
  // Block 1: -160..-60, block 2: -60..160.
  Case tall[] = {{"1", -50, 30, 50, 70}, {"2", 220, -60, 240, -40}, {"4", 190, -160, 240, -140}};
  for (const auto& c : tall) {
    const auto b = bounds(portrait, c.index);
    EXPECT_NEAR(b.xMin, c.xMin, 1e-6) << c.index;
    EXPECT_NEAR(b.yMin, c.yMin, 1e-6) << c.index;
    EXPECT_NEAR(b.xMax, c.xMax, 1e-6) << c.index;
    EXPECT_NEAR(b.yMax, c.yMax, 1e-6) << c.index;
  }
}

// A failed element leaves the rest of the view intact and still uses up its number: the icon is
// found under "2" although "1" doesn't exist.
TEST_F(ZelmorViewTest, MissingImageIsSkippedAndOnlyAllowedPropertiesAreSet) {
  auto view =
      open({{"gone", {{"z", 1}, {"asset", "gone"}}},
            {"garbled", {{"z", 5}, {"asset", "garbled"}}},
            {"icon",
             {{"z", 2},
              {"asset", "icon"},
              {"w", 50},
              {"h", 50},
              {"custom_params", {{"alpha", 0.5}, {"rotation", 10}, {"removeSelf", 1}, {"color", {1, 0, 0}}}},
              {"effect", {{"name", "filter.brightness"}, {"params", {{"intensity", 0.4}, {"code", "x"}}}}}}},
            {"box", {{"z", 3}, {"type", "rect"}, {"effect", {{"name", "filter.custom"}}}, {"blur", "soft"}}},
            {"odd", {{"z", 4}, {"type", "video"}}}});
  ASSERT_TRUE(view);
  EXPECT_FALSE(view->items.contains("1"));
  auto* icon = dynamic_cast<engine::Image*>(view->items.at("2").display());
  ASSERT_NE(icon, nullptr);
  EXPECT_DOUBLE_EQ(icon->alpha, 0.5);
  EXPECT_DOUBLE_EQ(icon->rotation, 10);
  // The creative gives three colour components; the missing alpha is filled in as 1.
  EXPECT_EQ(icon->fillColor(), (engine::Color{1, 0, 0, 1}));
  ASSERT_TRUE(icon->effect);
  EXPECT_EQ(icon->effect->name, "filter.brightness");
  // Only the numeric intensity gets through. The text parameter "code" is dropped, but the effect
  // itself stays.
  EXPECT_EQ(icon->effect->params(), (json{{"intensity", 0.4}}));
  auto* box = dynamic_cast<engine::Rect*>(view->items.at("3").display());
  // This element names an effect that isn't accepted and also asks for a blur. The blur is what
  // ends up applied, with "soft" giving a size of 64.
  ASSERT_TRUE(box && box->effect);
  EXPECT_EQ(box->effect->name, "filter.blurGaussian");
  EXPECT_EQ(box->effect->params()["horizontal"]["blurSize"], 64);
  EXPECT_FALSE(view->items.contains("4"));
  EXPECT_FALSE(view->items.contains("5"));  // cached, but it doesn't decode
  // With no assets and no items there is nothing to show, and the factory returns null instead of
  // an empty view.
  EXPECT_FALSE(CreativeView::new_creative_view(
      {run.harness.engine(), run.game->lib_object, *run.game->parental_gate, 480, 320, run.cache(), ""},
      {{"url", "x"}}, {{"layout", json::object()}}));
}

// The key is consumed from the start, so an early press neither closes the ad nor reaches anything
// behind it. The first press comes at 500 ms and has no effect; the second comes at 1500 ms and
// closes the view with false.
TEST_F(ZelmorViewTest, BackKeyArmsAfterOneSecond) {
  auto view = open({{"bg", {{"type", "rect"}}}});
  ASSERT_TRUE(view);
  run.harness.wait(500);
  EXPECT_TRUE(run.harness.key("q"));  // swallowed
  EXPECT_TRUE(closes.empty());
  EXPECT_FALSE(view->destroyed());
  run.harness.wait(1000);
  EXPECT_FALSE(run.harness.key("x"));  // other keys are left to others
  EXPECT_TRUE(run.harness.key("q"));
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_TRUE(view->destroyed());
}

// The press alone decides. The close element is centred at (200, -130), which is (440, 30) on
// screen; the finger then leaves it and lifts far away, and the close must still be reported once.
TEST_F(ZelmorViewTest, CloseCountsWhereverTheFingerIsReleased) {
  auto view = open(
      {{"bg", {{"z", 1}, {"type", "rect"}, {"touch_id", "block"}}},
       {"close",
        {{"z", 2}, {"type", "rect"}, {"w", 30}, {"h", 30}, {"x", 200}, {"y", -130}, {"touch_id", "close"}}}});
  ASSERT_TRUE(view);
  run.harness.tap(100, 100);  // the block area swallows it
  EXPECT_TRUE(closes.empty());
  run.harness.touch(440, 30);
  run.harness.move(200, 200);
  run.harness.release(100, 250);
  EXPECT_EQ(closes, std::vector<bool>{false});
}

// Where there is no back key (iOS) a creative whose close image is missing, or doesn't decode, could
// only be left through the store: the view brings its own close button then, and only then.
TEST_F(ZelmorViewTest, AViewWithoutAWorkingCloseElementBringsItsOwn) {
  for (const char* asset : {"gone", "garbled"}) {
    auto view = open({{"bg", {{"z", 1}, {"type", "rect"}, {"touch_id", "block"}}},
                      {"close", {{"z", 2}, {"asset", asset}, {"w", 30}, {"h", 30}, {"touch_id", "close"}}}});
    ASSERT_TRUE(view);
    // Just the background is left, so the button the view adds for itself isn't counted among the
    // items and has to be found by name in the display tree.
    EXPECT_EQ(view->items.size(), 1u) << asset;
    const auto own = testing_support::find_node(run.harness.dump()["root"], "name", "view_close");
    ASSERT_FALSE(own.is_null()) << asset;
    const auto& b = own["bounds"];
    EXPECT_GT(b["xMin"].get<double>(), 400);  // the top-right corner of the visible area
    EXPECT_LT(b["yMax"].get<double>(), 60);
    run.harness.tap((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2,
                    (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2);
    EXPECT_EQ(closes, std::vector<bool>{false}) << asset;
    // Without this the second asset would see two closes and the comparison would fail.
    closes.clear();
  }

  std::shared_ptr<CreativeView> view;
  // What counts is a close element that can be seen and touched: an alpha of 0 disqualifies it,
  // and an action element doesn't replace it.
  struct Case {
    json close;
    bool own;
  } cases[] = {
      {{{"type", "rect"}, {"w", 30}, {"h", 30}, {"touch_id", "close"}}, false},
      {{{"type", "rect"}, {"touch_id", "close"}, {"custom_params", {{"alpha", 0}}}}, true},  // unseen
      {{{"type", "rect"}, {"touch_id", "action"}}, true},
  };
  for (const auto& c : cases) {
    view = open({{"close", c.close}});
    EXPECT_EQ(!testing_support::find_node(run.harness.dump()["root"], "name", "view_close").is_null(), c.own)
        << c.close;
    // Removes the view's nodes before the next round, since a leftover view_close would be found
    // by the next search.
    view->destroy();
  }
}

TEST_F(ZelmorViewTest, ActionOpensOnlySafeAddressesThroughTheGate) {
  auto view = open({{"btn", {{"type", "rect"}, {"w", 100}, {"h", 40}, {"touch_id", "action"}}}});
  ASSERT_TRUE(view);
  run.harness.tap(240, 160);
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_EQ(run.harness.engine().system().openedUrls(),
            std::vector<std::string>{"https://store.invalid/app"});

  closes.clear();
  // A file address must not be opened, yet the tap still ends the view. It reports false, and the
  // list of opened addresses keeps its single entry.
  auto unsafe = open({{"btn", {{"type", "rect"}, {"w", 100}, {"h", 40}, {"touch_id", "action"}}}},
                     json::object(), "file:///etc/passwd");
  run.harness.tap(240, 160);
  EXPECT_EQ(closes, std::vector<bool>{false});
  EXPECT_EQ(run.harness.engine().system().openedUrls().size(), 1u);

  // With the gate switched on the link waits for the right answer, and the view stays open meanwhile.
  closes.clear();
  // The setting is in place before the gate is built, so it holds whether the gate reads it at
  // construction or later. The gate is also declared before the view that uses it and so outlives
  // this handle.
  run.game->zelmor_settings["parental_gate"] = true;
  services::ParentalGate gate(*run.game);
  auto gated = open({{"btn", {{"type", "rect"}, {"w", 100}, {"h", 40}, {"touch_id", "action"}}}},
                    json::object(), "https://store.invalid/app", &gate);
  run.harness.tap(240, 160);
  ASSERT_TRUE(gate.is_open());
  EXPECT_TRUE(closes.empty());
  // The answer is taken from the dialog's own question, as the sum may differ from run to run. A
  // right answer doesn't close the view at once, so the list is checked both before and after the
  // one second wait.
  services_test::answer_gate(run.harness, *gate.dialog(), std::to_string(gate.dialog()->question().sum));
  EXPECT_TRUE(closes.empty());
  run.harness.wait(1000);
  EXPECT_EQ(closes, std::vector<bool>{true});
  EXPECT_TRUE(gated->destroyed());
  EXPECT_EQ(run.harness.engine().system().openedUrls().size(), 2u);
}

// One pulse lasts 1500 ms: out for 750 and back for 750. At the peak each corner has moved by k
// times the element's size, which is 100 x 0.03 = 3 across and 50 x 0.03 = 1.5 down. Halfway into
// the next pulse the corner must be moving out again, which shows that it repeats.
TEST_F(ZelmorViewTest, ActionElementPulses) {
  auto view =
      open({{"icon", {{"asset", "icon"}, {"w", 100}, {"h", 50}, {"touch_id", "action"}, {"animate", 1}}}});
  ASSERT_TRUE(view);
  auto* icon = dynamic_cast<engine::Image*>(view->items.at("1").display());
  run.harness.wait(750);
  EXPECT_NEAR(icon->quad.x1, -3, 0.2);  // k = 0.03 at W 480
  EXPECT_NEAR(icon->quad.y3, 1.5, 0.2);
  run.harness.wait(750);
  EXPECT_NEAR(icon->quad.x1, 0, 0.2);
  run.harness.wait(375);
  EXPECT_LT(icon->quad.x1, -1);  // and again
}

}  // namespace
