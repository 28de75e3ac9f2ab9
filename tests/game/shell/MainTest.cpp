/*
 * Runs the start sequence from load_main to the first scene, and then the back key on top of it.
 * RecordingModules takes the place of the game's start modules before load_main is called, notes
 * how far the start had come at each call, and passes scenes and the back key on to the modules it
 * replaced. load_main only schedules the start, so the tests let 300 ms pass before they look at
 * the session, the log, the current scene and the recorded calls.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ShellFixture.h"
#include "game/scripts/SceneBase.h"
#include "game/shell/Main.h"
#include "game/shell/shader_outline_text.h"

namespace {

// Records which later-subsystem module the start reached, and what the start had done by then; the scenes
// and the back key stay the game's own.
class RecordingModules : public shell::StartModules {
 public:
  // Takes the game's own modules out of start_modules, which stays empty until load() puts this
  // object there.
  explicit RecordingModules(game::Game& game) : game_(game), game_modules_(std::move(game.start_modules)) {}
  void register_scenes() override { game_modules_->register_scenes(); }
  void back_pressed(engine::Scene& scene) override { game_modules_->back_pressed(scene); }
  void publish_particles() override { record("particles"); }
  void get_remote_config() override { record("remote_config"); }
  void init_singular() override { record("singular"); }
  void load_lib_ads() override { record("lib_ads"); }

  std::vector<std::string> calls;

 private:
  // Adds a word for each piece of state that is already in place, so one string such as
  // "particles: effect font" tells both which module was called and what came before it. A start
  // step moved to another position changes the string and fails the comparison.
  void record(const std::string& name) {
    std::string state = name + ":";
    if (game_.filter_effects.find("filter.custom.outline_text")) state += " effect";
    if (game_.font.contains("regular")) state += " font";
    if (!game_.xPoints.empty()) state += " points";
    if (game_.session.contains("first_run")) state += " session";
    if (game_.lib_overlay) state += " letterbox";
    if (game_.helper) state += " helper";
    if (game_.BackgroundWidth == 704) state += " background";
    if (game_.session.contains("language_index")) state += " language";
    calls.push_back(state);
  }
  game::Game& game_;
  std::unique_ptr<shell::StartModules> game_modules_;
};

class Main : public shell_test::ShellFixture {
 protected:
  // The modules have to be swapped after boot, which makes the game, and before load_main. The
  // returned reference points to an object owned by the game and is good only while it stays in
  // start_modules.
  RecordingModules& load(const std::string& device = "simulator", bool debug = true) {
    boot(device, debug);
    auto modules = std::make_unique<RecordingModules>(*game);
    auto& ref = *modules;
    game->start_modules = std::move(modules);
    return ref;
  }
  nlohmann::json stored_session() const {
    std::ifstream in(docs.path() / "session.dat");
    // With exceptions turned off, a missing or broken file yields a discarded value, for which
    // is_object() is false.
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(Main, StartsOnce250MsAfterLoadInTheDocumentedOrder) {
  auto& modules = load();
  // The singular call appears in the list below only with both of these switches on.
  game->zelmor_settings["nativeBuild"] = true;
  game->zelmor_settings["singular_enabled"] = true;
  auto& main = shell::load_main(*game);
  EXPECT_EQ(&shell::load_main(*game), &main);
  EXPECT_EQ(main.state(), shell::Main::State::Loaded);
  // At 200 ms the 250 ms delay is still running, so neither the state nor the disk may have
  // changed; the next 100 ms carry it past the delay.
  run(200);
  EXPECT_EQ(main.state(), shell::Main::State::Loaded);
  EXPECT_FALSE(std::filesystem::exists(docs.path() / "session.dat"));
  run(100);
  EXPECT_EQ(main.state(), shell::Main::State::Entered);
  // The state grows from call to call. Particles are published before the points and the session
  // exist, and the ad module comes last, when letterbox, helper and background size are there.
  EXPECT_EQ(modules.calls, (std::vector<std::string>{
                               "particles: effect font",
                               "remote_config: effect font points session",
                               "singular: effect font points session",
                               "lib_ads: effect font points session letterbox helper background",
                           }));
  EXPECT_EQ(engine->scenes().getSceneName("current"), "scripts.FirstScreenScene");
  EXPECT_TRUE(logged("MAIN (1700000000): EXECUTE_MAIN"));
  EXPECT_EQ(game->suffix, "");
  EXPECT_EQ(game->xPoints, (std::vector<double>{5, 150, 200, 5, -250, -180, 5}));
  EXPECT_EQ(game->yPoints, (std::vector<double>{5, -45, 100, 5, -150, 55, 5}));
  EXPECT_EQ(game->BackgroundHeight, 360);
  EXPECT_TRUE(engine->scenes().removeOnSceneChange);
  run(5000);
  EXPECT_EQ(modules.calls.size(), 4u);  // never again
}

TEST_F(Main, AFirstStartCreatesTheSessionAndASecondStartKeepsFirstRun) {
  load();
  shell::load_main(*game);
  run(300);
  auto first = stored_session();
  ASSERT_TRUE(first.is_object());
  EXPECT_EQ(first["music"], true);
  EXPECT_EQ(first["sound"], true);
  EXPECT_EQ(first["notifications"], game->zelmor_settings["push_notifications"]);
  EXPECT_EQ(first["first_run"], 1700000000);
  EXPECT_EQ(game->session["notifications"], game->zelmor_settings["push_notifications"]);

  // The clock moves on by a day while the stored file stays, so a first_run that was stamped again
  // would differ from the first value.
  epoch += 86400;
  load();
  shell::load_main(*game);
  run(300);
  EXPECT_EQ(stored_session()["first_run"], 1700000000);
  EXPECT_EQ(game->session["first_run"], 1700000000);
}

TEST_F(Main, AnOlderSessionWithoutFirstRunGetsItAndASessionThatDoesNotParseIsReplaced) {
  // A null stamp reads as none: it is stamped like a missing one, and so is one that is no time the clock
  // can show (1e300 would hold the first-open delays off for ever).
  for (const char* older :
       {R"({"music": false, "sound": true})", R"({"music": false, "first_run": null})",
        R"({"music": false, "first_run": 1e300})", R"({"music": false, "first_run": -5})",
        R"({"music": false, "first_run": "1700000000"})", R"({"music": false, "first_run": 253402300800})"}) {
    {
      // The inner scope closes the stream, so the text is in the file before the start reads it.
      std::ofstream out(docs.path() / "session.dat");
      out << older;
    }
    load();
    shell::load_main(*game);
    run(300);
    // A new session has music set to true, so false shows that the stored session was completed
    // and not replaced.
    EXPECT_EQ(stored_session()["music"], false) << older;
    EXPECT_EQ(stored_session()["first_run"], 1700000000) << older;
  }

  {
    std::ofstream out(docs.path() / "session.dat");
    out << "{not json";
  }
  load();
  shell::load_main(*game);
  run(300);
  EXPECT_EQ(engine->scenes().getSceneName("current"), "scripts.FirstScreenScene");
  // Here true is the value of a new session: the text that did not parse was dropped and the start
  // still reached its first scene.
  EXPECT_EQ(stored_session()["music"], true);
}

TEST_F(Main, RemoteConfigurationAndAttributionFollowTheirSwitches) {
  struct Case {
    bool disable_remote_config, native_build, singular_enabled;
    bool remote_config, singular;
  };
  // Remote configuration follows its own switch alone and is fetched even without nativeBuild. The
  // singular call needs nativeBuild and singular_enabled together.
  for (const Case& c : std::vector<Case>{{false, true, true, true, true},
                                         {true, true, true, false, true},
                                         {false, false, true, true, false},
                                         {false, true, false, true, false}}) {
    // A failure then names its case by three digits, 011 for the first one.
    SCOPED_TRACE(std::to_string(c.disable_remote_config) + std::to_string(c.native_build) +
                 std::to_string(c.singular_enabled));
    auto& modules = load();
    game->zelmor_settings["disable_remote_config"] = c.disable_remote_config;
    game->zelmor_settings["nativeBuild"] = c.native_build;
    game->zelmor_settings["singular_enabled"] = c.singular_enabled;
    shell::load_main(*game);
    run(300);
    auto called = [&](const std::string& name) {
      // A recorded string goes on with the state after the colon, so the name and colon are
      // matched as a prefix.
      return std::any_of(modules.calls.begin(), modules.calls.end(),
                         [&](const std::string& s) { return s.rfind(name + ":", 0) == 0; });
    };
    EXPECT_EQ(called("remote_config"), c.remote_config);
    EXPECT_EQ(called("singular"), c.singular);
    EXPECT_TRUE(called("lib_ads"));
  }
}

TEST_F(Main, AReleaseRunPrintsNothingAfterTheStart) {
  load("simulator", false);
  shell::load_main(*game);
  run(300);
  // Drops what was logged up to here, so that the next check sees only the line printed after the
  // start.
  lines.clear();
  engine->log().print("anything at all");
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(logged("EXECUTE_MAIN"));
}

TEST_F(Main, TheDeviceLanguageIsChosenAgainWhenAsked) {
  auto& modules = load();
  game->zelmor_settings["use_device_language"] = true;
  // The language list ends at 27, so 99 is no index that a choice could write, and any new choice
  // shows as a change.
  game->session["language_index"] = 99;
  shell::load_main(*game);
  run(300);
  EXPECT_TRUE(game->session.contains("language_index"));
  EXPECT_NE(game->session["language_index"], 99);
  EXPECT_FALSE(game->curr_lang.is_null());
  EXPECT_EQ(modules.calls.back().find("language"), std::string::npos);  // after the ad core
}

// --- the back key ----------------------------------------------------------------------------------

class RecordingScene : public scripts::SceneBase {
 public:
  explicit RecordingScene(std::vector<std::string>& presses, std::string name)
      : presses_(presses), name_(std::move(name)) {}
  void onBackPressed() override { presses_.push_back(name_); }

 private:
  std::vector<std::string>& presses_;
  std::string name_;
};

class BackKey : public Main {
 protected:
  // The game first has to reach its own first scene; only then is test.Scene entered, and another
  // 100 ms let the change take effect before a key is pressed.
  void start(const std::string& device) {
    load(device);
    engine->scenes().add("test.Scene", std::make_unique<RecordingScene>(presses, "scene"));
    engine->scenes().add("test.Overlay", std::make_unique<RecordingScene>(presses, "overlay"));
    engine->scenes().add("test.Silent", std::make_unique<scripts::SceneBase>());
    shell::load_main(*game);
    run(300);
    engine->scenes().gotoScene("test.Scene");
    run(100);
  }
  // The result tells whether the key was consumed.
  bool press(const std::string& key, engine::KeyPhase phase = engine::KeyPhase::Down) {
    return engine->events().dispatchKey({key, phase});
  }
  std::vector<std::string> presses;
};

TEST_F(BackKey, GoesToTheCurrentSceneOnTheRoutedPlatformsAndIsLeftAloneElsewhere) {
  struct Case {
    const char* device;
    const char* key;
    bool consumed;
  };
  // In the simulator q and escape act like back. On android and winphone back is routed but q is
  // not, and on ios and windows back is not consumed.
  const std::vector<Case> cases = {
      {"simulator", "back", true}, {"simulator", "q", true},   {"simulator", "escape", true},
      {"simulator", "a", false},   {"android", "back", true},  {"android", "q", false},
      {"winphone", "back", true},  {"winphone", "q", false},   {"ios", "back", false},
      {"ios", "q", false},         {"windows", "back", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + c.key);
    presses.clear();
    start(c.device);
    EXPECT_EQ(press(c.key), c.consumed);
    EXPECT_EQ(presses, c.consumed ? std::vector<std::string>{"scene"} : std::vector<std::string>{});
    // Only the down phase acts. If the release did too, one stroke would count as two presses.
    EXPECT_FALSE(press(c.key, engine::KeyPhase::Up));
    EXPECT_EQ(presses.size(), c.consumed ? 1u : 0u);
  }
}

TEST_F(BackKey, AnOverlayTakesTheKeyAloneAndABlockedKeyReachesNoScene) {
  start("android");
  engine->scenes().showOverlay("test.Overlay", {.isModal = true});
  run(100);
  EXPECT_TRUE(press("back"));
  EXPECT_EQ(presses, (std::vector<std::string>{"overlay"}));

  game->KEY_EVENT_BLOCKED = true;
  // A blocked key is not consumed, unlike one that a scene receives and ignores.
  EXPECT_FALSE(press("back"));
  EXPECT_TRUE(logged("MAIN (1700000000): KEY_EVENT_BLOCKED"));
  engine->scenes().hideOverlay();
  run(100);
  // The block does not depend on the overlay: with that gone, the scene below gets nothing either
  // until the flag is cleared.
  EXPECT_FALSE(press("back"));
  EXPECT_EQ(presses.size(), 1u);

  game->KEY_EVENT_BLOCKED = false;
  EXPECT_TRUE(press("back"));
  EXPECT_EQ(presses, (std::vector<std::string>{"overlay", "scene"}));
}

TEST_F(BackKey, ASceneWithoutAHookSwallowsTheKey) {
  start("android");
  engine->scenes().gotoScene("test.Silent");
  run(100);
  // The key counts as consumed although the scene does nothing with it.
  EXPECT_TRUE(press("back"));
  EXPECT_TRUE(presses.empty());
}

TEST_F(BackKey, TheTitleAsksBeforeTheApplicationEnds) {
  // Uses load() and not start(), because the game's own first scene has to stay the current one.
  load("android");
  shell::load_main(*game);
  run(300);
  EXPECT_TRUE(press("back"));
  ASSERT_TRUE(engine->alerts().open());
  EXPECT_EQ(engine->alerts().openTitle(), "Confirmation");
  EXPECT_EQ(*engine->alerts().openButtons(), (std::vector<std::string>{"Yes", "No"}));
  // Changes the mode on purpose, so that immersiveSticky after the answer can only come from being
  // applied again.
  engine->system().setSystemUiVisibility("default");
  // Answers are numbered from 1 in button order, so 2 is No and the game goes on, while 1 is Yes
  // and requests the exit.
  EXPECT_TRUE(engine->alerts().answer(2));
  EXPECT_FALSE(engine->exitRequested());
  EXPECT_EQ(engine->system().systemUiVisibility(), "immersiveSticky");  // applied again after the alert
  EXPECT_TRUE(press("back"));
  EXPECT_TRUE(engine->alerts().answer(1));
  EXPECT_TRUE(engine->exitRequested());
}

}  // namespace
