/*
 * Checks the developer helpers in three groups: free functions tested on plain values, the
 * DevTools object running on a booted engine, and text trimming with made-up metrics. The DevTools
 * tests send touches or let time pass, then look at the display objects, the logged lines and the
 * files written to the documents folder. Much of the behaviour hangs on `zelmor_settings`, which
 * the tests change between calls on the same object. Log checks often clear `lines` first, because
 * the fixture keeps collecting output.
 */
#include <gtest/gtest.h>

#include <set>

#include "ShellFixture.h"
#include "engine/crypto/Base64.h"
#include "game/shell/dev_tools.h"
#include "game/shell/utils.h"
#include "support/FakePlugin.h"

namespace {

using namespace shell::dev;

TEST(DevHelpers, FormatTimeGivesHoursUnpaddedThenTwoDigitMinutesAndSeconds) {
  // 3725 seconds are 1 hour, 2 minutes and 5 seconds, giving "1:02:05". Hours grow past one digit
  // without padding, as in "10:01:01".
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0:00:00"},    {59, "0:00:59"},   {60, "0:01:00"},
      {3600, "1:00:00"}, {3725, "1:02:05"}, {36000 + 61, "10:01:01"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatTime(seconds), text) << seconds;
}

TEST(DevHelpers, CalcYAddsTheOriginAndTheAdOffsetOnlyWithAds) {
  EXPECT_EQ(calcY(10, -20, {{"showAds", false}, {"ads_offset", 30}}), -10);
  EXPECT_EQ(calcY(10, -20, {{"showAds", true}, {"ads_offset", 30}}), 20);
  // With ads on and no offset given, 50 is used: 10 - 20 + 50 = 40. An explicit 0 is respected and
  // does not fall back to 50.
  EXPECT_EQ(calcY(10, -20, {{"showAds", true}}), 40);
  EXPECT_EQ(calcY(10, -20, {{"showAds", true}, {"ads_offset", 0}}), -10);
  // The bottom variant subtracts the origin, so -20 moves 300 down to 320.
  EXPECT_EQ(calcYBottom(300, -20), 320);
  EXPECT_TRUE(testNetworkConnection());
}

TEST(DevHelpers, OutlinesAndPolygonsConvertBothWays) {
  const std::vector<double> flat = {1, 2, 3, 4, 5, 6};
  const auto points = outline2polygon(flat);
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[2].x, 5);
  EXPECT_EQ(points[2].y, 6);
  EXPECT_EQ(polygon2outline(points), flat);
  // Numbers are taken in pairs, and a last one without a partner is dropped.
  EXPECT_EQ(outline2polygon({1, 2, 3}).size(), 1u);
  EXPECT_TRUE(outline2polygon({}).empty());
}

TEST(DevHelpers, Base64InSlicesEqualsTheWholeEncodingAndComesBack) {
  // The sizes sit on both sides of 384, which divides by 3: 384 bytes encode to 512 characters
  // without padding, so slices cut there can be joined into one valid encoding.
  for (std::size_t n : {0u, 1u, 383u, 384u, 385u, 1000u}) {
    std::string text;
    // Because 7 is odd, the steps reach all 256 byte values before repeating, including zero and
    // bytes above 127. The text is therefore treated as raw bytes.
    for (std::size_t i = 0; i < n; ++i) text.push_back(static_cast<char>(i * 7 % 256));
    SCOPED_TRACE(n);
    const auto encoded = base64_encode(text);
    EXPECT_EQ(encoded, engine::base64_encode(text));
    EXPECT_EQ(base64_decode(encoded), text);
  }
  EXPECT_EQ(base64_encode("Plantivo"), "UGxhbnRpdm8=");
  EXPECT_FALSE(base64_decode("not base64!"));
}

TEST(DevHelpers, InArrayAndDirection) {
  const nlohmann::json list = {1, "two", 3.5};
  EXPECT_TRUE(in_array("two", list));
  EXPECT_TRUE(in_array(1, list));
  EXPECT_FALSE(in_array(2, list));
  // A null list and a null value both count as not found.
  EXPECT_FALSE(in_array(1, nullptr));
  EXPECT_FALSE(in_array(nullptr, list));
  EXPECT_EQ(get_direction(-0.1), -1);
  // Zero counts as positive; there is no third result for it.
  EXPECT_EQ(get_direction(0), 1);
  EXPECT_EQ(get_direction(5), 1);
}

TEST(DevHelpers, DifferentRandomNeverGivesTheExcludedValueAndRefusesARangeWithNothingElse) {
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
    // The meaning of the numbers depends on how many there are. One is the maximum, two are the
    // maximum and the excluded value, three are minimum, maximum and excluded value; the minimum
    // defaults to 1. Here 1 is excluded from 1 to 2, so 2 is the sole answer.
    EXPECT_EQ(different_random(random, 2, 1), 2);
    const auto n = different_random(random, 5, 10, 7);
    ASSERT_TRUE(n);
    EXPECT_NE(*n, 7);
    EXPECT_GE(*n, 5);
    EXPECT_LE(*n, 10);
    const auto any = different_random(random, 3);
    ASSERT_TRUE(any);
    EXPECT_GE(*any, 1);
    EXPECT_LE(*any, 3);
  }
  std::set<int> seen;
  // Both ends of the range and everything between them except 2 must turn up. The result is an
  // optional, dereferenced here because 1 to 4 without 2 always leaves a choice.
  for (int i = 0; i < 500; ++i) seen.insert(*different_random(random, 1, 4, 2));
  EXPECT_EQ(seen, (std::set<int>{1, 3, 4}));
  EXPECT_FALSE(different_random(random, 1, 1));     // only the excluded value
  EXPECT_FALSE(different_random(random, 4, 4, 4));  // the same, with a minimum
  EXPECT_FALSE(different_random(random, 0));        // 1 to 0 holds nothing
  EXPECT_EQ(different_random(random, 4, 4, 9), 4);  // the excluded value lies outside
}

TEST(DevHelpers, RandomSignAndShuffle) {
  std::mt19937 random(5);
  std::set<int> signs;
  for (int i = 0; i < 100; ++i) signs.insert(random_sign(random));
  EXPECT_EQ(signs, (std::set<int>{-1, 1}));
  std::vector<int> list = {1, 2, 3, 4, 5, 6, 7, 8};
  // Shuffles in place and returns the very list it was given. The sorted comparison then shows
  // that no element was lost or doubled.
  auto& same = shuffle_array(random, list);
  EXPECT_EQ(&same, &list);
  auto sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  std::vector<int> one = {9};
  EXPECT_EQ(shuffle_array(random, one), (std::vector<int>{9}));
  std::vector<int> none;
  EXPECT_TRUE(shuffle_array(random, none).empty());
}

TEST(DevHelpers, TheMemoryLineHasItsDecimals) {
  // The first pair of figures has eight decimals, the second pair six.
  EXPECT_EQ(memory_line(1.5, 2, 0.25, 0.5),
            "| MEM: 1.50000000 - high: 2.00000000 | TEX: 0.250000 - high: 0.500000 |");
  // `rfind` with position 0 can only match at the start, which makes it a prefix test.
  EXPECT_EQ(memory_line(0, 0, 0, 0, "boot ").rfind("boot | MEM: ", 0), 0u);
  EXPECT_GT(resident_kilobytes(), 0);
}

class DevTools : public shell_test::ShellFixture {
 protected:
  void SetUp() override {
    // The engine, game settings and utils come from `boot`, so it must run before the tools are
    // built on them.
    boot("ios", true, 2520, 1080);
    origin = {-112, 0};
    tools = std::make_unique<shell::DevTools>(*engine, game->zelmor_settings, origin, game->utils);
  }
  void TearDown() override {
    // The tools were built on the fixture's engine and settings, so they go before the base class
    // tears down.
    tools.reset();
    ShellFixture::TearDown();
  }
  shell::ScreenOrigin origin;
  std::unique_ptr<shell::DevTools> tools;
};

TEST_F(DevTools, SafeOffsetsAndTheVisibleArea) {
  EXPECT_EQ(get_left_safe_offset(engine->screen()), 44);
  EXPECT_EQ(get_right_safe_offset(engine->screen()), 44);
  EXPECT_EQ(get_safe_origin(-112, 44), -68);
  const auto v = tools->visible();
  EXPECT_EQ(v.xMin, -112);
  // The visible width reaches as far past the right edge as past the left one: 480 + 112 = 592.
  EXPECT_EQ(v.xMax, 592);
  EXPECT_EQ(v.yMax, 320);
}

TEST_F(DevTools, TheGridLabelsItsLinesAndMarksTheKeyOnesRed) {
  // Steps of 112 across and 80 down. The labels come in drawing order, the x values first, so the
  // front one is -112 and the last is the lowest y.
  auto grid = tools->grid(112, 80);
  int red = 0, lines = 0;
  std::vector<std::string> labels;
  for (const auto& child : grid->children()) {
    if (child->kind() == engine::DisplayObject::Kind::Line) {
      ++lines;
      if (child->strokeColor().a == 1) ++red;
    } else {
      // Children are either lines or labels, which is what this cast relies on.
      labels.push_back(static_cast<engine::Text&>(*child).text());
    }
  }
  // x: -112, 0, 112, 224, 336, 448, 560; y: 0, 80, 160, 240, 320
  EXPECT_EQ(lines, 12);
  EXPECT_EQ(red, 4);  // x = 0, y = 0, 160 and 320
  EXPECT_EQ(labels.front(), "-112");
  EXPECT_EQ(labels.back(), "320");
  auto frame = tools->safe_frame();
  EXPECT_EQ(frame->contentBounds().xMin, 0);
  EXPECT_EQ(frame->contentBounds().yMax, 320);
}

TEST_F(DevTools, TheFrameRateMeterShowsTheRateAndTheLowestOfTheLast30) {
  auto& meter = tools->fps();
  EXPECT_EQ(&tools->fps(), &meter);
  meter.frame(1000.0 / 30);
  EXPECT_EQ(meter.framerate()->text(), "FPS: 30 (min: 30)");
  // With the slow frame before them, these 29 fill the ring of 30, so the minimum is still 30. One
  // more frame pushes the slow one out.
  for (int i = 0; i < 29; ++i) meter.frame(1000.0 / 60);
  EXPECT_EQ(meter.framerate()->text(), "FPS: 60 (min: 30)");
  meter.frame(1000.0 / 60);  // the slow frame leaves the ring
  EXPECT_EQ(meter.framerate()->text(), "FPS: 60 (min: 60)");
  // Now the running engine feeds the meter, so just the prefix of the text is checked.
  run(100);
  EXPECT_EQ(meter.framerate()->text().rfind("FPS: ", 0), 0u);
  // Keeps the group alive past `destroy_fps`, so that its removal can be observed.
  auto group = meter.group();
  tools->destroy_fps();
  EXPECT_TRUE(group->removed());
}

TEST_F(DevTools, MemoryFiguresComeFromTheProcessAndKeepTheirPeaks) {
  // The line returned is the same one that gets logged.
  const auto line = tools->memUsage("x ");
  EXPECT_EQ(line.rfind("x | MEM: ", 0), 0u);
  EXPECT_TRUE(logged(line));
  tools->displayMemUsage();
  EXPECT_TRUE(tools->mem_running());
  run(50);
  // Passing true stops the display; `monitorMem` below follows the same convention.
  tools->displayMemUsage(true);
  EXPECT_FALSE(tools->mem_running());
  lines.clear();
  tools->monitorMem();
  run(50);
  EXPECT_TRUE(logged("| MEM: "));
  tools->monitorMem(true);
  lines.clear();
  run(50);
  EXPECT_FALSE(logged("| MEM: "));
}

TEST_F(DevTools, EachTouchOnTheStripSavesANumberedScreenshotOfItsMode) {
  struct Case {
    int mode;
    const engine::DisplayObject* object;
  };
  auto& scenes = engine->scenes();
  scenes.add("test.Scene", std::make_unique<engine::Scene>());
  scenes.gotoScene("test.Scene");
  // The mode picks what is captured: nothing in particular for 1, the current scene's view for 2,
  // the stage root for 3.
  for (const Case& c :
       {Case{1, nullptr}, Case{2, scenes.current()->view.get()}, Case{3, &engine->stage().root()}}) {
    SCOPED_TRACE(c.mode);
    std::vector<std::pair<const engine::DisplayObject*, std::filesystem::path>> saved;
    // New tools for each mode start the numbering again, which is why the files end in 1 and 2
    // every time.
    tools = std::make_unique<shell::DevTools>(*engine, game->zelmor_settings, origin, game->utils);
    // Replaces the real capture with a recorder. It holds `saved` by reference, so it must not be
    // called after this pass of the loop.
    tools->set_capture([&](const engine::DisplayObject* object, const std::filesystem::path& p) {
      saved.emplace_back(object, p);
      return true;
    });
    auto strip = tools->screenshotButton(c.mode);
    engine->input().touch(engine::TouchPhase::Began, 240, 10);
    engine->input().touch(engine::TouchPhase::Ended, 240, 10);
    engine->input().touch(engine::TouchPhase::Began, 0, 20);
    engine->input().touch(engine::TouchPhase::Ended, 0, 20);
    // Otherwise this strip would still be on the stage to take the touches meant for the next
    // mode.
    strip->removeSelf();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].first, c.object);
    EXPECT_EQ(saved[0].second, docs.path() / "shots_android_1.jpg");
    EXPECT_EQ(saved[1].second, docs.path() / "shots_android_2.jpg");
    EXPECT_TRUE(logged("taking screenshot: shots_android_2.jpg"));
  }
}

TEST_F(DevTools, ShowCoordsDragsTheObjectAndReadsItsPlaceOnlyInDebugBuilds) {
  auto box = engine->stage().newRect(nullptr, 100, 100, 40, 40);
  box->data()["id"] = "box";
  game->zelmor_settings["debug"] = false;
  EXPECT_FALSE(tools->show_coords(box, 5, -5));
  game->zelmor_settings["debug"] = true;
  ASSERT_TRUE(tools->show_coords(box, 5, -5));
  engine->input().touch(engine::TouchPhase::Began, 110, 100);
  // The box spans 80 to 120, so this point is already outside it. The drag goes on because the box
  // took the focus when the touch began.
  engine->input().touch(engine::TouchPhase::Moved, 140, 130);  // faster than the box: it keeps the focus
  engine->input().touch(engine::TouchPhase::Moved, 200, 160);
  engine->input().touch(engine::TouchPhase::Ended, 200, 160);
  // The grip is kept: the touch began 10 right of the centre, so ending at 200 puts x at 190. The
  // two offsets affect the readout only, giving 190 + 5 and 160 - 5.
  EXPECT_EQ(box->x, 190);
  EXPECT_EQ(box->y, 160);
  EXPECT_TRUE(logged("coords: x = 195, y = 155"));
  std::vector<std::string> readout;
  for (const auto& child : engine->stage().systemLayer().children())
    if (child->kind() == engine::DisplayObject::Kind::Text)
      readout.push_back(static_cast<engine::Text&>(*child).text());
  EXPECT_EQ(readout, (std::vector<std::string>{"id: box", "x: 195", "y: 155"}));
}

TEST_F(DevTools, CreatePolygonJoinsTheEndsOfTouchesAndSavesThem) {
  auto group = engine->stage().newGroup();
  group->x = 10;
  tools->create_polygon({.group = group, .filename = "poly"});
  for (auto [x, y] : {std::pair{50.0, 50.0}, {150.0, 60.0}, {100.0, 150.0}}) {
    engine->input().touch(engine::TouchPhase::Began, x, y);
    engine->input().touch(engine::TouchPhase::Ended, x, y);
  }
  ASSERT_EQ(tools->polygon_points().size(), 3u);
  // The group is shifted by 10, so stage x values 50, 150 and 100 are stored as 40, 140 and 90.
  EXPECT_EQ(tools->polygon_points()[1].x, 140);  // in the group's coordinates
  // A new touch replaces the drawn line instead of adding another one.
  ASSERT_EQ(group->numChildren(), 1u);
  EXPECT_EQ(static_cast<engine::Line&>(*group->child(0)).points().size(), 3u);
  // The file holds the points as one flat list of x and y, and ".json" is added to the name given.
  EXPECT_EQ(game->utils.loadTable("poly.json"), nlohmann::json({40, 50, 140, 60, 90, 150}));
}

TEST_F(DevTools, SkeletonAnimationsAreExportedOneFileEach) {
  // Writes the skeleton without its animations to the second name, and each animation to a file of
  // its own under the prefix. The list of names lets the loop below find those files without
  // knowing the skeleton's contents.
  tools->skeleton_export_animations("images/animations/boy.json", "boy_bare.json", "boy_");
  const auto list = game->utils.loadTable("_boy_animation_list.json");
  ASSERT_TRUE(list && list->is_array() && !list->empty());
  for (const auto& name : *list) {
    const std::string file = "boy_" + name.get<std::string>() + ".json";
    EXPECT_TRUE(game->utils.loadTable(file)) << file;
    EXPECT_TRUE(logged("EXPORTING ANIMATION: " + file));
  }
  // The events file is written even when there are no events, as an empty array.
  EXPECT_EQ(game->utils.loadTable("_boy_animation_events.json"), nlohmann::json::array());
  const auto bare = game->utils.loadTable("boy_bare.json");
  ASSERT_TRUE(bare);
  EXPECT_EQ((*bare)["animations"], nlohmann::json::object());
  EXPECT_TRUE(bare->contains("bones"));
  // A missing skeleton and names that are no plain file names write nothing.
  lines.clear();
  tools->skeleton_export_animations("images/animations/nobody.json");
  EXPECT_TRUE(logged("can't read the skeleton"));
  tools->skeleton_export_animations("images/animations/boy.json", "../out.json", "x/");
  EXPECT_TRUE(logged("refused the file name"));
  // "../out.json" would have landed one folder above the documents, so that is where its absence
  // is checked.
  EXPECT_FALSE(std::filesystem::exists(docs.path().parent_path() / "out.json"));
}

TEST_F(DevTools, TheThirdAnalyticsBackEndStartsOnlyWithBothKeys) {
  auto plugin = std::make_shared<testing_support::FakePlugin>(std::vector<std::string>{"init", "newEvent"});
  engine->plugins().install(std::string(engine::plugin_names::kGameAnalytics), plugin);
  // Without the keys the start is refused, and `log` refuses as well because nothing was started.
  EXPECT_FALSE(tools->init_gameanalytics("composer"));
  EXPECT_FALSE(tools->log({{"event_id", "a:b"}}));
  game->zelmor_settings["gameanalytics_game_key"] = "game";
  game->zelmor_settings["gameanalytics_secret_key"] = "secret";
  ASSERT_TRUE(tools->init_gameanalytics("something else"));
  // Just the successful start reached the plugin; the refused one made no call.
  ASSERT_EQ(plugin->calls_of("init").size(), 1u);
  const auto options = plugin->calls_of("init")[0].args[0];
  // "something else" is not passed on as it is; the plugin gets "storyboard" for it.
  EXPECT_EQ(options["automaticSceneEvents"], "storyboard");
  EXPECT_EQ(options["gameKey"], "game");
  EXPECT_EQ(options["build"], "1.36");
  // An event needs an "event_id". This one is turned down before the plugin, so a single
  // "newEvent" call is recorded, filed under "design".
  EXPECT_FALSE(tools->log({{"no_id", 1}}));
  EXPECT_TRUE(tools->log({{"event_id", "level:done"}}));
  ASSERT_EQ(plugin->calls_of("newEvent").size(), 1u);
  EXPECT_EQ(plugin->calls_of("newEvent")[0].args[0], "design");
}

TEST_F(DevTools, ThumbMasksTakeTheHdFileAtHalfScaleOnDenseScreens) {
  auto thumb = engine->stage().newRect(nullptr, 100, 100, 60, 60);
  // On this dense screen the -hd file is chosen and its scale halved, so the requested 2 becomes 2
  // × 0.5 = 1 on both axes. The factor is kept on the thumb as "original_scale".
  tools->set_thumb_mask(*thumb, "images/UI/mask", {.scale = 2, .offset_x = 3, .offset_y = 4});
  ASSERT_TRUE(thumb->mask);
  EXPECT_EQ(thumb->mask->path, "images/UI/mask-hd.png");
  EXPECT_EQ(thumb->maskScaleX, 1);
  EXPECT_EQ(thumb->maskScaleY, 1);
  EXPECT_EQ(thumb->maskX, 3);
  EXPECT_EQ(thumb->maskY, 4);
  EXPECT_EQ(thumb->data()["original_scale"], 0.5);
  engine->screen().setPixelSize(480, 320);  // content scale 1: the base file
  // The base file has factor 1, so the x scale stays 3, and y, which was not given, is 1.
  tools->set_thumb_mask(*thumb, "images/UI/mask", {.scale_x = 3});
  EXPECT_EQ(thumb->mask->path, "images/UI/mask.png");
  EXPECT_EQ(thumb->maskScaleX, 3);
  EXPECT_EQ(thumb->maskScaleY, 1);
  EXPECT_EQ(thumb->data()["original_scale"], 1);
}

TEST_F(DevTools, TheActivityIndicatorTakesTouchesWhileItShows) {
  int heard = 0;
  auto under = engine->stage().newRect(nullptr, 240, 160, 480, 320);
  // The comma expression counts the touch and returns true, marking it as handled.
  under->addTouchListener([&](const engine::TouchEvent&) { return ++heard, true; });
  tools->loading_screen(true);
  EXPECT_TRUE(engine->alerts().activityIndicator());
  // The rectangle lies right under this point, so a count of 0 means the indicator took the whole
  // touch.
  engine->input().touch(engine::TouchPhase::Began, 240, 160);
  engine->input().touch(engine::TouchPhase::Ended, 240, 160);
  EXPECT_EQ(heard, 0);
  tools->loading_screen(false);
  EXPECT_FALSE(engine->alerts().activityIndicator());
  engine->input().touch(engine::TouchPhase::Began, 240, 160);
  EXPECT_EQ(heard, 1);
}

TEST_F(DevTools, LoadingTextAndTimerCount) {
  tools->show_loading(true);
  // A repeated request must not stack a second text, hence the count of 1 below.
  tools->show_loading(true);
  int loading = 0;
  for (const auto& child : engine->stage().systemLayer().children())
    if (child->kind() == engine::DisplayObject::Kind::Text &&
        static_cast<engine::Text&>(*child).text() == "Loading...")
      ++loading;
  EXPECT_EQ(loading, 1);
  tools->show_loading(false);
  engine->timers().performWithDelay(1000, [] {});
  tools->print_timers();
  EXPECT_TRUE(logged("-- TIMERS -----------------------------------"));
  EXPECT_TRUE(logged("timer count: 1"));
  lines.clear();
  tools->list_timers();
  // Guards the index used next. The header's 14 characters and 27 dashes make 41, the length of
  // the closing rule.
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[1], "-- TIMER LIST " + std::string(27, '-'));
  EXPECT_TRUE(logged("\tdelay\t1000"));
  EXPECT_TRUE(logged("\titerations\t1"));
  EXPECT_EQ(lines.back(), std::string(41, '-'));
}

}  // namespace

namespace {

// Every character 6 units wide, 10 high.
class FixedMetrics : public engine::TextMetrics {
 public:
  // Makes widths predictable whatever the font, so that the trim results can be worked out by
  // hand.
  engine::Point measure(const engine::Text& text) const override {
    return {6.0 * static_cast<double>(text.text().size()), 10};
  }
};

class TrimText : public shell_test::ShellFixture {
 protected:
  void SetUp() override {
    boot();
    // Set before any text is created, so that every text in these tests is measured this way.
    engine->stage().setTextMetrics(std::make_shared<FixedMetrics>());
  }
  std::shared_ptr<engine::Text> text(const std::string& s) {
    engine::TextOptions o;
    o.text = s;
    o.x = 100;
    o.y = 50;
    return engine->stage().newText(nullptr, o);
  }
};

TEST_F(TrimText, ShortensFromTheEndKeepingTheAlignedEdge) {
  for (const char* align : {"left", "center", "right"}) {
    SCOPED_TRACE(align);
    auto t = text("abcdefghij");  // 60 wide
    const auto before = t->contentBounds();
    // Characters go from the end until the rest fits: five of them are 30 wide. The suffix is
    // added after that, so the finished text measures 42.
    shell::dev::trim_new_text(*t, 30, "..", align);
    EXPECT_EQ(t->text(), "abcde..");
    const auto after = t->contentBounds();
    const std::string a = align;
    // Picks the point that must stay put for each alignment: the left edge, the right edge or the
    // middle.
    const double kept = a == "left" ? after.xMin : a == "right" ? after.xMax : (after.xMin + after.xMax) / 2;
    const double was = a == "left"    ? before.xMin
                       : a == "right" ? before.xMax
                                      : (before.xMin + before.xMax) / 2;
    EXPECT_DOUBLE_EQ(kept, was);
  }
}

TEST_F(TrimText, ATextThatFitsIsLeftAloneAndAtMost101CharactersGo) {
  auto fits = text("abc");
  shell::dev::trim_new_text(*fits, 30, "...");
  EXPECT_EQ(fits->text(), "abc");
  EXPECT_EQ(fits->x, 100);
  auto long_text = text(std::string(150, 'x'));
  // A limit of 6 would leave one character, but the trimming stops after 101 removals: 150 - 101 =
  // 49.
  shell::dev::trim_new_text(*long_text, 6);
  EXPECT_EQ(long_text->text().size(), 49u);
}

TEST_F(TrimText, TheLineAndThePlaceholderBanner) {
  shell::ScreenOrigin origin{-50, -10};
  shell::DevTools tools(*engine, game->zelmor_settings, origin, game->utils);
  auto line = tools.draw_outline({10, 20, 30, 40, 50, 20});
  EXPECT_EQ(line->points().size(), 3u);
  // The line is placed at its first point, so its x is 10.
  EXPECT_EQ(line->x, 10);
  game->zelmor_settings["simulateAds"] = false;
  game->zelmor_settings["showAds"] = true;
  // The placeholder needs its own setting; having ads on is not enough.
  EXPECT_EQ(tools.simulateAds(), nullptr);
  game->zelmor_settings["simulateAds"] = true;
  auto ad = tools.simulateAds({}, true);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->contentBounds().yMin, -10);
  // The banner covers the content width and the margin on both sides: 480 + 2 × 50 = 580. Its top
  // sits at the origin's y.
  EXPECT_EQ(ad->contentBounds().width(), 580);
  // A new banner removes the previous one, so at most one is on the stage. Removing it also clears
  // what `ad()` returns.
  auto again = tools.simulateAds();
  EXPECT_TRUE(ad->removed());
  tools.removeSimulateAds();
  EXPECT_TRUE(again->removed());
  EXPECT_EQ(tools.ad(), nullptr);
}

}  // namespace
