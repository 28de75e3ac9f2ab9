/*
 * Checks what the game's settings and globals hold once it has been built. The edition option must
 * arrive as the targetPlatform setting, and the debug flag must reach both the log and the
 * settings. The tests go through ShellRun, except the muting one, which builds engine and game by
 * hand.
 */
#include <gtest/gtest.h>

#include "ShellTestRun.h"
#include "game/shell/settings.h"
#include "game/shell/utils.h"

using shell_test::RunOptions;
using shell_test::ShellRun;

TEST(Game, EveryEditionCanBeChosen) {
  for (const auto& edition : shell::editions()) {
    ShellRun run(RunOptions{.edition = edition});
    EXPECT_EQ(run.game->zelmor_settings["targetPlatform"], edition);
  }
  // An edition outside the list does not stop the start; the setting falls back to play.
  ShellRun unknown(RunOptions{.edition = "desktop"});
  EXPECT_EQ(unknown.game->zelmor_settings["targetPlatform"], "play");
}

TEST(Game, ReleaseRunsAreMuted) {
  testing_support::TempDir dir;
  for (bool debug : {false, true}) {
    engine::EngineConfig config;
    config.environment = {};  // the machine's locale stays out of the tests
    config.documents = dir.path();
    config.debug = debug;
    engine::Engine engine(config);
    game::Game g(engine);
    EXPECT_EQ(engine.log().muted(), !debug);
    EXPECT_EQ(g.zelmor_settings["debug"], debug);
  }
}

TEST(Game, GlobalsStartAsTheShellPublishesThem) {
  ShellRun run;
  auto& g = *run.game;
  EXPECT_FALSE(g.KEY_EVENT_BLOCKED);
  EXPECT_FALSE(g.notifications_init_blocked);
  EXPECT_TRUE(g.curr_lang.is_null());
  EXPECT_EQ(g.Str, nlohmann::json({{"play", "PLAY"}, {"moreGames", "MORE GAMES"}}));
  EXPECT_EQ(g.utils.languages(), nullptr);
  EXPECT_FALSE(g.utils.showRateDialog());
  EXPECT_EQ(g.plugins.find(engine::plugin_names::kMobileAnalytics), nullptr);
}
