#include <gtest/gtest.h>

#include <set>

#include "ShellFixture.h"
#include "engine/crypto/Base64.h"
#include "game/shell/dev_tools.h"

namespace {

using namespace shell::dev;

TEST(DevHelpers, FormatTimeGivesHoursUnpaddedThenTwoDigitMinutesAndSeconds) {
  const std::vector<std::pair<std::int64_t, std::string>> cases = {
      {0, "0:00:00"},    {59, "0:00:59"},   {60, "0:01:00"},
      {3600, "1:00:00"}, {3725, "1:02:05"}, {36000 + 61, "10:01:01"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatTime(seconds), text) << seconds;
}

TEST(DevHelpers, CalcYAddsTheOriginAndTheAdOffsetOnlyWithAds) {
  EXPECT_EQ(calcY(10, -20, {{"showAds", false}, {"ads_offset", 30}}), -10);
  EXPECT_EQ(calcY(10, -20, {{"showAds", true}, {"ads_offset", 30}}), 20);
  EXPECT_EQ(calcY(10, -20, {{"showAds", true}}), 40);
  EXPECT_EQ(calcY(10, -20, {{"showAds", true}, {"ads_offset", 0}}), -10);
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
  EXPECT_EQ(outline2polygon({1, 2, 3}).size(), 1u);
  EXPECT_TRUE(outline2polygon({}).empty());
}

TEST(DevHelpers, Base64InSlicesEqualsTheWholeEncodingAndComesBack) {
  for (std::size_t n : {0u, 1u, 383u, 384u, 385u, 1000u}) {
    std::string text;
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
  EXPECT_FALSE(in_array(1, nullptr));
  EXPECT_FALSE(in_array(nullptr, list));
  EXPECT_EQ(get_direction(-0.1), -1);
  EXPECT_EQ(get_direction(0), 1);
  EXPECT_EQ(get_direction(5), 1);
}

TEST(DevHelpers, DifferentRandomNeverGivesTheExcludedValueAndRefusesARangeWithNothingElse) {
  std::mt19937 random(3);
  for (int i = 0; i < 200; ++i) {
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
  EXPECT_EQ(memory_line(1.5, 2, 0.25, 0.5),
            "| MEM: 1.50000000 - high: 2.00000000 | TEX: 0.250000 - high: 0.500000 |");
  EXPECT_EQ(memory_line(0, 0, 0, 0, "boot ").rfind("boot | MEM: ", 0), 0u);
  EXPECT_GT(resident_kilobytes(), 0);
}

class DevTools : public shell_test::ShellFixture {
 protected:
  void SetUp() override {
    boot("ios", true, 2520, 1080);
    origin = {-112, 0};
    tools = std::make_unique<shell::DevTools>(*engine, game->zelmor_settings, origin);
  }
  void TearDown() override {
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
  EXPECT_EQ(v.xMax, 592);
  EXPECT_EQ(v.yMax, 320);
}

TEST_F(DevTools, TheGridLabelsItsLinesAndMarksTheKeyOnesRed) {
  auto grid = tools->grid(112, 80);
  int red = 0, lines = 0;
  std::vector<std::string> labels;
  for (const auto& child : grid->children()) {
    if (child->kind() == engine::DisplayObject::Kind::Line) {
      ++lines;
      if (child->strokeColor().a == 1) ++red;
    } else {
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
  for (int i = 0; i < 29; ++i) meter.frame(1000.0 / 60);
  EXPECT_EQ(meter.framerate()->text(), "FPS: 60 (min: 30)");
  meter.frame(1000.0 / 60);  // the slow frame leaves the ring
  EXPECT_EQ(meter.framerate()->text(), "FPS: 60 (min: 60)");
  run(100);
  EXPECT_EQ(meter.framerate()->text().rfind("FPS: ", 0), 0u);
  auto group = meter.group();
  tools->destroy_fps();
  EXPECT_TRUE(group->removed());
}

TEST_F(DevTools, MemoryFiguresComeFromTheProcessAndKeepTheirPeaks) {
  const auto line = tools->memUsage("x ");
  EXPECT_EQ(line.rfind("x | MEM: ", 0), 0u);
  EXPECT_TRUE(logged(line));
  tools->displayMemUsage();
  EXPECT_TRUE(tools->mem_running());
  run(50);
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

TEST_F(DevTools, EachTouchOnTheStripSavesANumberedScreenshot) {
  std::vector<std::filesystem::path> saved;
  tools->set_capture([&](const std::filesystem::path& p) {
    saved.push_back(p);
    return true;
  });
  tools->screenshotButton();
  engine->input().touch(engine::TouchPhase::Began, 240, 10);
  engine->input().touch(engine::TouchPhase::Ended, 240, 10);
  engine->input().touch(engine::TouchPhase::Began, 0, 20);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0], docs.path() / "shots_android_1.png");
  EXPECT_EQ(saved[1], docs.path() / "shots_android_2.png");
  EXPECT_TRUE(logged("taking screenshot: shots_android_2.png"));
}

TEST_F(DevTools, LoadingTextAndTimerCount) {
  tools->show_loading(true);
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
}

}  // namespace

namespace {

// Every character 6 units wide, 10 high.
class FixedMetrics : public engine::TextMetrics {
 public:
  engine::Point measure(const engine::Text& text) const override {
    return {6.0 * static_cast<double>(text.text().size()), 10};
  }
};

class TrimText : public shell_test::ShellFixture {
 protected:
  void SetUp() override {
    boot();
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
    shell::dev::trim_new_text(*t, 30, "..", align);
    EXPECT_EQ(t->text(), "abcde..");
    const auto after = t->contentBounds();
    const std::string a = align;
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
  shell::dev::trim_new_text(*long_text, 6);
  EXPECT_EQ(long_text->text().size(), 49u);
}

TEST_F(TrimText, TheLineAndThePlaceholderBanner) {
  shell::ScreenOrigin origin{-50, -10};
  shell::DevTools tools(*engine, game->zelmor_settings, origin);
  auto line = tools.draw_outline({10, 20, 30, 40, 50, 20});
  EXPECT_EQ(line->points().size(), 3u);
  EXPECT_EQ(line->x, 10);
  game->zelmor_settings["simulateAds"] = false;
  game->zelmor_settings["showAds"] = true;
  EXPECT_EQ(tools.simulateAds(), nullptr);
  game->zelmor_settings["simulateAds"] = true;
  auto ad = tools.simulateAds({}, true);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->contentBounds().yMin, -10);
  EXPECT_EQ(ad->contentBounds().width(), 580);
  auto again = tools.simulateAds();
  EXPECT_TRUE(ad->removed());
  tools.removeSimulateAds();
  EXPECT_TRUE(again->removed());
  EXPECT_EQ(tools.ad(), nullptr);
}

}  // namespace
