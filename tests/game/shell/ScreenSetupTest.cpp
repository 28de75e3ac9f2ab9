/*
 * Checks how the shell fits itself to a device: letterbox bars and the clamped screen origin,
 * anchors from named reference points, the text offset on iOS, immersive mode on Android and the
 * slots of the outline effect. The fixture tests boot a fresh engine and game for each device or
 * screen shape and then build the shell helper under test on top of them. The last test takes the
 * program's own boot path instead and reads the result from a dumped scene tree.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ShellFixture.h"
#include "game/shell/Main.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/lib_system_ui.h"
#include "game/shell/refPointConversions.h"
#include "game/shell/shader_outline_text.h"
#include "support/EngineFixture.h"

namespace {

class ScreenSetup : public shell_test::ShellFixture {};

TEST_F(ScreenSetup, TheLetterboxCoversWhatLiesBeyondTheDesignAreaAndClampsTheOrigin) {
  struct Case {
    const char* shape;
    int w, h;
    std::vector<std::string> bars;
    double origin_x, origin_y;
  };
  // The content is 480 by 320 units, scaled by the smaller of the two pixel ratios and centred.
  // For 2520x1080 that is 1080 / 320 = 3.375, giving a width of 746.67 and a left edge of -133.33,
  // which is clamped to -112. For 1280x1024 the scale is 2.667, the height 384 and the top edge
  // -32, clamped to -20. The 4:3 screen ends exactly at -20 and so needs no bars.
  const std::vector<Case> cases = {
      {"21:9 phone", 2520, 1080, {"letterbox_left", "letterbox_right"}, -112, 0},
      {"16:9 phone", 1920, 1080, {}, (480 - 1920 / 3.375) / 2, 0},
      {"5:4 tablet", 1280, 1024, {"letterbox_bottom", "letterbox_top"}, 0, -20},
      {"4:3 tablet", 1024, 768, {}, 0, -20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    boot("simulator", true, c.w, c.h);
    // Built inside the loop, so it is gone before the next boot destroys the engine it was given.
    // Its construction also clamps the game's screen_origin, which is read below.
    shell::LibOverlay overlay(*engine, game->zelmor_settings, game->screen_origin);
    // The area spans -112 to 592 across and -20 to 340 down, whatever the screen's shape; the bar
    // edges below are measured against these four numbers.
    EXPECT_DOUBLE_EQ(overlay.area().x0, -112);
    EXPECT_DOUBLE_EQ(overlay.area().y0, -20);
    EXPECT_DOUBLE_EQ(overlay.area().width, 704);
    EXPECT_DOUBLE_EQ(overlay.area().height, 360);
    EXPECT_NEAR(game->screen_origin.x, c.origin_x, 1e-9);
    EXPECT_NEAR(game->screen_origin.y, c.origin_y, 1e-9);
    std::vector<std::string> names;
    // A screen that fits may have no bar group at all, which counts the same as an empty one. The
    // names are compared in child order.
    if (overlay.bars())
      for (const auto& bar : overlay.bars()->children()) names.push_back(bar->name);
    EXPECT_EQ(names, c.bars);
    if (!overlay.bars()) continue;
    const auto& screen = engine->screen();
    // The screen keeps its true, unclamped edges, while game->screen_origin holds the clamped
    // ones. Each bar fills the strip between the two, on the 21:9 phone from -133.33 to -112.
    const double left = screen.screenOriginX(), top = screen.screenOriginY();
    for (const auto& bar : overlay.bars()->children()) {
      const auto b = bar->contentBounds();
      SCOPED_TRACE(bar->name);
      EXPECT_EQ(bar->fillColor(), (engine::Color{0, 0, 0, 1}));
      if (bar->name == "letterbox_left") {
        EXPECT_NEAR(b.xMin, left, 1e-9);
        EXPECT_NEAR(b.xMax, -112, 1e-9);
      } else if (bar->name == "letterbox_right") {
        EXPECT_NEAR(b.xMin, 592, 1e-9);
        // The content is centred, so the right edge mirrors the left one: 480 + 133.33 = 613.33.
        EXPECT_NEAR(b.xMax, 480 - left, 1e-9);
      } else if (bar->name == "letterbox_top") {
        EXPECT_NEAR(b.yMin, top, 1e-9);
        EXPECT_NEAR(b.yMax, -20, 1e-9);
      } else {
        EXPECT_NEAR(b.yMin, 340, 1e-9);
        EXPECT_NEAR(b.yMax, 320 - top, 1e-9);
      }
    }
  }
}

TEST_F(ScreenSetup, TheBarsStayAboveEveryScene) {
  boot("simulator", true, 2520, 1080);
  shell::LibOverlay overlay(*engine, game->zelmor_settings, game->screen_origin);
  auto later = engine->stage().newGroup(&engine->stage().root());  // a scene's view, inserted later
  later->toFront();
  // The order is read only after engine time has passed, so the layer may regain its place during
  // a frame rather than at once.
  run(20);
  auto& root = engine->stage().root();
  const auto& top = engine->scenes().layer(engine::SceneManager::Layer::AboveAll);
  EXPECT_EQ(root.child(root.numChildren() - 1).get(), &top);
  EXPECT_EQ(overlay.bars()->parent(), &top);
}

TEST_F(ScreenSetup, NamedReferencePointsSetAnchorsAndAnythingElseCentres) {
  boot();
  auto obj = engine->stage().newRect(nullptr, 0, 0, 10, 10);
  struct Case {
    const char* point;
    double x, y;
  };
  // Names are matched with their exact case: TopLeft centres the object just as an unknown word
  // does.
  for (const auto& c : std::vector<Case>{{"topLeft", 0, 0},
                                         {"topCenter", 0.5, 0},
                                         {"topRight", 1, 0},
                                         {"centerLeft", 0, 0.5},
                                         {"center", 0.5, 0.5},
                                         {"centerRight", 1, 0.5},
                                         {"bottomLeft", 0, 1},
                                         {"bottomCenter", 0.5, 1},
                                         {"bottomRight", 1, 1},
                                         {"TopLeft", 0.5, 0.5},
                                         {"", 0.5, 0.5},
                                         {"middle", 0.5, 0.5}}) {
    SCOPED_TRACE(c.point);
    // No reference point gives 0.123, so a call that left an anchor untouched would be noticed,
    // even where the result is the centre.
    obj->anchorX = obj->anchorY = 0.123;
    shell::setReferencePoint(*obj, c.point);
    EXPECT_EQ(obj->anchorX, c.x);
    EXPECT_EQ(obj->anchorY, c.y);
  }
  shell::setAnchors(*obj, "bottomRight");
  EXPECT_EQ(obj->anchorX, 1);
}

TEST_F(ScreenSetup, TextsStandHalfAUnitHigherOnIosOnly) {
  for (const auto* device : {"ios", "android", "simulator"}) {
    SCOPED_TRACE(device);
    boot(device);
    engine::TextOptions opts;
    opts.text = "Hi";
    opts.y = 100;
    // Has to come before newText: the test expects the shift on a text created after the install,
    // 100 - 0.5 = 99.5 on iOS.
    shell::install_text_offset(*engine);
    auto text = engine->stage().newText(nullptr, opts);
    EXPECT_DOUBLE_EQ(text->y, std::string(device) == "ios" ? 99.5 : 100);
  }
}

TEST_F(ScreenSetup, ImmersiveModeFromTheMinimumApiLevelAtStartAfterAlertsAndOnResume) {
  struct Case {
    const char* device;
    int api;
    bool immersive;
  };
  for (const auto& c : std::vector<Case>{{"android", 18, false}, {"android", 19, true}, {"ios", 0, false}}) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.api));
    boot(c.device);
    // Set before LibSystemUi is built, as active() is expected to reflect this level straight
    // after construction. The boundary lies between 18 and 19.
    engine->system().mutableInfo().androidApiLevel = c.api;
    auto& system = engine->system();
    shell::LibSystemUi ui(
        *engine, game->zelmor_settings,
        shell::DebugLog(engine->log(), engine->clock(), game->zelmor_settings, "LIB_SYSTEM_UI"));
    const std::string expected = c.immersive ? "immersiveSticky" : "default";
    EXPECT_EQ(ui.active(), c.immersive);
    EXPECT_EQ(system.systemUiVisibility(), expected);

    // Visibility is put back to default before each trigger, so that a value left by the previous
    // step cannot satisfy the next check.
    system.setSystemUiVisibility("default");
    engine->resume(60);
    EXPECT_EQ(system.systemUiVisibility(), expected);

    system.setSystemUiVisibility("default");
    std::string seen_in_listener;
    engine->alerts().show("Title", "Message", {"OK"},
                          [&](int) { seen_in_listener = system.systemUiVisibility(); });
    engine->alerts().answer(1);
    EXPECT_EQ(seen_in_listener, "default");  // the caller's listener runs first
    EXPECT_EQ(system.systemUiVisibility(), expected);

    system.setSystemUiVisibility("default");
    // An alert shown with an empty listener must still restore the mode when it is answered.
    engine->alerts().show("No listener", "", {"OK"}, {});
    engine->alerts().answer(1);
    EXPECT_EQ(system.systemUiVisibility(), expected);
  }
}

TEST(OutlineEffect, IsDescribedWithItsFourSlots) {
  // The number of slots is asserted first because the checks after it index into params.
  const auto def = shell::outline_text_effect();
  EXPECT_EQ(def.full_name(), "filter.custom.outline_text");
  EXPECT_FALSE(def.time_dependent);
  ASSERT_EQ(def.params.size(), 4u);
  EXPECT_EQ(def.params[0].name, "width");
  EXPECT_EQ(def.params[0].default_value, 1);
  EXPECT_EQ(def.params[0].max, 1000);
  EXPECT_EQ(def.params[1].name, "height");
  EXPECT_EQ(def.params[3].default_value, 0);
}

// The program's own boot through the driver, on a screen wider than the design area.
TEST(Boot, AScriptedRunReachesTheTitleWithTheLetterboxInItsDump) {
  testing_support::EngineHarness harness;
  // The pixel size is set before the game is created, so the whole boot sees the wide screen.
  harness.engine().screen().setPixelSize(2520, 1080);
  // Declared after the harness and therefore destroyed before it, while the engine it refers to
  // still exists.
  game::Game game(harness.engine(), "play");
  harness.engine().start();
  shell::load_main(game);
  const auto file = harness.documents() / "tree.json";
  // The script returns nullopt when every step succeeds; on failure the assertion stops the test
  // before the dump is opened.
  ASSERT_EQ(harness.script("wait 300\nexpect-scene scripts.FirstScreenScene\ndump " + file.string() + "\n"),
            std::nullopt);
  std::ifstream in(file);
  const auto tree = nlohmann::json::parse(in);
  EXPECT_EQ(tree["scene"], "scripts.FirstScreenScene");
  const auto bars = testing_support::find_node(tree["root"], "name", "letterbox");
  ASSERT_TRUE(bars.is_object());
  ASSERT_EQ(bars["children"].size(), 2u);
  EXPECT_EQ(bars["children"][0]["name"], "letterbox_left");
  EXPECT_NEAR(bars["children"][0]["bounds"]["xMax"].get<double>(), -112, 1e-6);
  EXPECT_TRUE(testing_support::find_node(tree["root"], "name", "title").is_object());
  const auto& root_children = tree["root"]["children"];
  ASSERT_FALSE(root_children.empty());
  // The last child of the root is the one drawn on top.
  EXPECT_EQ(root_children.back()["name"], "above everything");  // above the title's view
  EXPECT_EQ(root_children.back()["children"][0]["name"], "letterbox");
  EXPECT_TRUE(std::filesystem::exists(harness.documents() / "session.dat"));
  harness.engine().exit();
}

}  // namespace
