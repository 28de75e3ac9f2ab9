/*
 * Drives a running engine with text scripts and synthetic input and compares the results with
 * exact values. Before each test the demo scene is registered and made current, so scripts can
 * address its button at known coordinates. A script returns nothing on success and otherwise one
 * message with the number of the failing line. Effects are read back through the JSON tree dump,
 * recorded listener calls and the engine clock, which moves only as far as the commands make it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Driver.h"
#include "support/DemoScene.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::find_node;

class DriverTest : public testing_support::EngineFixture {
 protected:
  void SetUp() override {
    // The scene has to be registered under its name before gotoScene can look that name up.
    engine().scenes().add(testing_support::DemoScene::kName, std::make_unique<testing_support::DemoScene>());
    engine().scenes().gotoScene(testing_support::DemoScene::kName);
  }
};

TEST_F(DriverTest, AScriptTapsTheDemoButtonAndDumpsTheTree) {
  const auto file = documents() / "tree.json";
  // Text after a # is dropped, both on a line of its own and behind a command. The file is
  // complete once the script returns, so it can be parsed straight away.
  ASSERT_EQ(script("# press the button once\n"
                   "tap 240 160   # its centre\n"
                   "wait 500\n"
                   "dump " +
                   file.string() +
                   "\n"
                   "expect-scene engine.demo\n"),
            std::nullopt);
  std::ifstream in(file);
  const auto tree = nlohmann::json::parse(in);
  // Only the wait takes engine time: the tap, the dump and the scene check add nothing to the 500
  // ms.
  EXPECT_DOUBLE_EQ(tree["time_ms"].get<double>(), 500);
  EXPECT_EQ(tree["scene"], "engine.demo");
  EXPECT_EQ(tree["overlay"], "");
  EXPECT_EQ(tree["root"]["type"], "group");

  const auto label = find_node(tree["root"], "name", "buttonLabel");
  ASSERT_TRUE(label.is_object());
  EXPECT_EQ(label["type"], "text");
  EXPECT_EQ(label["text"], "Tapped 1");

  const auto button = find_node(tree["root"], "name", "button");
  ASSERT_TRUE(button.is_object());
  EXPECT_DOUBLE_EQ(button["x"].get<double>(), 240);
  EXPECT_DOUBLE_EQ(button["y"].get<double>(), 160);
  // The bounds are centred on the button's position: 240 - 85 = 155 and 240 + 85 = 325 across, 160
  // - 26 = 134 and 160 + 26 = 186 down.
  EXPECT_NEAR(button["bounds"]["xMin"].get<double>(), 155, 1e-9);
  EXPECT_NEAR(button["bounds"]["xMax"].get<double>(), 325, 1e-9);
  EXPECT_NEAR(button["bounds"]["yMin"].get<double>(), 134, 1e-9);
  EXPECT_NEAR(button["bounds"]["yMax"].get<double>(), 186, 1e-9);
  EXPECT_EQ(button["alpha"], 1.0);
  EXPECT_EQ(button["visible"], true);
  EXPECT_TRUE(button["children"].is_array());
  // Only text nodes carry a "text" key; a group leaves it out rather than writing an empty string.
  EXPECT_FALSE(button.contains("text"));

  const auto flower = find_node(tree["root"], "name", "flower");
  ASSERT_TRUE(flower.is_object());
  EXPECT_EQ(flower["children"].size(), 7u);
}

TEST_F(DriverTest, ImagesAndSpritesAreDumpedWithTheirResourcePath) {
  stage().newImageRect(nullptr, "images/absent.png", 10, 10)->name = "pic";
  const auto node = find_node(dump()["root"], "name", "pic");
  EXPECT_EQ(node["type"], "image");
  EXPECT_EQ(node["image"], "images/absent.png");
}

TEST_F(DriverTest, DragsMoveOnceAFrame) {
  // The pad is centred at 240,160 and covers 0 to 480 by 0 to 320, so the whole drag stays on it.
  auto pad = stage().newRect(nullptr, 240, 160, 480, 320);
  std::vector<engine::TouchEvent> seen;
  pad->addTouchListener([&](const engine::TouchEvent& e) {
    seen.push_back(e);
    return true;
  });
  drag(100, 100, 200, 150, 100);
  EXPECT_NEAR(engine().clock().nowMs(), 100, 1e-6);
  ASSERT_EQ(seen.size(), 1u + 6 + 1);  // began, six moves at 60 fps, ended
  EXPECT_EQ(seen.front().phase, engine::TouchPhase::Began);
  EXPECT_EQ(seen[1].phase, engine::TouchPhase::Moved);
  // Index 0 is the began event, so index 6 is the last of the six moves, and it lands exactly on
  // the end point.
  EXPECT_NEAR(seen[6].x, 200, 1e-9);
  EXPECT_NEAR(seen[6].y, 150, 1e-9);
  EXPECT_EQ(seen.back().phase, engine::TouchPhase::Ended);
}

TEST_F(DriverTest, KeysAlertsAndSystemEvents) {
  std::vector<std::string> keys;
  engine().events().addKeyListener([&](const engine::KeyEvent& e) {
    keys.push_back(e.keyName + (e.phase == engine::KeyPhase::Down ? " down" : " up"));
    return true;
  });
  std::vector<std::string> system;
  engine().events().addEventListener("system", [&](const nlohmann::json& e) { system.push_back(e["type"]); });
  int answered = -1;
  engine().alerts().show("Grown-ups only", "Ask a parent", {"Cancel", "OK"}, [&](int i) { answered = i; });
  const double epoch = engine().clock().epochExact();

  // The alert command counts buttons from 1, so 2 picks "OK". Resume takes seconds, and the other
  // commands leave the epoch alone, hence a difference of exactly 3600.
  ASSERT_EQ(script("key back\nalert 2\nsuspend\nresume 3600\n"), std::nullopt);
  EXPECT_EQ(keys, (std::vector<std::string>{"back down", "back up"}));
  EXPECT_EQ(answered, 2);
  EXPECT_EQ(system, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
  EXPECT_NEAR(engine().clock().epochExact() - epoch, 3600, 1e-6);
}

TEST_F(DriverTest, ScriptErrorsNameTheirLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"wait 10\nfly 3 4\n", "line 2: unknown command fly"},
      {"tap 10\n", "line 1: usage: tap X Y"},
      {"tap 10 ten\n", "line 1: usage: tap X Y"},
      {"wait -5\n", "line 1: usage: wait MS"},
      {"wait 1e308\n", "line 1: usage: wait MS"},     // would never end
      {"wait 86400001\n", "line 1: usage: wait MS"},  // longer than a day: suspend and resume
      {"drag 0 0 9 9 1e308\n", "line 1: usage: drag X1 Y1 X2 Y2 MS"},
      {"resume -5\n", "line 1: usage: resume SECONDS"},  // the clock never goes back
      {"resume 1e300\n", "line 1: usage: resume SECONDS"},
      {"resume 253402300799\n", "line 1: usage: resume SECONDS"},  // past the year 9999 from now
      {"\n# nothing\nalert 1\n", "line 3: no native alert is open"},
      {"expect-scene shell.main\n", "line 1: expected scene shell.main, current scene is engine.demo"},
      {"dump\n", "line 1: usage: dump FILE"},
  };
  // The tolerance of 0.02 s below leaves room for the first case's 10 ms and for nothing larger.
  const double epoch = engine().clock().epochExact();
  for (const auto& [text, error] : cases) EXPECT_EQ(script(text), error) << text;
  // No refused wait or resume moved the clock (the first case's "wait 10" is the only time that passed).
  EXPECT_NEAR(engine().clock().epochExact(), epoch, 0.02);
}

TEST_F(DriverTest, QuitEndsTheScriptAndRaisesExit) {
  std::vector<std::string> system;
  engine().events().addEventListener("system", [&](const nlohmann::json& e) { system.push_back(e["type"]); });
  // The second line is an unknown command, so a result without an error proves that nothing after
  // quit is run.
  EXPECT_EQ(script("quit\nfly away\n"), std::nullopt);
  EXPECT_TRUE(driver().finished());
  EXPECT_EQ(system, (std::vector<std::string>{"applicationExit"}));
}

}  // namespace
