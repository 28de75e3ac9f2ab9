// The title's more-games button and panel and the versioned list behind them, against the service
// stand-in: the quiet fetch, the first panel's downloads and check, versions and new marks, the fallback
// list at the 20th check, the grid in landscape and portrait.
#include <gtest/gtest.h>

#include <cmath>

#include "CrosspromoHarness.h"
#include "GateDriver.h"
#include "game/services/lib_crosspromo_v3.h"
#include "game/services/lib_crosspromo_v3_panel.h"
#include "game/shell/lib_overlay.h"

namespace {

using crosspromo_test::CrossRun;
using crosspromo_test::Fixtures;
using nlohmann::json;
using services::LibCrosspromoV3;
using services::MoreGamesPanel;
using testing_support::StandinServer;

// The title screen with the remote configuration left to the test.
void boot_title(CrossRun& run) {
  // Set before boot, so that the test decides when a configuration event comes.
  run.game->zelmor_settings["disable_remote_config"] = true;
  run.boot();
  // In a helper this ends only the helper: the failure is recorded, but the calling test goes on.
  ASSERT_EQ(run.scene(), "scripts.FirstScreenScene");
}

// The title's more-games button: 10 in from the visible area's right edge, reaching 12 below its bottom.
std::pair<double, double> button_place(const CrossRun& run) {
  const auto area = services::visible_area(run.game->screen_origin);
  // The button is 88 by 83 and placed by its centre. With the visible area ending at 480 and 320,
  // that is 480 - 44 - 10 = 426 and 320 - 41.5 + 12 = 290.5.
  return {area.right - 88 / 2.0 - 10, area.bottom - 83 / 2.0 + 12};
}

void tap_button(CrossRun& run) {
  const auto [x, y] = button_place(run);
  run.tap(x, y);
}

// Counts icon_1, icon_2 and so on up to the first gap. It is 0 until the grid is drawn, which is
// what tests wait on.
int cells(const MoreGamesPanel& panel) {
  int n = 0;
  while (panel.groups.contains("icon_" + std::to_string(n + 1))) ++n;
  return n;
}

// Positions start at 1. An empty text means the cell has no such image; the cast relies on the
// item being an Image.
std::string cell_image(const MoreGamesPanel& panel, int position) {
  const auto it = panel.items.find("icon_" + std::to_string(position));
  if (it == panel.items.end()) return "";
  return static_cast<const engine::Image&>(*it->second.object).path;
}

// The file name of the image on a cell: "new_big.png" for a new app, "download_button.png"
// otherwise. at() throws if the cell is not drawn, so wait for the grid first.
std::string marker(const MoreGamesPanel& panel, int position) {
  const auto& image =
      static_cast<const engine::Image&>(*panel.items.at("icon_download_" + std::to_string(position)).object);
  return services::last_segment(image.path);
}

TEST(MoreGames, TheTitleButtonFollowsTheRemoteConfigurationAndItsFirstShowFetchesTheListQuietly) {
  StandinServer server;
  CrossRun run({.server = &server, .debug = false});
  auto& settings = run.game->zelmor_settings;
  boot_title(run);
  auto& events = run.engine().events();
  auto button = testing_support::find_node(run.dump()["root"], "name", "more_games_button");
  ASSERT_FALSE(button.is_null());
  // The button is created with the title but stays hidden until a configuration allows it.
  EXPECT_FALSE(button["visible"]);
  EXPECT_DOUBLE_EQ(button["x"], button_place(run).first);
  EXPECT_DOUBLE_EQ(button["y"], button_place(run).second);

  // An event with an error status must not show the button.
  events.dispatchEvent("remote_config_event", {{"status", "error"}});
  run.wait(200);
  EXPECT_FALSE(testing_support::find_node(run.dump()["root"], "name", "more_games_button")["visible"]);

  // The event carries only a status, so the setting has to be in place before it is sent.
  settings["more_zelmor_games"] = true;
  events.dispatchEvent("remote_config_event", {{"status", "refresh"}});
  auto& module = *run.game->lib_crosspromo_v3;
  EXPECT_TRUE(module.quiet_fetch);
  ASSERT_TRUE(run.served("GET /lumeno_games/list.php"));
  EXPECT_EQ(run.requests("GET /lumeno_games/list.php"),
            std::vector<std::string>{"GET /lumeno_games/list.php?store=play&app=verdigo&version=0"});
  // The flag drops once the answer has been dealt with, so the files can be read after this.
  ASSERT_TRUE(run.pump_until([&] { return !module.quiet_fetch; }));
  // The stored list is an object keyed by position as text, from "1", next to the from_web mark.
  const json stored = run.document(LibCrosspromoV3::kListFile);
  EXPECT_EQ(stored["from_web"], true);
  EXPECT_EQ(stored["1"]["app_id"], "cow_class");
  EXPECT_EQ(stored["2"]["app_id"], "sheep_dream");
  EXPECT_EQ(run.document(LibCrosspromoV3::kVersionFile)["version"], 1);
  run.pump(1000);
  EXPECT_TRUE(run.requests("GET /files/").empty());  // the icons wait for the panel
  button = testing_support::find_node(run.dump()["root"], "name", "more_games_button");
  EXPECT_TRUE(button["visible"]);

  // Switched off again: it shrinks for 150 ms, then hides.
  settings["more_zelmor_games"] = false;
  events.dispatchEvent("remote_config_event", {{"status", "refresh"}});
  // 134 ms is still inside the 150 ms of shrinking; the next 33 ms bring it to 167, past the end.
  run.wait(134);
  EXPECT_TRUE(testing_support::find_node(run.dump()["root"], "name", "more_games_button")["visible"]);
  run.wait(33);
  EXPECT_FALSE(testing_support::find_node(run.dump()["root"], "name", "more_games_button")["visible"]);
}

TEST(MoreGames, TheFirstPanelDownloadsTheNewIconsAndAChecksTickDrawsTheGrid) {
  StandinServer server;
  CrossRun run({.server = &server, .debug = false});
  run.game->zelmor_settings["more_zelmor_games"] = true;
  boot_title(run);
  tap_button(run);
  auto& module = *run.game->lib_crosspromo_v3;
  run.wait(380);
  EXPECT_FALSE(module.crosspromo_obj);  // the button bounces first
  // At most 10 more frames, so the panel has to open soon after the bounce.
  ASSERT_TRUE(run.pump_until([&] { return module.crosspromo_obj != nullptr; }, 10));
  // This shared pointer keeps the panel object alive after the module drops it, so destroyed() can
  // still be asked at the end.
  auto panel = module.crosspromo_obj;
  const double opened = run.engine().clock().nowMs();
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_TRUE(panel->items.contains("loading_image"));

  ASSERT_TRUE(run.pump_until([&] { return cells(*panel) > 0; }));
  // The grid may only be drawn by the repeating check, so the time since opening must lie within a
  // frame of a multiple of the interval. At 500 ms, 1008 leaves 8 and 995 leaves 495, which both
  // pass, while 1250 leaves 250 and fails.
  const double drawn = std::fmod(run.engine().clock().nowMs() - opened, LibCrosspromoV3::kCheckMs);
  EXPECT_TRUE(drawn < 17 || drawn > LibCrosspromoV3::kCheckMs - 17) << "not on a check's tick: " << drawn;
  EXPECT_EQ(cells(*panel), 2);
  EXPECT_FALSE(panel->items.contains("loading_image"));
  // The icons come from "/new_icons/", each once, and the grid shows them from the documents directory.
  EXPECT_EQ(run.requests("GET /files/"),
            (std::vector<std::string>{"GET /files/more_games/new_icons/mg_cow_class.png",
                                      "GET /files/more_games/new_icons/mg_sheep_dream.png"}));
  // The images come from the downloaded copies in the documents directory, not from the game's own
  // pack.
  EXPECT_EQ(std::filesystem::path(cell_image(*panel, 1)).parent_path(), run.documents());
  EXPECT_TRUE(cell_image(*panel, 1).ends_with("_mg_cow_class.png"));
  EXPECT_EQ(marker(*panel, 1), "download_button.png");

  const auto [x, y] = run.centre_of("icon_2");
  run.touch(x, y);  // a vertical drag of 11 scrolls and opens nothing
  run.move(x, y + 6);
  run.move(x, y + 11);
  run.release(x, y + 11);
  run.wait(400);
  EXPECT_TRUE(run.engine().system().openedUrls().empty());
  const auto [x1, y1] = run.centre_of("icon_1");
  run.tap(x1, y1);
  run.wait(250);
  EXPECT_TRUE(run.engine().system().openedUrls().empty());  // while the cell bounces
  run.wait(100);
  EXPECT_EQ(run.engine().system().openedUrls(),
            std::vector<std::string>{"https://store.invalid/apps/com.zelmor.cowclass"});
  // One entry for one opened link: the drag before it must not have been logged.
  ASSERT_EQ(run.logged("crosspromo_v3").size(), 1u);
  EXPECT_EQ(run.logged("crosspromo_v3")[0]["app_name"], "Cow Class");
  ASSERT_TRUE(run.screenshot(testing_support::binary_dir() / "more_games_panel.png"));

  // The back key closes the panel, not the title.
  EXPECT_TRUE(run.key("back"));
  // Time for the panel to finish closing before its state is checked.
  run.wait(217);
  EXPECT_TRUE(panel->destroyed());
  EXPECT_FALSE(module.crosspromo_obj);
  // The panel blocks the key events while open and has to give them back, or the back key would
  // stay dead on the title.
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_FALSE(run.engine().alerts().open());
}

TEST(MoreGames, ADayLaterTheListIsAskedForWithItsVersionAndTheNewAppIsMarkedUntilDrawn) {
  StandinServer server;
  std::filesystem::path first_documents;
  // Holds the first run's documents so that they can be carried over to the second run.
  testing_support::TempDir kept;
  {
    // A first run that fetches version 1 with two apps and leaves its list, version and icons on
    // disk.
    CrossRun first({.server = &server, .debug = false});
    auto& module = first.game->load_lib_crosspromo_v3();
    auto panel = module.new_crosspromo();
    ASSERT_TRUE(first.pump_until([&] { return cells(*panel) == 2; }));
    module.destroy();
    std::filesystem::copy(first.documents(), kept.path(), std::filesystem::copy_options::recursive);
  }
  CrossRun run({.server = &server, .debug = false});
  // Copied before the title boots, so the module starts from the stored list as after a restart.
  std::filesystem::copy(
      kept.path(), run.documents(),
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  // Records each badge event in order; one without a status counts as off.
  std::vector<bool> badge_events;
  run.engine().events().addEventListener(
      "new_crosspromo_apps", [&](const json& e) { badge_events.push_back(e.value("status", false)); });
  // Moves the clock on by the refresh interval, so the stored list is old enough to be asked for
  // again.
  run.engine().clock().shiftEpoch(LibCrosspromoV3::kRefreshSeconds);
  run.game->zelmor_settings["more_zelmor_games"] = true;
  boot_title(run);
  // Counted before the tap, so that requests[asked] is the first request after it, however many
  // the first run and the boot made.
  const auto asked = run.requests("GET /lumeno_games/list.php").size();
  tap_button(run);
  run.wait(500);
  auto& module = *run.game->lib_crosspromo_v3;
  auto panel = module.crosspromo_obj;
  ASSERT_TRUE(panel);
  ASSERT_TRUE(run.pump_until([&] { return cells(*panel) == 3; }));
  const auto requests = run.requests("GET /lumeno_games/list.php");
  ASSERT_GT(requests.size(), asked);
  EXPECT_EQ(requests[asked], "GET /lumeno_games/list.php?store=play&app=verdigo&version=1");
  EXPECT_EQ(run.document(LibCrosspromoV3::kVersionFile)["version"], 2);
  // Only the app the last web list lacked is new; the marks leave the file once drawn.
  EXPECT_EQ(marker(*panel, 1), "download_button.png");
  EXPECT_EQ(marker(*panel, 2), "download_button.png");
  EXPECT_EQ(marker(*panel, 3), "new_big.png");
  // Drawing the grid removes the marks from the stored list, so a later panel would not show the
  // third app as new again.
  EXPECT_EQ(run.document(LibCrosspromoV3::kListFile).dump().find("\"new\""), std::string::npos);
  // The badge came on with the answer and went off with the grid.
  ASSERT_FALSE(badge_events.empty());
  // The badge must have been on at some point and the last event must turn it off.
  EXPECT_NE(std::find(badge_events.begin(), badge_events.end(), true), badge_events.end());
  EXPECT_FALSE(badge_events.back());
  EXPECT_TRUE(testing_support::find_node(run.dump()["root"], "name", "exclamation").is_null());
}

TEST(MoreGames, WithoutAListTheFallbackOfTheEditionShowsAtThe20thCheck) {
  StandinServer server;
  // Every list request is dropped, so no web list can arrive and only the fallback can fill the
  // grid.
  server.fail("/lumeno_games/list.php", "drop");
  CrossRun run({.server = &server, .debug = false});
  auto& module = run.game->load_lib_crosspromo_v3();
  auto panel = module.new_crosspromo();
  EXPECT_TRUE(panel->items.contains("loading_image"));
  // The indicator sits over the middle of the first row.
  const auto& grid = module.grid();
  const auto& dots = *panel->items["loading_image"].object;
  // Columns 0 to 5 have their middle at 2.5 steps from the centre of the first.
  EXPECT_DOUBLE_EQ(dots.x, grid.first_x + grid.column_step * 2.5);
  EXPECT_DOUBLE_EQ(dots.y, grid.first_y);
  // The checks come every 500 ms, so 9508 ms is just past the 19th. The wait below reaches 10008,
  // just past the 20th, where the fallback appears.
  run.pump(9500 + 8);
  EXPECT_EQ(cells(*panel), 0);
  EXPECT_EQ(module.check_count, 19);
  run.wait(500);
  EXPECT_EQ(cells(*panel), 8);
  EXPECT_FALSE(panel->items.contains("loading_image"));
  // The checks only look for a list; 20 of them have not sent the failed request again.
  EXPECT_EQ(run.requests("GET /lumeno_games/list.php").size(), 1u);
  // The fallback's icons come from the game's own pack, so it needs no download.
  EXPECT_EQ(cell_image(*panel, 1), (testing_support::pack_dir() / "cross_v3/mg_pony_ranch.png").string());
  // Six to a row, the seventh starting the second.
  EXPECT_DOUBLE_EQ(panel->groups["icon_6"]->x, grid.first_x + 5 * grid.column_step);
  // The seventh app is back in the first column, one row step lower.
  EXPECT_DOUBLE_EQ(panel->groups["icon_7"]->x, grid.first_x);
  EXPECT_DOUBLE_EQ(panel->groups["icon_7"]->y, grid.first_y + grid.row_step);
  EXPECT_DOUBLE_EQ(panel->groups["icon_7"]->xScale, grid.scale);
  run.wait(300);
  ASSERT_TRUE(run.screenshot(testing_support::binary_dir() / "more_games_fallback.png"));
  // The fallback's store links open through the gate like the web list's.
  run.game->zelmor_settings["parental_gate"] = true;
  // The gate is made anew once the setting is on and before the tap that needs it.
  run.game->parental_gate = std::make_unique<services::ParentalGate>(*run.game);
  const auto [x, y] = run.centre_of("icon_2");
  run.tap(x, y);
  run.wait(300);
  auto& gate = *run.game->parental_gate;
  ASSERT_TRUE(gate.is_open());
  // With the gate open the link has to wait for the right answer.
  EXPECT_TRUE(run.engine().system().openedUrls().empty());
  // The sum is read from the dialog's own question and typed digit by digit, then Continue is
  // tapped.
  services_test::answer_gate(run, *gate.dialog(), std::to_string(gate.dialog()->question().sum));
  run.wait(1100);
  EXPECT_EQ(run.engine().system().openedUrls(),
            std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.zelmor.piggybath"});
}

TEST(MoreGames, AFailedQuietFetchLeavesTheFirstPanelToItsOwnRequest) {
  StandinServer server;
  // Status 500 for one request only; the next one gets the normal list.
  server.fail("/lumeno_games/list.php", "status", 500, 1);
  CrossRun run({.server = &server, .debug = false});
  auto& module = run.game->load_lib_crosspromo_v3();
  // The button has to exist before the event, since its first show is what starts the quiet fetch.
  auto button = module.new_crosspromo_button();
  run.game->zelmor_settings["more_zelmor_games"] = true;
  run.engine().events().dispatchEvent("remote_config_event", {{"status", "refresh"}});
  ASSERT_TRUE(run.served("GET /lumeno_games/list.php"));
  // Lets the failed answer come in before the panel opens, so that the panel has to make its own
  // request.
  run.pump(300);
  auto panel = module.new_crosspromo();
  // Five seconds of frames, well before the fallback's 20th check at 10 seconds. Two cells also
  // tell the web list from the fallback, which has eight.
  ASSERT_TRUE(run.pump_until([&] { return cells(*panel) == 2; }, 60 * 5));
  EXPECT_FALSE(panel->items.contains("loading_image"));
  EXPECT_EQ(run.requests("GET /files/more_games/new_icons/").size(), 2u);
  button->destroy();
}

TEST(MoreGames, TheVersionSentBackIsANumberOrAShortText) {
  // Numbers lose a needless fraction (2.0 is sent as "2") and texts pass up to 32 characters.
  // Longer texts and other types become "0", the same as having no version.
  const std::pair<json, std::string> cases[] = {
      {1, "1"},
      {2.0, "2"},
      {1.5, "1.5"},
      {"v7", "v7"},
      {std::string(32, 'a'), std::string(32, 'a')},
      {std::string(33, 'a'), "0"},
      {json::object({{"a", 1}}), "0"},
      {json::array({1}), "0"},
      {true, "0"},
      {nullptr, "0"},
  };
  for (const auto& [version, sent] : cases)
    EXPECT_EQ(services::version_text(version), sent) << version.dump();

  // An answer whose version is an object leaves no version, so the next request asks with 0.
  json answer = json::parse(
      engine::Files::read(testing_support::fixtures_dir() / "standin/lumeno_games_list.json").value());
  // A well-formed list with an unusable version: the list must be kept and only the version
  // dropped.
  answer["version"] = {{"sql", "1' OR '1'='1"}};
  Fixtures fixtures({{"lumeno_games_list.json", answer.dump()}});
  StandinServer server(fixtures.path());
  CrossRun run({.server = &server, .debug = false});
  auto& module = run.game->load_lib_crosspromo_v3();
  // Called directly, without a button or panel, so the requests come only from the test.
  module.request_list();
  ASSERT_TRUE(
      run.pump_until([&] { return std::filesystem::exists(run.documents() / LibCrosspromoV3::kListFile); }));
  // The version file is there but holds no version, so the answer was processed and the object
  // left out.
  EXPECT_FALSE(run.document(LibCrosspromoV3::kVersionFile).contains("version"));
  module.request_list();
  // Waits for the second request, which is then read at index 1.
  ASSERT_TRUE(run.served("GET /lumeno_games/list.php", 2));
  EXPECT_EQ(run.requests("GET /lumeno_games/list.php")[1],
            "GET /lumeno_games/list.php?store=play&app=verdigo&version=0");
}

TEST(MoreGames, AListOfHundredsKeepsItsFirstGames) {
  json games = json::array();
  // The 750 entries differ in id, name and store link but share one icon file.
  for (int i = 1; i <= 750; ++i)
    games.push_back({{"app_id", "game_" + std::to_string(i)},
                     {"app_name", "Game " + std::to_string(i)},
                     {"url_icon", "{{host}}/files/more_games/icons/mg_cow_class.png"},
                     {"url_icon_hd", "{{host}}/files/more_games/icons/mg_cow_class-hd.png"},
                     {"url_store", "store.invalid/apps/game" + std::to_string(i)}});
  Fixtures fixtures({{"lumeno_games_list.json", json{{"version", 1}, {"games", games}}.dump()}});
  StandinServer server(fixtures.path());
  CrossRun run({.server = &server});
  run.game->zelmor_settings["more_zelmor_games"] = true;
  boot_title(run);
  tap_button(run);
  auto& module = *run.game->lib_crosspromo_v3;
  // The panel opens only after the button's bounce, so the pointer is tested before its cells are
  // counted.
  ASSERT_TRUE(run.pump_until([&] { return module.crosspromo_obj && cells(*module.crosspromo_obj) > 0; }));
  // The limit is 30, as in the message checked below. It holds for both the drawn cells and the
  // stored list, which has the key "30" but not "31".
  const int kept = static_cast<int>(services::kMaxListedApps);
  EXPECT_EQ(cells(*module.crosspromo_obj), kept);
  const json stored = run.document(LibCrosspromoV3::kListFile);
  EXPECT_TRUE(stored.contains(std::to_string(kept)));
  EXPECT_FALSE(stored.contains(std::to_string(kept + 1)));
  EXPECT_TRUE(run.printed_containing("the answer lists 750 apps; only the first 30 are kept"));
}

TEST(MoreGames, TheGridHasSixColumnsInLandscapeAndFourInPortrait) {
  // The headless surface shows 625.8 x 320 content units; a portrait origin shows 320 x 360 of it.
  const double surface = 704 / (360 / 320.0);
  // usable is the width left between the side insets and sets the cell size. visible is the full
  // width shown, and margin is the button's distance from its right edge.
  struct Case {
    const char* name;
    double origin_x, origin_y, inset;
    int columns;
    double usable, visible, margin;
  };
  const Case cases[] = {
      {"the content area", 0, 0, 0, 6, 480, 480, 10},
      {"the whole surface", (480 - surface) / 2, 0, 0, 6, surface, surface, 10},
      {"side insets of 30", (480 - surface) / 2, 0, 30, 6, surface - 60, surface, 10},
      {"portrait", 80, -20, 0, 4, 320, 320, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CrossRun run({.debug = false});
    // The origin is where the visible area starts in content coordinates, and the area is
    // symmetric about the content: 80 leaves 480 - 160 = 320 across, and -20 gives 320 + 40 = 360
    // down. Origin and insets are set before the module loads and its grid is read.
    run.game->screen_origin = {c.origin_x, c.origin_y};
    run.engine().screen().setSafeInsets({0, c.inset, 0, c.inset});
    auto& module = run.game->load_lib_crosspromo_v3();
    const auto& grid = module.grid();
    // Each column gives up 15 for its gap and the grid 20 for its sides. The content area gives
    // (480 - 90 - 20) / 6, about 61.7, and portrait (320 - 60 - 20) / 4 = 60.
    const double w = (c.usable - 15 * c.columns - 20) / c.columns;
    EXPECT_EQ(grid.columns, c.columns);
    EXPECT_DOUBLE_EQ(grid.cell_w, w);
    EXPECT_DOUBLE_EQ(grid.cell_h, w * 130 / 96);
    // Cells are designed 96 wide and are only ever shrunk: portrait gives 60 / 96 = 0.625.
    EXPECT_DOUBLE_EQ(grid.scale, std::min(1.0, w / 96));
    EXPECT_DOUBLE_EQ(grid.column_step, w + 15);
    EXPECT_DOUBLE_EQ(grid.row_step, w * 130 / 96 + 10);
    // Half a step to the centre of the first cell, the side margin of 10, then the left inset.
    // Portrait gives 37.5 + 10 = 47.5; with insets of 30 the last term adds 30.
    EXPECT_DOUBLE_EQ(grid.first_x, (w + 15) / 2 + 10 + (c.visible - c.usable) / 2);
    // Half a row step below a strip of 60 at the top. In portrait a cell is 81.25 high, so this is
    // 91.25 / 2 + 60 = 105.625.
    EXPECT_DOUBLE_EQ(grid.first_y, (w * 130 / 96 + 10) / 2 + 60);
    auto button = module.new_crosspromo_button();
    // Measured from the content's middle at 240 with the visible width, so side insets do not move
    // the button. The content area gives 240 + 240 - 44 - 10 = 426, and portrait 240 + 160 - 44 -
    // 5 = 351.
    EXPECT_DOUBLE_EQ(button->group()->x, 240 + c.visible / 2 - 44 - c.margin);
    button->destroy();
  }
}

}  // namespace
