/*
 * Checks consent management in a debug game: when its plugin is started, how the start's answer is
 * passed on, when ads may show, and how the settings button is placed, pressed and removed.
 * ConsentRun puts a recording fake in the plugin's place before cmp() first loads the service, and
 * gdpr() scripts the replies to its status queries. A start on a device takes two steps: init()
 * calls the plugin, and the button, the form and the callback follow once the test answers that
 * call. On the simulator the button is built without an answer.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/services/lib_cmp.h"
#include "support/FakePlugin.h"
#include "tests/game/scripts/GameHarness.h"

namespace {

using nlohmann::json;
using scripts_test::GameHarness;
using scripts_test::GameOptions;
using services::CmpOptions;
using testing_support::FakePlugin;

// The queries for consentables and extra vendors are not listed, so the fake acts as a plugin that
// lacks them.
const std::vector<std::string> kOps = {"set_debug_mode",        "init",
                                       "is_subject_to_gdpr",    "consent_given",
                                       "all_consents_accepted", "display_consent"};

// A debug run of an edition on a device (or the simulator), its consent plugin a recording fake.
struct ConsentRun : GameHarness {
  // The options are made by a static function because the base class is built before this object's
  // own members exist.
  explicit ConsentRun(std::string edition = "itunes", std::string device = "ios", bool with_plugin = true)
      : GameHarness(options(std::move(edition), std::move(device))) {
    // In place of the device's own stand-in, or none at all.
    if (with_plugin)
      game->plugins.install(std::string(engine::plugin_names::kConsent), plugin);
    else
      game->plugins.uninstall(engine::plugin_names::kConsent);
  }
  // Debug is on because the tests search the printed lines and expect the debug flag to reach the
  // plugin.
  static GameOptions options(std::string edition, std::string device) {
    GameOptions o;
    o.edition = std::move(edition);
    o.engine.device = std::move(device);
    o.engine.debug = true;
    return o;
  }
  services::LibCmp& cmp() { return game->load_lib_cmp(); }
  // Can be called again during a test: the replies are asked for at each query, so the next one
  // sees the new values.
  void gdpr(bool applies, bool consent = false) {
    plugin->script("is_subject_to_gdpr", {.result = applies});
    plugin->script("consent_given", {.result = consent});
  }
  // The callback stores each answer in this run, so the run must outlive the service's use of
  // these options.
  CmpOptions options_with_button() {
    CmpOptions o;
    o.settings_button = true;
    o.display_consent = true;
    o.callback = [this](const json& e) { answers.push_back(e); };
    return o;
  }
  std::shared_ptr<FakePlugin> plugin = std::make_shared<FakePlugin>(kOps);
  std::vector<json> answers;
};

// Each row changes one condition. The play edition is refused even on a device, and with ads off
// the start still goes ahead if rewarded ads are forced, since those need consent too.
TEST(Consent, StartConditions) {
  struct Case {
    const char* what;
    std::string edition, device;
    json settings;  // overrides
    std::string line;
    bool plugin_started;
  } cases[] = {
      {"no show_cmp", "play", "ios", json::object(), "CMP disabled", false},
      {"ads off", "itunes", "ios", {{"showAds", false}}, "Ads disabled", false},
      {"rewarded only", "itunes", "ios", {{"showAds", false}, {"force_show_rewarded", true}}, "", true},
      {"no key",
       "itunes",
       "ios",
       {{"cmp_sfbx_appkey", ""}},
       "ERROR: missing settings key: cmp_sfbx_appkey",
       false},
      {"simulator", "itunes", "simulator", json::object(), "WARNING: CMP plugin not available", false},
      {"device", "itunes", "ios", json::object(), "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentRun run(c.edition, c.device);
    // The overrides must be written before cmp() loads the service and init() reads them.
    for (const auto& [key, value] : c.settings.items()) run.game->zelmor_settings[key] = value;
    run.cmp().init(run.options_with_button());
    // An empty line means that no message is checked, not that nothing was printed.
    if (!c.line.empty()) {
      EXPECT_TRUE(run.printed_containing("LIB_CMP (1700000000): " + c.line));
    }
    // The fake is installed for the simulator row too, so zero calls there show that the service
    // passes it by.
    const auto inits = run.plugin->calls_of("init");
    ASSERT_EQ(inits.size(), c.plugin_started ? 1u : 0u);
    if (c.plugin_started) {
      EXPECT_EQ(inits[0].args,
                json::array({{{"app_key", "6f1c9e2a-3b7d-4e85-9a40-c2d7b1e9f036"}, {"fullscreen", false}}}));
      EXPECT_FALSE(run.printed_containing("6f1c9e2a")) << "the key is passed to the plugin only";
    }
    // Only the simulator builds the button without a plugin answer.
    EXPECT_EQ(run.cmp().gdpr_settings_button() != nullptr, c.device == "simulator");
    // No row answers the plugin, so the callback stays silent, even on the simulator where the
    // button already exists.
    EXPECT_TRUE(run.answers.empty());
  }
}

// Loading the service sends the debug flag and nothing else, before any init(). That makes init
// the plugin's call 1 in the tests that answer by index.
TEST(Consent, ThePluginIsLoadedOnlyOnADeviceOfAConsentEdition) {
  ConsentRun device;
  device.cmp();
  EXPECT_EQ(device.plugin->ops_called(), std::vector<std::string>{"set_debug_mode"});
  EXPECT_EQ(device.plugin->calls_of("set_debug_mode")[0].args, json::array({true}));
  // Each pair misses one of the two conditions: the first has the wrong edition, the second is not
  // a device.
  for (const auto& [edition, where] : {std::pair{"play", "ios"}, std::pair{"itunes", "simulator"}}) {
    ConsentRun run(edition, where);
    run.cmp();
    EXPECT_TRUE(run.plugin->calls().empty()) << edition << " " << where;
  }
}

// A success is passed on with is_gdpr added; an error or a null event is passed on unchanged. Both
// failing rows are under the GDPR, so it is the failed start, not the region, that holds back the
// button and the form.
TEST(Consent, StartAnswers) {
  struct Case {
    const char* what;
    json event;
    bool gdpr;
    bool button_and_form;
    json passed_on;
  } cases[] = {
      {"under the GDPR", {{"result", "success"}}, true, true, {{"result", "success"}, {"is_gdpr", true}}},
      {"outside it", {{"result", "success"}}, false, false, {{"result", "success"}, {"is_gdpr", false}}},
      {"a failure", {{"result", "error"}, {"code", 3}}, true, false, {{"result", "error"}, {"code", 3}}},
      {"no event", json(), true, false, json()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ConsentRun run;
    // Scripted before the start is answered, because that answer decides whether the button and
    // form are wanted.
    run.gdpr(c.gdpr);
    run.cmp().init(run.options_with_button());
    ASSERT_TRUE(run.plugin->answer(1, c.event));  // call 0 is set_debug_mode
    EXPECT_EQ(run.answers, std::vector<json>{c.passed_on});
    EXPECT_EQ(run.cmp().gdpr_settings_button() != nullptr, c.button_and_form);
    const auto forms = run.plugin->calls_of("display_consent");
    ASSERT_EQ(forms.size(), c.button_and_form ? 1u : 0u);
    // The form shown by the start takes no arguments; a press of the settings button passes true
    // instead.
    if (c.button_and_form) {
      EXPECT_TRUE(forms[0].args.empty());
    }
  }
}

// Ads are held back only when all four hold: waiting is switched on, the plugin is there, the GDPR
// applies and consent is not given. Each row that answers true breaks at least one of these.
TEST(Consent, CanDisplayAds) {
  struct Case {
    bool wait_consent, plugin, gdpr, consent;
    bool answer;
  } cases[] = {
      {false, true, true, false, true}, {true, false, true, false, true}, {true, true, false, false, true},
      {true, true, true, false, false}, {true, true, true, true, true},
  };
  for (const auto& c : cases) {
    ConsentRun run("itunes", "ios", c.plugin);
    run.game->zelmor_settings["lib_ads_wait_consent"] = c.wait_consent;
    run.gdpr(c.gdpr, c.consent);
    // The flags are printed in the order of the fields, so the refused row would show as 1110.
    EXPECT_EQ(run.cmp().can_display_ads(), c.answer) << c.wait_consent << c.plugin << c.gdpr << c.consent;
  }
  // The ad core asks consent management before it starts.
  ConsentRun run;
  run.game->zelmor_settings["lib_ads_wait_consent"] = true;
  run.gdpr(true, false);
  // The same core object changes its answer once consent is given, so the result must not be
  // remembered from the first query.
  auto& core = run.game->load_lib_ads();
  EXPECT_FALSE(core.can_display_ads());
  run.gdpr(true, true);
  EXPECT_TRUE(core.can_display_ads());
}

// Without a plugin the yes-or-no queries answer false and the lists are empty objects, not null.
// Ads are still allowed, as there is nothing to wait for.
TEST(Consent, QueriesWithoutThePlugin) {
  ConsentRun run("play", "simulator", false);
  auto& cmp = run.cmp();
  EXPECT_FALSE(cmp.is_subject_to_gdpr());
  EXPECT_FALSE(cmp.is_consent_given());
  EXPECT_FALSE(cmp.is_consent_accepted());
  EXPECT_TRUE(cmp.can_display_ads());
  EXPECT_EQ(cmp.get_all_consentables(), json::object());
  EXPECT_EQ(cmp.get_all_extra_vendors(), json::object());
  EXPECT_TRUE(run.printed_containing("plugin not ready"));
  // A plugin without the optional operations.
  ConsentRun device;
  // Acceptance has its own operation, separate from the consent_given query that gdpr() scripts.
  device.plugin->script("all_consents_accepted", {.result = true});
  EXPECT_TRUE(device.cmp().is_consent_accepted());
  EXPECT_EQ(device.cmp().get_all_consentables(), json::object());
  EXPECT_TRUE(device.printed_containing("not implemented: get_all_consentables()"));
}

// The place is the offset from the left and bottom edges plus 20 px across and 19 px up. An offset
// of 20 gives 40 and 39; the default 30 and 29 match an offset of 10. An offset_x replaces the
// offset across only, so 5 gives 25. A given x and y are used as they are.
TEST(Consent, TheSettingsButtonsPlaceAndPress) {
  ConsentRun run;
  run.boot();
  run.gdpr(true);
  const auto& g = run.game->load_helper().geometry;
  struct Case {
    services::ConsentButtonDef def;
    double x, y;
  } cases[] = {
      {{}, g.left + 30, g.bottom - 29},
      {{.offset = 20}, g.left + 40, g.bottom - 39},
      {{.offset_x = 5, .offset = 20}, g.left + 25, g.bottom - 39},
      {{.width = 60, .height = 20, .x = 100, .y = 50}, 100, 50},
  };
  for (const auto& c : cases) {
    auto options = run.options_with_button();
    options.button_def = c.def;
    run.cmp().init(options);
    // Each pass starts again, so its init is the latest call and must be answered before anything
    // else calls the plugin.
    run.plugin->answer(run.plugin->calls().size() - 1, {{"result", "success"}});
    const auto& button = run.cmp().gdpr_settings_button();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->x, c.x);
    EXPECT_EQ(button->y, c.y);
  }
  EXPECT_EQ(run.stage().root().find("gdpr_settings_button").get(), run.cmp().gdpr_settings_button().get())
      << "one button at a time";

  // Presses: refused while check_enabled says no; a drag off it ends it without the settings.
  bool enabled = false;
  int began = 0, ended = 0;
  auto options = run.options_with_button();
  // The check is asked at each press, so changing the variable later takes effect without building
  // a new button.
  options.button_def.check_enabled = [&] { return enabled; };
  options.button_def.on_began = [&](const engine::TouchEvent&) { ++began; };
  options.button_def.on_ended = [&](const engine::TouchEvent&) { ++ended; };
  run.cmp().init(options);
  run.plugin->answer(run.plugin->calls().size() - 1, {{"result", "success"}});
  // This copy keeps the button alive after destroy(), so that its removal can still be checked.
  const auto button = run.cmp().gdpr_settings_button();
  const double x = button->x, y = button->y;
  // Looks at the latest form call. The start has already shown the form without arguments, so
  // back() has an entry and an argument of true can only come from a press.
  const auto settings_opened = [&] {
    return run.plugin->calls_of("display_consent").back().args == json::array({true});
  };
  run.tap(x, y);
  EXPECT_EQ(began + ended, 0);
  EXPECT_FALSE(settings_opened());
  enabled = true;
  run.touch(x, y);
  EXPECT_NEAR(button->xScale, 0.9, 1e-9);
  // Moving 60 px aside leaves the button, which returns to full size while the touch is still
  // down.
  run.move(x + 60, y);
  EXPECT_NEAR(button->xScale, 1, 1e-9);
  run.release(x + 60, y);
  EXPECT_EQ(began, 1);
  // The end callback runs even for a release off the button; only the opening of the settings is
  // skipped.
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(settings_opened());
  run.tap(x, y);
  EXPECT_EQ(ended, 2);
  EXPECT_TRUE(settings_opened());
  run.cmp().destroy();
  EXPECT_FALSE(run.cmp().gdpr_settings_button());
  EXPECT_TRUE(button->removed());
}

// The test never calls init() itself: booting to the title builds the button, as a child of that
// scene's view.
TEST(Consent, TheTitleShowsTheButtonInTheConsentEditionAndRemovesItWhenItHides) {
  ConsentRun run("itunes", "simulator", false);
  run.boot();
  const auto button = run.cmp().gdpr_settings_button();
  ASSERT_TRUE(button);
  const auto& g = run.game->load_helper().geometry;
  EXPECT_EQ(button->x, g.left + 30);
  EXPECT_EQ(button->y, g.bottom - 29);
  EXPECT_EQ(button->parent(), run.engine().scenes().current()->view.get());
  run.tap(button->x, button->y);
  EXPECT_TRUE(run.printed_containing("LIB_CMP (1700000000): WARNING: CMP plugin not available"));
  run.tap(393, 240);  // play
  // Gives the scene change time to finish, since the button goes when the title hides.
  run.wait(1000);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_FALSE(run.cmp().gdpr_settings_button());
}

TEST(Consent, AnIphoneOfTheConsentEditionHasItsStandIn) {
  GameHarness run(ConsentRun::options("itunes", "ios"));
  run.boot();
  // On a device the button needs the plugin's answer, so time passes before it is looked for.
  run.wait(100);
  ASSERT_TRUE(run.game->load_lib_cmp().gdpr_settings_button());
  // The printed call shows a placeholder for the key, even in a debug run.
  EXPECT_TRUE(run.printed_containing("consent: init [{\"app_key\":\"(hidden)\",\"fullscreen\":false}]"));
  EXPECT_TRUE(run.printed_containing("consent: display_consent []"));
  EXPECT_TRUE(run.game->load_lib_cmp().is_consent_given());
}

}  // namespace
