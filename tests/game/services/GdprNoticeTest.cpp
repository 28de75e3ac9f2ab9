#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "game/services/crosspromo_kit.h"
#include "game/services/lib_crosspromo_v3.h"
#include "game/services/lib_crosspromo_v3_panel.h"
#include "game/services/lib_gdpr_notice.h"
#include "game/shell/ads_core.h"
#include "support/StandinServer.h"
#include "tests/game/scripts/GameHarness.h"

namespace {

using nlohmann::json;
using scripts_test::GameHarness;
using scripts_test::GameOptions;
using services::GdprNoticeBar;
using testing_support::StandinServer;

constexpr const char* kConfig = "GET /get_gdpr_config.php?store=play&app=verdigo&bid=com.zelmor.verdigo&fv=0";

// The service stand-in answering the notice configuration with one answer.
struct NoticeServer {
  explicit NoticeServer(const json& answer) {
    std::ofstream(fixtures.path() / "get_gdpr_config.json") << answer.dump();
    server = std::make_unique<StandinServer>(fixtures.path());
  }
  testing_support::TempDir fixtures;
  std::unique_ptr<StandinServer> server;
};

// The notice configuration's requests and reports the service had.
std::vector<std::string> notices(const NoticeServer& service) {
  // Lists the requests in the order received: the tests read the configuration request at the
  // front and the latest report at the back.
  return service.server->requests_to("/get_gdpr_config.php");
}

// A game run with or without a service. With a null server the services address keeps its default,
// and the test supplies the answer through apply_config.
struct NoticeRun : GameHarness {
  explicit NoticeRun(const StandinServer* server, bool debug = false) : GameHarness(options(server, debug)) {}
  // Static because it is called to build the argument of the base class, before any part of this
  // object exists.
  static GameOptions options(const StandinServer* server, bool debug) {
    GameOptions o;
    if (server) o.engine.services = server->url();
    o.engine.debug = debug;
    return o;
  }
  bool pump_until(const std::function<bool()>& done, int frames = 600) {
    for (int i = 0; i < frames && !done(); ++i) {
      wait(1000.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // The condition is never true, so all 30 frames run: half a second of game time and at least 60
  // ms of real time. Tests call it before checking that something did not happen.
  void settle() {
    pump_until([] { return false; }, 30);
  }
  // Null both while the module is not loaded and while it shows no bar, so tests can poll it from
  // the start of a run.
  std::shared_ptr<GdprNoticeBar> bar() {
    return game->lib_gdpr_notice ? game->lib_gdpr_notice->notice() : nullptr;
  }
  bool seen() const {
    // Compares the whole text, so a missing file or any other content counts as not seen.
    return engine::Files::read(documents() / "gdpr_notice.json") == std::string(R"({"seen":true})");
  }
  // Needs a bar on screen and a known item name: the pointer is not tested, and at() throws on an
  // unknown name. The shared pointer is let go on return, so the reference relies on the bar being
  // held elsewhere.
  engine::DisplayObject& item(const std::string& name) { return *bar()->items.at(name).display(); }
  // The middle of the item in content coordinates, the ones tap, touch and release are given here.
  engine::Point centre(const std::string& name) {
    const auto b = item(name).contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
};

TEST(GdprNotice, TheBarIsMarkedSeenOnlyOnceTheServiceHeardOfIt) {
  NoticeServer service(json{{"t", "We keep a little data.\\nTap to read how."}, {"n", 1}});
  NoticeRun run(service.server.get());
  run.boot();
  ASSERT_TRUE(run.pump_until([&] { return run.bar() != nullptr; }));
  EXPECT_TRUE(run.game->lib_ads->keep_banner_hidden);  // the banners are held back
  ASSERT_TRUE(run.pump_until([&] { return run.seen(); }));
  // By the time the file is written the fade-in is complete, so the bar is fully opaque.
  EXPECT_NEAR(run.bar()->group()->alpha, 1, 1e-9);
  // Two requests at this point: the configuration and the open report. The close report may only
  // follow the tap.
  EXPECT_EQ(notices(service), (std::vector<std::string>{kConfig, std::string(kConfig) + "&action=open"}));

  const auto close = run.centre("close");
  run.tap(close.x, close.y);
  run.wait(100);
  EXPECT_FALSE(run.bar());
  EXPECT_FALSE(run.game->lib_ads->keep_banner_hidden);
  run.wait(20);
  EXPECT_EQ(notices(service).back(), std::string(kConfig) + "&action=close");
}

TEST(GdprNotice, WithoutNTheBarIsSeenOnceShownAndNothingIsReported) {
  // The three cases are n left out, the number 0 and the text "1".
  for (const json& n : {json(), json(0), json("1")}) {
    SCOPED_TRACE(n.dump());
    json answer = {{"t", "Hello"}};
    // A null case leaves the key out of the answer instead of sending null.
    if (!n.is_null()) answer["n"] = n;
    NoticeServer service(answer);
    NoticeRun run(service.server.get());
    run.boot();
    ASSERT_TRUE(run.pump_until([&] { return run.seen(); }));
    ASSERT_TRUE(run.bar());
    const bool reports = n == json("1");  // a number as text counts
    run.tap(run.centre("close").x, run.centre("close").y);
    run.settle();
    auto requests = notices(service);
    // With reports on there are three requests: configuration, open and close. Otherwise the
    // configuration request stands alone, even after the bar has been closed.
    EXPECT_EQ(requests.size(), reports ? 3u : 1u);
    EXPECT_EQ(requests.at(0), kConfig);
  }
}

TEST(GdprNotice, AFailedOpenReportLeavesTheBarUnseen) {
  NoticeServer service(json{{"t", "Hello"}, {"n", 1}});
  NoticeRun run(service.server.get());
  shell::load_main(*run.game);  // frame by frame, to catch the bar before its fade ends
  ASSERT_TRUE(run.pump_until([&] { return run.bar() != nullptr; }));
  // Set only once the bar exists, because the configuration and the reports share this path. Set
  // earlier, it would drop the configuration too and there would be no bar to test.
  service.server->fail("/get_gdpr_config.php", "drop");
  run.settle();
  ASSERT_TRUE(run.bar());
  EXPECT_FALSE(engine::Files::exists(run.documents() / "gdpr_notice.json"));
}

TEST(GdprNotice, OutsideTheEuNothingShowsAndLaterRunsDoNotAsk) {
  // The text "e" is the answer that shows no bar. It still marks the notice as seen, and n of 1
  // brings no open report, as the single request below shows.
  NoticeServer service(json{{"t", "e"}, {"n", 1}});
  NoticeRun run(service.server.get());
  run.boot();
  ASSERT_TRUE(run.pump_until([&] { return run.seen(); }));
  run.settle();
  EXPECT_FALSE(run.bar());
  EXPECT_EQ(notices(service), std::vector<std::string>{kConfig});

  NoticeRun later(service.server.get());
  std::ofstream(later.documents() / "gdpr_notice.json") << R"({"seen":true})";
  later.boot();
  later.settle();
  EXPECT_EQ(notices(service).size(), 1u);
}

TEST(GdprNotice, BarHeightAndLines) {
  // The height is 10 plus 13 for each line: 23, 36, 49. Several lines are 13 apart and centred 1.5
  // above the middle, so three lines start at -13 - 1.5 = -14.5, while a single line sits at 0. A
  // break at the end adds an empty line that counts like the others.
  struct Case {
    std::string text;
    double height;
    std::vector<double> ys;
  } cases[] = {
      {"One line", 23, {0}},
      {"Two\\nlines", 36, {-8, 5}},
      {"Three\\nshort\\nlines", 49, {-14.5, -1.5, 11.5}},
      {"Ends with a break\\n", 36, {-8, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    NoticeRun run(nullptr);
    run.boot();
    auto& notice = *run.game->lib_gdpr_notice;
    // The y of the answer is an offset from the top of the screen, checked below as top + 7.
    notice.apply_config({{"t", c.text}, {"y", 7}});
    ASSERT_TRUE(run.bar());
    EXPECT_EQ(run.bar()->height(), c.height);
    const auto bounds = run.item("bg").contentBounds();
    const double top = run.game->load_helper().geometry.top;
    EXPECT_NEAR(bounds.yMin, top + 7, 1e-9);
    EXPECT_NEAR(bounds.height(), c.height, 1e-9);
    EXPECT_NEAR(bounds.width(), run.game->load_helper().geometry.screenWidth, 1e-9);
    for (std::size_t i = 0; i < c.ys.size(); ++i)
      EXPECT_NEAR(run.item("gdpr_notice_line_" + std::to_string(i + 1)).y, c.ys[i], 1e-9) << i;
    // The item after the last expected line must not exist, so a surplus line fails the test as
    // well.
    EXPECT_FALSE(run.bar()->items.contains("gdpr_notice_line_" + std::to_string(c.ys.size() + 1)));
  }
}

TEST(GdprNotice, AWideLineShrinksEveryLineAlike) {
  NoticeRun run(nullptr);
  run.boot();
  run.game->lib_gdpr_notice->apply_config({{"t", std::string(200, 'W') + "\\nshort"}});
  auto& first = run.item("gdpr_notice_line_1");
  auto& second = run.item("gdpr_notice_line_2");
  // A line may take up the screen width less 30.
  const double room = run.game->load_helper().geometry.screenWidth - 30;
  EXPECT_LT(first.xScale, 1);
  // width() is the size before scaling, so the product is the width on screen.
  EXPECT_NEAR(first.width() * first.xScale, room, 1e-6);
  // "short" would fit at full size, but takes the scale of the widest line so that the text keeps
  // one size.
  EXPECT_EQ(second.xScale, first.xScale);
  EXPECT_EQ(second.yScale, first.xScale);
}

TEST(GdprNotice, TheBarClosesItselfAfterTtc) {
  NoticeRun run(nullptr);
  run.boot();
  // ttc is in milliseconds. The checks fall at 4990 (still opaque), 5030 (fading) and 5090 (gone).
  run.game->lib_gdpr_notice->apply_config({{"t", "Hello"}, {"ttc", 5000}});
  run.wait(4990);
  ASSERT_TRUE(run.bar());
  EXPECT_NEAR(run.bar()->group()->alpha, 1, 1e-9);
  run.wait(40);
  ASSERT_TRUE(run.bar());  // fading out
  EXPECT_LT(run.bar()->group()->alpha, 1);
  run.wait(60);
  EXPECT_FALSE(run.bar());

  // Zero, a missing value and a text that is no number set no timer: the bar is still up after a
  // minute.
  for (const json& ttc : {json(0), json(), json("soon")}) {
    json answer = {{"t", "Hello"}};
    if (!ttc.is_null()) answer["ttc"] = ttc;
    run.game->lib_gdpr_notice->apply_config(answer);
    run.wait(60000);
    EXPECT_TRUE(run.bar()) << ttc;
  }
}

TEST(GdprNotice, TheBarLinksToThePrivacyPageThroughTheGate) {
  struct Case {
    json pp;
    std::vector<std::string> opened;
  } cases[] = {
      {json(), {"https://www.zelmor-games.com/privacy-policy.shtml"}},
      {"https://privacy.invalid/page", {"https://privacy.invalid/page"}},
      {"http://privacy.invalid/page", {}},
      {"market://details?id=x", {}},
  };
  // Without pp the built-in page opens, and an https address replaces it. The http and market
  // addresses still bring up the question, but confirming it opens nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pp.dump());
    NoticeRun run(nullptr);
    run.boot();
    json answer = {{"t", "Hello"}};
    if (!c.pp.is_null()) answer["pp"] = c.pp;
    run.game->lib_gdpr_notice->apply_config(answer);
    run.wait(100);
    // 100 left of the middle, to hit the bar itself and not its close button.
    run.tap(run.centre("bg").x - 100, run.centre("bg").y);
    ASSERT_EQ(run.engine().alerts().openTitle(), "Confirm");  // the gate is off in this edition
    run.alert(2);
    EXPECT_EQ(run.engine().system().openedUrls(), c.opened);
  }
  // After the close button, a touch on the fading bar does nothing.
  NoticeRun run(nullptr);
  run.boot();
  run.game->lib_gdpr_notice->apply_config({{"t", "Hello"}});
  run.wait(100);
  const auto bar = run.centre("bg");
  run.touch(run.centre("close").x, run.centre("close").y);
  run.release(run.centre("close").x, run.centre("close").y);
  run.tap(bar.x - 100, bar.y);
  EXPECT_FALSE(run.engine().alerts().open());
}

TEST(GdprNotice, TheBarEndsWhenTheTitleHidesAndALateAnswerIsIgnored) {
  NoticeServer service(json{{"t", "Hello"}, {"n", 1}});
  NoticeRun run(service.server.get(), true);
  run.boot();
  ASSERT_TRUE(run.pump_until([&] { return run.seen(); }));
  run.tap(393, 240);  // play: the title hides once the button has bounced
  run.wait(420);
  // The scene change is still running here, so the bar went with the hiding of the title and did
  // not wait for the next scene.
  EXPECT_EQ(run.engine().scenes().transitioning(), true);
  EXPECT_FALSE(run.bar());
  auto& notice = *run.game->lib_gdpr_notice;
  EXPECT_FALSE(notice.started());
  EXPECT_FALSE(run.game->lib_ads->keep_banner_hidden);
  run.wait(20);
  EXPECT_EQ(notices(service).back(), std::string(kConfig) + "&action=close");
  // An answer that comes now is ignored, and the module stays ended for the run.
  engine::HttpResponse late;
  late.status = 200;
  late.body = R"({"t": "Hello"})";
  // Handed straight to the callback. The answer is a good one that would show a bar in a started
  // module, so only the ended state can be what stops it.
  notice.on_config_answer(late);
  EXPECT_TRUE(run.printed_containing("LIB_GDPR_NOTICE: Not initialized on callback"));
  EXPECT_FALSE(run.bar());
}

TEST(GdprNotice, TheMoreGamesPanelOpenedUnderTheBarClosesWithItsOwnButton) {
  NoticeRun run(nullptr);
  run.game->zelmor_settings["disable_remote_config"] = true;
  run.game->zelmor_settings["more_zelmor_games"] = true;
  run.boot();
  run.game->lib_gdpr_notice->apply_config({{"t", "We keep a little data.\\nTap to read how."}});
  run.wait(100);
  // Over every scene and overlay, in the scene manager's top layer.
  EXPECT_EQ(run.bar()->group()->parent(), &run.engine().scenes().layer(engine::SceneManager::Layer::Top));
  // Screenshots are taken only when this variable names a directory; the checks do not depend on
  // them.
  const char* shots = std::getenv("GDPR_SHOTS");
  if (shots) run.screenshot(std::filesystem::path(shots) / "gdpr-over-title.png");
  const auto area = services::visible_area(run.game->screen_origin);
  run.tap(area.right - 88 / 2.0 - 10, area.bottom - 83 / 2.0 + 12);  // the more-games button
  run.wait(1000);
  auto& more_games = *run.game->lib_crosspromo_v3;
  ASSERT_TRUE(more_games.crosspromo_obj);
  const auto close = more_games.crosspromo_obj->items.at("top_close").display()->contentBounds();
  const engine::Point at{(close.xMin + close.xMax) / 2, (close.yMin + close.yMax) / 2};
  // Without this overlap the tap below would prove nothing, as it could not hit the bar.
  ASSERT_LT(at.y, run.item("bg").contentBounds().yMax);  // the bar's band covers the button's middle
  if (shots) run.screenshot(std::filesystem::path(shots) / "gdpr-under-panel.png");

  run.tap(at.x, at.y);
  run.wait(1000);
  // No question opened, so the tap went to the panel's button although the bar is drawn over it.
  EXPECT_FALSE(run.engine().alerts().open());
  EXPECT_FALSE(more_games.crosspromo_obj);
  // With the panel gone the bar is on top again.
  ASSERT_TRUE(run.bar());
  run.tap(run.centre("bg").x - 100, run.centre("bg").y);
  EXPECT_EQ(run.engine().alerts().openTitle(), "Confirm");
}

TEST(GdprNotice, BrokenAnswersShowNothing) {
  // In order: an array, an empty text, no text, a bare string and JSON that is cut off.
  for (const char* body : {R"(["t"])", R"({"t": ""})", R"({"n": 1})", R"("text")", "{\"t\": \"x"}) {
    SCOPED_TRACE(body);
    testing_support::TempDir fixtures;
    // Written as raw text because the last body is not valid JSON and could not be built as a json
    // value.
    std::ofstream(fixtures.path() / "get_gdpr_config.json") << body;
    StandinServer server(fixtures.path());
    NoticeRun run(&server);
    run.boot();
    run.settle();
    run.settle();
    EXPECT_FALSE(run.bar());
    // A broken answer must not mark the notice as seen, or the player would miss it in later runs.
    EXPECT_FALSE(engine::Files::exists(run.documents() / "gdpr_notice.json"));
  }
}

TEST(GdprNoticeSplit, MySplit) {
  using V = std::vector<std::string>;
  EXPECT_EQ(services::my_split("a\\nb\\n\\nc", "\\n"), (V{"a", "b", "", "c"}));
  EXPECT_EQ(services::my_split("abc", "\\n"), V{"abc"});
  EXPECT_EQ(services::my_split("", "\\n"), V{""});
  EXPECT_EQ(services::my_split("a\\n", "\\n"), (V{"a", ""}));
  EXPECT_EQ(services::my_split("x.y", ".", V{"w"}), (V{"w", "x", "y"}));  // literal, appended
}

}  // namespace
