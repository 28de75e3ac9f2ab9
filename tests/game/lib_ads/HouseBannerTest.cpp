// The house banner with zelmor_banner_disabled cleared (nothing in the program clears it): its record
// from the service at most once a day, its image downloaded once, its place, and its link behind the
// parental gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "AdsFixture.h"
#include "game/lib_ads/lib_ads_house_banner.h"
#include "game/services/parental_gate.h"
#include "game/shell/lib_overlay.h"

namespace ads_test {
namespace {

using lib_ads::HouseBanner;
using testing_support::FakeHttpTransport;

constexpr const char* kRecordUrl = "https://services.zelmor.invalid/lumeno_games/banners.php*";
constexpr const char* kImageUrl =
    "https://services.zelmor.invalid/lumeno_games/banners/berry_farm_landscape.png";
const json kRecord = {{"name", "berry_farm"}, {"url", "store.invalid/berry_farm"}};

std::string banner_png(const std::string& name) {
  std::ifstream in(testing_support::fixtures_dir() / "standin/files/banners" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class HouseBannerTest : public AdsFixture {
 protected:
  // A core with a banner unit whose first hook carries `par`, past its start.
  void start(const std::string& par = "") {
    game().zelmor_settings.erase("banners_disabled");
    allow("net_a");
    json h = hook("net_a", "a", 1, {{"ty", "banner"}, {"par", par}});
    cache(document({h}));
    core();
    wait(1000 + 2000 + 12'000);
    core().zelmor_banner_disabled = false;
  }
  void answer_record(const json& record) { http().script(kRecordUrl, {.body = record.dump()}); }
  void answer_image() {
    http().script(kImageUrl, {.body = banner_png("berry_farm_landscape.png"),
                              .headers = {{"Content-Type", "image/png"}}});
  }
  int asked(const std::string& what) {
    int n = 0;
    for (const auto& url : http().urls()) n += url.find(what) != std::string::npos;
    return n;
  }
  const engine::Image* shown() {
    return core().house_banner() ? core().house_banner()->banner().get() : nullptr;
  }
  void show() {
    core().show_zelmor_banner(true);
    wait(100);
  }
};

TEST_F(HouseBannerTest, TheRecordAndTheImageComeOnceAndTheBannerSitsOnTop) {
  start();
  answer_record(kRecord);
  answer_image();
  show();
  ASSERT_EQ(asked("banners.php"), 1);
  const auto urls = http().urls();
  const auto request =
      *std::ranges::find_if(urls, [](const auto& u) { return u.find("banners.php") != u.npos; });
  for (const char* pair : {"?app=verdigo", "&store=play", "&orientation=landscape", "&suffix="})
    EXPECT_NE(request.find(pair), std::string::npos) << pair;
  EXPECT_EQ(game().utils.loadTable(HouseBanner::kDataFile), kRecord);
  EXPECT_NEAR(lib_ads::to_number(core().get_data("last_banner_update")).value_or(0), kEpoch + 15, 1);
  ASSERT_TRUE(shown());
  EXPECT_FALSE(shown()->missing());
  EXPECT_EQ(std::make_tuple(shown()->width(), shown()->height()), std::make_tuple(570.0, 42.0));
  EXPECT_EQ(shown()->x, engine().screen().contentWidth() / 2);
  EXPECT_EQ(shown()->y, game().screen_origin.y + 21);
  EXPECT_TRUE(std::filesystem::exists(documents() / "berry_farm_landscape.png"));

  // Within the day: neither the record nor the image is asked for again; the banner before goes.
  const auto first = core().house_banner()->banner();
  show();
  EXPECT_EQ(asked("banners.php"), 1);
  EXPECT_EQ(asked("banners/"), 1);
  EXPECT_TRUE(first->removed());
  ASSERT_TRUE(shown());

  core().show_zelmor_banner(false);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(first->removed());
}

// The record is asked for again once it is a day old, when the one kept doesn't serve, and in every
// debug run; an answer that doesn't serve leaves the record kept in use.
TEST_F(HouseBannerTest, TheRecordIsRefreshedOnlyWhenDue) {
  struct Case {
    const char* name;
    json stored;
    double age;
    bool debug;
    bool asks;
  } cases[] = {
      {"fresh", kRecord, 3600, false, false},
      {"a day old", kRecord, 86400, false, true},
      {"none kept", nullptr, 0, false, true},
      {"empty url", {{"name", "berry_farm"}, {"url", ""}}, 0, false, true},
      {"no name", {{"url", "store.invalid/x"}}, 0, false, true},
      {"debug", kRecord, 0, true, true},
  };
  for (const auto& c : cases) {
    make("android", "play", c.debug);
    start();
    if (!c.stored.is_null()) {
      ASSERT_TRUE(game().utils.saveTable(c.stored, HouseBanner::kDataFile));
    }
    core().set_data("last_banner_update", kEpoch + 15 - c.age);
    http().script(kRecordUrl, {.status = 500, .body = "down"});
    answer_image();
    show();
    EXPECT_EQ(asked("banners.php"), c.asks ? 1 : 0) << c.name;
    // A failed refresh shows the banner of a record that serves, and nothing without one.
    EXPECT_EQ(shown() != nullptr, HouseBanner::valid(c.stored)) << c.name;
  }
}

TEST_F(HouseBannerTest, AnswersThatDontServeShowNothing) {
  struct Case {
    const char* name;
    FakeHttpTransport::Reply reply;
  } cases[] = {
      {"not JSON", {.body = "<html>"}},
      {"no url", {.body = R"({"name": "berry_farm"})"}},
      {"a url that isn't a text", {.body = R"({"name": "berry_farm", "url": 5})"}},
      {"an error status", {.status = 404, .body = kRecord.dump()}},
      {"a name with a path in it", {.body = R"({"name": "../../x", "url": "store.invalid/x"})"}},
  };
  for (const auto& c : cases) {
    make();
    start();
    http().script(kRecordUrl, c.reply);
    http().script("https://services.zelmor.invalid/lumeno_games/banners/*",
                  {.body = banner_png("berry_farm_landscape.png")});
    show();
    EXPECT_FALSE(shown()) << c.name;
    EXPECT_EQ(asked("banners/"), 0) << c.name;
  }
  // An image that isn't one is not kept.
  make();
  start();
  answer_record(kRecord);
  http().script(kImageUrl, {.body = "not an image"});
  show();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(std::filesystem::exists(documents() / "berry_farm_landscape.png"));
}

TEST_F(HouseBannerTest, PlacesAndGuards) {
  // At the bottom when the first banner hook says so; 360 x 50 in portrait.
  start(R"({"yAlign": "bottom"})");
  answer_record(kRecord);
  answer_image();
  show();
  ASSERT_TRUE(shown());
  EXPECT_EQ(shown()->y, engine().screen().contentHeight() - game().screen_origin.y - 21);

  make();
  game().zelmor_settings["orientation"] = "portrait";
  start();
  answer_record(kRecord);
  http().script("https://services.zelmor.invalid/lumeno_games/banners/berry_farm_portrait.png",
                {.body = banner_png("berry_farm_portrait.png")});
  show();
  ASSERT_TRUE(shown());
  EXPECT_EQ(std::make_tuple(shown()->width(), shown()->height()), std::make_tuple(360.0, 50.0));

  // Off while the banners are held back from outside, or the house banner is disabled.
  core().hide_banner();
  show();
  EXPECT_FALSE(shown());
  core().keep_banner_hidden = false;
  core().zelmor_banner_disabled = true;
  show();
  EXPECT_FALSE(shown());
}

TEST_F(HouseBannerTest, ATapLogsAndOpensTheStoreBehindTheGate) {
  game().zelmor_settings["parental_gate"] = true;
  game().parental_gate = std::make_unique<services::ParentalGate>(game());
  start();
  answer_record(kRecord);
  answer_image();
  show();
  ASSERT_TRUE(shown());
  auto& input = engine().input();
  input.touch(engine::TouchPhase::Began, shown()->x, shown()->y);
  input.touch(engine::TouchPhase::Ended, shown()->x, shown()->y);
  EXPECT_NE(std::ranges::find(analytics, "crosspromo_banner"), analytics.end());
  ASSERT_TRUE(game().parental_gate->is_open());
  EXPECT_TRUE(engine().system().openedUrls().empty());
}

}  // namespace
}  // namespace ads_test
