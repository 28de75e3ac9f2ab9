// The toolkit's start-up: the profile is read before the game state loads from it, the game state is
// saved on every suspend and at exit, and the helpers it publishes work over the run's engine.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ToolkitHarness.h"
#include "engine/Files.h"
#include "game/Game.h"
#include "game/TrunelLib/Helper.h"

namespace TrunelLib {
namespace {

using nlohmann::json;

// A game state of two stored fields, recording when it is asked to load and save.
struct CoinState : GameState {
  Helper* helper = nullptr;
  int score = 0;
  bool soundOn = true;
  std::vector<std::string> calls;
  void load() override {
    calls.push_back("load");
    score = helper->loadAttribute("M.score", 5).get<int>();
    soundOn = helper->loadAttribute("M.volume", 1).get<int>() != 0;
  }
  void save() override {
    calls.push_back("save");
    helper->saveAttribute("M.score", score);
    helper->saveAttribute("M.volume", soundOn ? 1 : 0);
  }
};

class HelperTest : public ::testing::Test {
 protected:
  std::unique_ptr<Helper> start() {
    auto helper = std::make_unique<Helper>(h.engine, [this] { return state.soundOn; });
    state.helper = helper.get();
    helper->start(state);
    return helper;
  }
  json profileFile() {
    return json::parse(engine::Files::read(h.engine.files().documentPath(Data::kProfileFile)).value());
  }

  testing::ToolkitHarness h;
  CoinState state;
};

TEST_F(HelperTest, AFreshInstallLoadsDefaultsAndTheFirstSuspendCreatesTheProfile) {
  const auto helper = start();
  EXPECT_EQ(state.calls, (std::vector<std::string>{"load"}));
  EXPECT_EQ(state.score, 5);
  EXPECT_FALSE(engine::Files::exists(h.engine.files().documentPath(Data::kProfileFile)));
  state.score = 6;
  h.engine.suspend();
  EXPECT_EQ(profileFile(), json({{"M.score", 6}, {"M.volume", 1}}));
}

TEST_F(HelperTest, TheGameStateIsSavedOnEverySuspendAndAtExitOnly) {
  std::ofstream(h.engine.files().documentPath(Data::kProfileFile)) << R"({"M.score": 11, "M.volume": 0})";
  const auto helper = start();
  EXPECT_EQ(state.score, 11);
  EXPECT_FALSE(state.soundOn);
  h.engine.start();
  h.engine.suspend();
  h.engine.resume(4000);
  h.engine.suspend();
  h.engine.resume(10);
  state.score = 12;
  h.engine.exit();
  EXPECT_EQ(state.calls, (std::vector<std::string>{"load", "save", "save", "save"}));
  EXPECT_EQ(profileFile()["M.score"], 12);
}

TEST_F(HelperTest, PublishesTheGeometryOfTheRunsScreen) {
  const auto helper = start();
  const ScreenGeometry expected = screen_geometry(h.engine.screen());
  EXPECT_EQ(helper->geometry.screenWidth, expected.screenWidth);
  EXPECT_EQ(helper->geometry.left, expected.left);
  EXPECT_EQ(helper->geometry.centerX, 240);
  EXPECT_EQ(h.printedCount("screenWidth: "), 1);
}

TEST_F(HelperTest, TheSoundHelperFollowsTheGameStatesSwitch) {
  const auto helper = start();
  EXPECT_EQ(h.engine.audio().reservedChannels(), 5);
  // No sound files in this run: the switch decides whether the file is even looked for.
  state.soundOn = false;
  EXPECT_EQ(helper->AudioUtils.playSound("sounds/snd_generic.ogg"), 0);
  EXPECT_TRUE(helper->AudioUtils.game_sounds.empty());
  state.soundOn = true;
  helper->AudioUtils.playSound("sounds/snd_generic.ogg");
  EXPECT_EQ(helper->AudioUtils.game_sounds.size(), 1u);
}

TEST_F(HelperTest, TheGameObjectLoadsTheToolkitOnce) {
  game::Game game(h.engine);
  EXPECT_EQ(game.loadAttribute("M.score", 5), 5);
  TrunelLib::Helper& helper = game.load_helper();
  EXPECT_EQ(&game.load_helper(), &helper);
  game.saveAttribute("M.score", 7);
  EXPECT_EQ(game.loadAttribute("M.score", 5), 7);
  EXPECT_EQ(profileFile(), json({{"M.score", 7}}));
}

}  // namespace
}  // namespace TrunelLib
