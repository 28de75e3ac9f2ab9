// The creative carousel: opened from the hub's icon at its app, turned by flicks, drags and arrows, its
// impressions on the service stand-in, its download button behind the parental gate, and its closing.
#include <gtest/gtest.h>

#include <cmath>

#include "CrosspromoHarness.h"
#include "GateDriver.h"
#include "game/scripts/TakeAnOrderScene.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_icon_button.h"
#include "game/services/lib_crosspromo_icon_carousel.h"

namespace {

using crosspromo_test::CrossRun;
using crosspromo_test::host_of;
using crosspromo_test::seed_crosspromo;
using nlohmann::json;
using services::CrosspromoCarousel;
using testing_support::StandinServer;

// The creatives' skus in list order: pony, duck, snail.
const char* const kPony = "com.zelmor.ponyranch";

struct CarouselRun : CrossRun {
  explicit CarouselRun(StandinServer* server, const std::function<void(json&)>& edit = {})
      : CrossRun({.server = server, .debug = false}) {
    game->zelmor_settings["show_crosspromo_icon"] = true;
    seed_crosspromo(*this, server ? host_of(*server) : "cdn.invalid", edit);
    // As on the hub: the icon's start reads the stored list the carousel copies.
    icon = module().new_crosspromo_button();
    icon->group()->x = 400;
    icon->group()->y = 60;
  }
  ~CarouselRun() { icon->destroy(); }
  services::LibCrosspromoIcon& module() { return game->load_lib_crosspromo_icon(); }
  // Opens at an app and waits for the fade-in.
  std::shared_ptr<CrosspromoCarousel> open(const std::string& sku = kPony) {
    auto carousel = module().new_crosspromo(sku);
    wait(217);
    return carousel;
  }
  std::size_t impressions(const std::string& app) const {
    return requests("GET /zelmor_igxp_view.php?app=" + app).size();
  }
  std::shared_ptr<services::CrosspromoIconButton> icon;
};

int lit_dot(const CrosspromoCarousel& carousel) {
  const auto& dots = carousel.items.at("dots").managed;
  for (int i = 1; dots->items.contains("dot_full_" + std::to_string(i)); ++i)
    if (dots->items.at("dot_full_" + std::to_string(i)).object->isVisible) return i;
  return 0;
}

TEST(CrosspromoCarousel, FlicksSlideAWholeCreativeAndDragsSnapToTheNearestOne) {
  StandinServer server;
  CarouselRun run(&server);
  struct Case {
    const char* name;
    double x1, y1, x2, y2, ms;
    int middle;              // the creative that settles in the middle
    double settle_ms;        // after the release
    const char* impression;  // the app whose impression goes out, none when it settles back
  };
  const Case cases[] = {
      {"a flick to the right brings the previous (the last after the first)", 240, 160, 300, 165, 100, 3, 500,
       "snail"},
      {"a flick to the left brings the next", 240, 160, 180, 160, 100, 2, 500, "duck"},
      {"a slow drag past half snaps onto the neighbour", 100, 160, 360, 160, 800, 3, 220 + 100, "snail"},
      {"a slow drag short of half snaps back", 200, 160, 300, 160, 800, 1, 100 + 100, nullptr},
      {"a steep flick snaps back", 240, 100, 260, 200, 100, 1, 20 + 100, nullptr},
  };
  std::size_t openings = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto carousel = run.open();
    // Every opening sends the impression of the creative it opens at.
    ASSERT_TRUE(run.served("app=pony", ++openings));
    const std::size_t before = c.impression ? run.impressions(c.impression) : 0;
    run.drag(c.x1, c.y1, c.x2, c.y2, c.ms);
    run.wait(c.settle_ms - 40);
    EXPECT_NE(carousel->creative(c.middle)->offset(), 0);  // still on its way
    run.wait(57);
    EXPECT_EQ(carousel->get_middle_creative().first, c.middle);
    EXPECT_DOUBLE_EQ(carousel->creative(c.middle)->offset(), 0);
    EXPECT_EQ(lit_dot(*carousel), c.middle);
    EXPECT_EQ(carousel->current_creative_id, c.impression ? c.middle : 1);
    if (c.impression) {
      EXPECT_TRUE(run.served(std::string("app=") + c.impression, before + 1));
    }
    run.pump(100);
    EXPECT_EQ(run.impressions("pony"), openings);  // settling back sends nothing
    run.module().destroy();
  }
}

TEST(CrosspromoCarousel, ArrowsTurnTheRingAndATapDuringASlideDoesNothing) {
  CarouselRun run(nullptr);
  auto carousel = run.open();
  run.tap(460, 160);  // the right arrow: the next app
  run.wait(100);
  run.tap(460, 160);  // during the slide
  run.wait(450);
  EXPECT_EQ(carousel->get_middle_creative().first, 2);
  EXPECT_FALSE(carousel->arrows_disabled);
  run.tap(20, 160);  // the left arrow: back
  run.wait(550);
  run.tap(20, 160);  // and the last app after the first
  run.wait(550);
  EXPECT_EQ(carousel->get_middle_creative().first, 3);
  EXPECT_EQ(lit_dot(*carousel), 3);
  // A drag that begins during a slide stops it where it is and goes on from there.
  run.tap(460, 160);
  run.wait(250);
  const double stopped = carousel->creative(3)->offset();
  run.touch(240, 160);
  run.wait(50);
  EXPECT_DOUBLE_EQ(carousel->creative(3)->offset(), stopped);
  EXPECT_FALSE(carousel->arrows_disabled);
  run.release(240, 160);
  run.wait(600);
  EXPECT_DOUBLE_EQ(carousel->creative(carousel->get_middle_creative().first)->offset(), 0);
}

TEST(CrosspromoCarousel, AListOfHundredsShowsItsFirstAppsWithEveryDotOnScreen) {
  CarouselRun run(nullptr, [](json& d) {
    json many = json::array();
    for (int i = 0; i < 750; ++i) {
      json entry = d["assets_data"][i % 3];
      entry["position"] = i + 1;
      if (i >= 3) entry["app_sku"] = "com.zelmor.app" + std::to_string(i);
      many.push_back(entry);
    }
    d["assets_data"] = many;
  });
  auto carousel = run.open();
  const auto& dots = *carousel->items.at("dots").managed;
  const auto shown = static_cast<int>(services::kMaxListedApps);
  EXPECT_TRUE(dots.items.contains("dot_full_" + std::to_string(shown)));
  EXPECT_FALSE(dots.items.contains("dot_full_" + std::to_string(shown + 1)));
  const auto area = services::visible_area(run.game->screen_origin);
  for (const auto& [name, dot] : dots.items) {
    const auto b = dot.display()->contentBounds();
    EXPECT_GE(b.xMin, area.left) << name;
    EXPECT_LE(b.xMax, area.right) << name;
  }
}

TEST(CrosspromoCarousel, ListsOfOneAndTwo) {
  {
    CarouselRun run(nullptr, [](json& d) { d["assets_data"] = json::array({d["assets_data"][0]}); });
    auto carousel = run.open();
    EXPECT_EQ(carousel->count(), 1);
    EXPECT_FALSE(carousel->items.contains("arrow_left"));
    EXPECT_FALSE(carousel->items.contains("dots"));
    run.drag(100, 160, 400, 160, 300);
    run.wait(500);
    EXPECT_DOUBLE_EQ(carousel->creative(1)->offset(), 0);
  }
  CarouselRun run(nullptr, [](json& d) { d["assets_data"].erase(2); });
  auto carousel = run.open();
  // The one neighbour moves to the side the middle is dragged away from.
  run.touch(240, 160);
  run.move(300, 160);
  EXPECT_DOUBLE_EQ(carousel->creative(2)->offset(), 60 - 480);
  run.move(180, 160);
  EXPECT_DOUBLE_EQ(carousel->creative(2)->offset(), -60 + 480);
  run.release(180, 160);
}

TEST(CrosspromoCarousel, TheDownloadButtonOpensOnlySafeStoreLinksThroughTheGate) {
  struct Case {
    const char* name;
    bool gate;
    std::string app_url;
    bool opens;
  };
  const Case cases[] = {
      {"gate off, store page", false, "https://store.invalid/apps/com.zelmor.ponyranch", true},
      {"gate off, a store scheme", false, "market://details?id=com.zelmor.ponyranch", true},
      {"gate off, plain http", false, "http://store.invalid/apps/x", false},
      {"gate off, a script", false, "javascript:alert(1)", false},
      {"gate on, answered", true, "https://store.invalid/apps/com.zelmor.ponyranch", true},
      {"no app_url", false, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CarouselRun run(nullptr, [&](json& d) {
      if (c.app_url.empty())
        d["assets_data"][0].erase("app_url");
      else
        d["assets_data"][0]["app_url"] = c.app_url;
    });
    if (c.gate) {
      run.game->zelmor_settings["parental_gate"] = true;
      run.game->parental_gate = std::make_unique<services::ParentalGate>(*run.game);
    }
    auto carousel = run.open();
    // The button lies 0.55 x its size + 5 inside the bottom right corner.
    run.tap(480 - (0.55 * 180 + 5), 320 - (0.55 * 56 + 5));
    EXPECT_FALSE(carousel->enabled);  // while it bounces
    run.wait(200);
    EXPECT_TRUE(run.engine().system().openedUrls().empty());
    run.wait(100);  // 80, 70 and 60 ms, each to the next frame, then one more
    EXPECT_TRUE(carousel->enabled);
    ASSERT_EQ(run.logged("crosspromo_creative_touched").size(), 1u);
    EXPECT_EQ(run.logged("crosspromo_creative_touched")[0]["app_name"], "Pony Ranch");
    if (c.gate) {
      auto& gate = *run.game->parental_gate;
      ASSERT_TRUE(gate.is_open());
      EXPECT_TRUE(run.engine().system().openedUrls().empty());  // nothing leaves before the answer
      services_test::answer_gate(run, *gate.dialog(), std::to_string(gate.dialog()->question().sum));
      run.wait(1100);
    }
    EXPECT_EQ(run.engine().system().openedUrls(),
              c.opens ? std::vector<std::string>{c.app_url} : std::vector<std::string>{});
    EXPECT_TRUE(run.module().crosspromo_obj);  // the carousel stays open
  }
}

TEST(CrosspromoCarousel, TheBackKeyClosesItEvenWhileItFadesInAndTheIconMovesOn250MsLater) {
  CarouselRun run(nullptr);
  auto& module = run.module();
  auto& button = run.icon;
  ASSERT_TRUE(button->group()->isVisible);
  auto carousel = module.new_crosspromo("com.zelmor.duckpond");
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_EQ(carousel->get_middle_creative().first, 2);  // opened at its app
  run.wait(50);
  EXPECT_TRUE(run.key("back"));
  run.wait(217);
  EXPECT_TRUE(carousel->destroyed());
  EXPECT_FALSE(module.crosspromo_obj);
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_FALSE(run.key("back"));  // the key is the scenes' again
  EXPECT_TRUE(button->items["crosspromo_icon_1"].object->isVisible);
  run.wait(250);
  EXPECT_TRUE(button->items["crosspromo_icon_2"].object->isVisible);
}

TEST(CrosspromoCarousel, TheHubsIconBesideTheCoinsOpensItAtTheAppItShows) {
  StandinServer server;
  CrossRun run({.server = &server, .debug = false});
  run.game->zelmor_settings["show_crosspromo_icon"] = true;
  run.game->zelmor_settings["disable_remote_config"] = true;
  seed_crosspromo(run, host_of(server));
  run.boot();
  const auto error =
      run.script("tap 393 240\nwait 1500\nexpect-scene scripts.TakeAnOrderScene\nkey back\nwait 500\n");
  ASSERT_FALSE(error) << *error;
  auto* hub = dynamic_cast<scripts::TakeAnOrderScene*>(run.engine().scenes().current());
  ASSERT_TRUE(hub);
  const auto icon = testing_support::find_node(run.dump()["root"], "name", "button_crosspromo");
  ASSERT_FALSE(icon.is_null());
  EXPECT_TRUE(icon["visible"]);
  EXPECT_DOUBLE_EQ(icon["x"], hub->coinUi->x - 21);
  EXPECT_DOUBLE_EQ(icon["y"], hub->coinUi->y + 39);

  const auto [x, y] = run.centre_of("button_crosspromo");
  run.tap(x, y);
  run.wait(300);
  auto carousel = run.game->lib_crosspromo_icon->crosspromo_obj;
  ASSERT_TRUE(carousel);
  EXPECT_EQ(carousel->get_middle_creative().first, 1);  // the pony's icon showed
  EXPECT_EQ(run.logged("crosspromo_opened").size(), 1u);
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
  run.wait(200);
  ASSERT_TRUE(run.screenshot(testing_support::binary_dir() / "crosspromo_carousel.png"));
  // The hub beneath takes no touch; the back key closes the carousel and leaves the hub where it is.
  EXPECT_TRUE(run.key("back"));
  run.wait(250);
  EXPECT_FALSE(run.game->lib_crosspromo_icon->crosspromo_obj);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_FALSE(run.engine().alerts().open());
}

}  // namespace
