#include <gtest/gtest.h>

#include <fstream>

#include "ZelmorHarness.h"
#include "engine/Engine.h"
#include "engine/crypto/Aes.h"
#include "engine/widgets/Button.h"

namespace {

using nlohmann::json;
using testing_support::StandinServer;
using testing_support::TempDir;
using zelmor_test::kHook;
using zelmor_test::query_value;
using zelmor_test::ZelmorRun;

// The same value as ZelmorRun's default identifier. It is also the key the tests decipher with, so
// the two must change together.
const std::string kAdid = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// Keeps the order of the server's log, so front() is the earliest match and back() the latest.
std::vector<std::string> matching(const StandinServer& server, const std::string& part) {
  std::vector<std::string> out;
  for (const auto& line : server.requests())
    if (line.find(part) != std::string::npos) out.push_back(line);
  return out;
}

// A copy of the stand-in's fixtures with some files replaced.
struct Fixtures {
  explicit Fixtures(const std::map<std::string, std::string>& replace) {
    std::filesystem::copy(testing_support::fixtures_dir() / "standin", dir.path(),
                          std::filesystem::copy_options::recursive);
    // Opening the file truncates it, so the text replaces the copied fixture whole. A name with
    // folders in it, such as files/xp/huge.png, needs those folders to exist in the copy.
    for (const auto& [name, text] : replace) std::ofstream(dir.path() / name) << text;
  }
  TempDir dir;
};

// Leaves the mark that a confirmed referrer report would write, so init sends no such report among
// the requests a test counts or makes fail. It has to be called before init, which reads the mark.
void mark_referrer_done(ZelmorRun& run) {
  std::ofstream(run.harness.documents() / "lab_ref.json") << R"({"checked": true})";
}

TEST(ZelmorNetwork, LoadsShowsClosesAndServesTheNextFromTheCache) {
  StandinServer server;
  ZelmorRun run(&server);
  run.zelmor->init({{"pid", "verdigo_xp"}});
  ASSERT_TRUE(run.zelmor->initialized());
  run.zelmor->load_interstitial(kHook);
  ASSERT_TRUE(run.run_until([&] { return run.settled(); }));
  ASSERT_TRUE(run.last("interstitial_event", "action", "preload"));
  EXPECT_EQ((*run.last("interstitial_event", "action", "preload"))["success"], true);
  for (const char* file :
       {"standin_landscape", "creative_1.png", "berry_icon.png", "install_green.png", "close_round.png"})
    EXPECT_TRUE(std::filesystem::exists(run.cache() / file)) << file;

  // The creative request carries the base query; aaid deciphers under the advertising id.
  const auto creative = matching(server, "GET /zelmor_xp.php?o=");
  ASSERT_GE(creative.size(), 1u);
  const std::string& line = creative.front();
  EXPECT_EQ(query_value(line, "s"), "play");
  EXPECT_EQ(query_value(line, "a"), "verdigo_xp");
  EXPECT_EQ(query_value(line, "q"), "");
  // The visible area is wider than the 480 of the content by 145.78, half of it on each side; this
  // is where the 72.89 in the tap positions comes from.
  EXPECT_EQ(query_value(line, "w"), "625.77777777778");
  EXPECT_EQ(query_value(line, "h"), "320");
  EXPECT_EQ(query_value(line, "app_version"), "1.36");
  EXPECT_EQ(engine::decipher_text(query_value(line, "aaid"), kAdid), kAdid);
  // One template and four images, the five files found in the cache above.
  EXPECT_EQ(matching(server, "&tpl=standin_landscape").size(), 1u);
  EXPECT_EQ(matching(server, "GET /files/xp/").size(), 4u);

  // The second load while ready answers at once and sends nothing.
  ASSERT_TRUE(run.run_until([&] { return matching(server, "&cn=loaded").size() == 1; }));
  // Taken only after the "loaded" report has reached the server; a late report would otherwise
  // look like a request sent by the second load.
  const auto sent = server.requests().size();
  run.zelmor->load_interstitial(kHook);
  EXPECT_EQ((*run.last("interstitial_event", "action", "preload"))["info"], "already loaded");
  // The predicate can't hold, so this gives a stray request 20 frames to show up before the count
  // is compared.
  run.run_until([] { return false; }, 20);
  EXPECT_EQ(server.requests().size(), sent);

  run.zelmor->show_interstitial(kHook);
  EXPECT_TRUE(run.game->KEY_EVENT_BLOCKED);
  ASSERT_TRUE(run.zelmor->interstitial()->view);
  run.harness.wait(100);
  // The close control: 30 x 30, 10 in from block 2's top right corner (the visible area is 625.8 x 320).
  run.harness.tap(480 + 72.89 - 25, 25);
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_FALSE(run.zelmor->interstitial()->view);
  EXPECT_EQ(run.statuses(), (std::vector<std::string>{"loaded", "displayed", "closed"}));

  // After the close the creative is used up, so this load is a real one. It adds a fourth status,
  // and the test waits for that because settled() has been true since the first load.
  run.zelmor->load_interstitial(kHook);
  ASSERT_TRUE(run.run_until([&] { return run.statuses().size() == 4; }));
  EXPECT_EQ(run.statuses().back(), "loaded");
  EXPECT_EQ(matching(server, "&tpl=").size(), 1u);  // the cached template serves version 2
  EXPECT_EQ(matching(server, "GET /files/xp/").size(), 4u);
  // Three reports are due: loaded, displayed and loaded again. The close raises a status but sends
  // no report, as the exact list below shows.
  run.run_until([&] { return matching(server, "&cn=").size() >= 3; });
  std::vector<std::string> reports;
  for (const auto& r : matching(server, "&cn="))
    reports.push_back(query_value(r, "cn") + "/" + query_value(r, "rid"));
  EXPECT_EQ(reports,
            (std::vector<std::string>{"loaded/standin-1", "displayed/standin-1", "loaded/standin-1"}));
  // The identifier never appears whole in the log.
  for (const auto& l : run.lines) EXPECT_EQ(l.find(kAdid), std::string::npos) << l;
  // The second load logs its request but no "interstitial_loaded", because it was answered from
  // the creative already held.
  EXPECT_EQ(run.logged,
            (std::vector<std::string>{"init", "interstitial_load", "interstitial_loaded", "interstitial_load",
                                      "interstitial_show", "interstitial_displayed", "interstitial_closed",
                                      "interstitial_load", "interstitial_loaded"}));
}

TEST(ZelmorNetwork, ClickReportCarriesTheAdvertisedSkuAndTheViewPing) {
  StandinServer server;
  std::size_t runs = 0;
  // Both rounds use one server but a fresh run each. The extra parameter makes the server answer
  // with another creative, one without a sku but with a view address.
  for (const std::string par : {"", "&cr=plain"}) {
    ++runs;
    ZelmorRun run(&server);
    mark_referrer_done(run);
    run.zelmor->init({});
    json hook = kHook;
    hook["url_params"] = par;
    run.zelmor->load_interstitial(hook);
    ASSERT_TRUE(run.run_until([&] { return run.settled(); }));
    ASSERT_EQ(run.statuses().back(), "loaded") << par;
    run.zelmor->show_interstitial(hook);
    // A click ends the creative as well: "closed" follows "clicked" without a tap on the close
    // control.
    run.harness.tap(-72.89 + 150, 160);  // the screenshot, centred in block 1, is an action area
    EXPECT_EQ(run.statuses(), (std::vector<std::string>{"loaded", "displayed", "clicked", "closed"}));
    // The server keeps the requests of both rounds, so the first round waits for one click report
    // and the second for two.
    run.run_until([&] { return matching(server, "&cn=clicked").size() == runs; });
    // Only the second creative pings a view address, so in the first round the empty parameter
    // ends the wait at once.
    run.run_until([&] { return par.empty() || !matching(server, "GET /zelmor_view.php").empty(); });
  }
  const auto clicks = matching(server, "&cn=clicked");
  ASSERT_EQ(clicks.size(), 2u);
  // The plain text is the identifier with the sku joined directly to its end, enciphered under
  // that same identifier.
  EXPECT_EQ(engine::decipher_text(query_value(clicks[0], "asku"), kAdid), kAdid + "com.zelmor.standin");
  EXPECT_EQ(query_value(clicks[1], "asku"), "<none>");  // that creative names no sku
  EXPECT_EQ(query_value(clicks[1], "rid"), "standin-3");
  EXPECT_EQ(matching(server, "GET /zelmor_view.php?rid=standin-3").size(), 1u);
}

TEST(ZelmorNetwork, HdImagesAreFetchedAndKeptUnderTheirHdNames) {
  StandinServer server;
  ZelmorRun run(&server, 2);
  ASSERT_EQ(run.game->utils.getSuffix().suffix, "-hd");
  mark_referrer_done(run);
  run.zelmor->init({});
  run.zelmor->load_interstitial(kHook);
  ASSERT_TRUE(run.run_until([&] { return run.settled(); }));
  EXPECT_EQ(run.statuses().back(), "loaded");
  // The suffix goes before the extension, in the address asked for as well as in the cache:
  // creative_1.png becomes creative_1-hd.png.
  EXPECT_EQ(matching(server, "GET /files/xp/creative_1-hd.png").size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(run.cache() / "creative_1-hd.png"));
  EXPECT_FALSE(std::filesystem::exists(run.cache() / "creative_1.png"));
  EXPECT_EQ(query_value(matching(server, "GET /zelmor_xp.php?o=").front(), "q"), "-hd");
}

TEST(ZelmorNetwork, ReferrerReportIsRepeatedUntilConfirmed) {
  StandinServer server;
  TempDir docs_keep;
  ZelmorRun run(&server);
  const auto mark = run.harness.documents() / "lab_ref.json";
  // The first report is answered with status 500, and those after it normally.
  server.fail("/zelmor_xp.php", "status", 500, 1);
  run.zelmor->init({});
  run.run_until([&] { return matching(server, "?ref=ref").size() == 1; });
  // The request is logged before its answer is handled, so ten more frames pass before the mark's
  // absence means anything.
  run.run_until([] { return false; }, 10);
  EXPECT_FALSE(std::filesystem::exists(mark));

  // The next start of the application sends it again; a confirmed answer writes the mark.
  for (const char* stale : {R"({"checked": false})", "{not json"}) {
    // Both contents have to count as not confirmed: a mark that says false, and one that is not
    // JSON at all.
    std::ofstream(mark) << stale;
    // A new module on the same documents folder acts as a restart. It is built from the old
    // module's context before the assignment destroys the old one.
    run.zelmor = std::make_unique<lib_ads::LibAdsZelmor>(run.zelmor->context());
    const auto before = matching(server, "?ref=ref").size();
    run.zelmor->init({});
    ASSERT_TRUE(
        run.run_until([&] { return engine::Files::read(mark).value_or("") == R"({"checked":true})"; }));
    EXPECT_EQ(matching(server, "?ref=ref").size(), before + 1);
  }
  const auto line = matching(server, "?ref=ref").back();
  EXPECT_EQ(engine::decipher_text(query_value(line, "asku"), kAdid), kAdid + "com.zelmor.verdigo");
  run.zelmor = std::make_unique<lib_ads::LibAdsZelmor>(run.zelmor->context());
  run.zelmor->init({});
  run.run_until([] { return false; }, 10);
  // One refused report and two confirmed ones. The last init finds the mark and adds none.
  EXPECT_EQ(matching(server, "?ref=ref").size(), 3u);
}

// The start of a PNG file that claims a size: signature, IHDR and some of its data.
std::string png_header(std::uint32_t w, std::uint32_t h) {
  // The length 8 is given because the second literal starts with zero bytes; without it the string
  // would end before its first character.
  std::string bytes = "\x89PNG\r\n\x1a\n" + std::string("\0\0\0\x0dIHDR", 8);
  // Writes each size as four bytes, highest first, as PNG has it: 16000 is 0x3E80 and gives 00 00
  // 3E 80.
  for (std::uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  // The filler brings the file to 424 bytes, with no image data behind the size it claims.
  return bytes + std::string(400, '\x11');
}

TEST(ZelmorNetwork, EveryLoadingFailureSaysWhy) {
  const std::string creative =
      R"({"success": true, "request_id": 9, "assets": {"template": "standin_landscape",
      "tpl_version": 1, "assets": {"image": "{{host}}/files/xp/IMAGE"}}})";
  // The brackets balance, so the text is well-formed JSON and only its depth can be the reason to
  // refuse it.
  const std::string deep = std::string(70000, '[') + std::string(70000, ']');
  // Puts the name in place of the capital IMAGE; the lower-case key "image" is not matched. An
  // empty name leaves an address that ends in a slash, which is the "bad asset address" case.
  auto with_image = [&](const std::string& image) {
    std::string c = creative;
    c.replace(c.find("IMAGE"), 5, image);
    return c;
  };
  // A case fails in one of two ways: replaced fixtures change what the server answers, or
  // fail_mode makes the server itself misbehave. With an empty fail_mode, fail_status is not used.
  struct Case {
    std::string name;
    std::map<std::string, std::string> fixtures;
    std::string fail_mode;
    int fail_status;
    // Compared as the beginning of the reported text, so details may follow it.
    std::string info;
    std::optional<std::string> removed;  // a file that must not stay in the cache
  } cases[] = {
      {"creative status", {}, "status", 503, "creative status: 503", {}},
      {"creative not json", {}, "badjson", 0, "Creative request failed", {}},
      {"creative refused",
       {{"zelmor_xp.json", R"({"success": false, "info": "no fill"})"}},
       "",
       0,
       "Creative request failed",
       {}},
      {"no template name",
       {{"zelmor_xp.json", R"({"success": 1, "assets": {"assets": {}}})"}},
       "",
       0,
       "Error: template failed",
       {}},
      {"template name is a path",
       {{"zelmor_xp.json", R"({"success": 1, "assets": {"template": "../x", "assets": {}}})"}},
       "",
       0,
       "Error: template failed",
       {}},
      {"template refused",
       {{"zelmor_xp.tpl.json", R"({"success": false, "info": "gone"})"}},
       "",
       0,
       "Error: layout template failed",
       {}},
      {"no assets map",
       {{"zelmor_xp.json", R"({"success": 1, "assets": {"template": "standin_landscape"}})"}},
       "",
       0,
       "Error: missing assets data",
       {}},
      {"bad asset address", {{"zelmor_xp.json", with_image("")}}, "", 0, "Error: bad asset data", {}},
      {"image missing",
       {{"zelmor_xp.json", with_image("nothing.png")}},
       "",
       0,
       "asset status: 404",
       "nothing.png"},
      {"image of another type",
       {{"zelmor_xp.json", with_image("not_an_image.txt")}},
       "",
       0,
       "asset content_type error: text/plain",
       "not_an_image.txt"},
      {"png that is none",
       {{"zelmor_xp.json", with_image("fake.png")}},
       "",
       0,
       "asset content error: not a png",
       "fake.png"},
      // Answers nested 70 000 deep: copied or written to the cache, they overflowed the stack.
      {"creative nested too deep",
       {{"zelmor_xp.json", R"({"success": true, "assets": )" + deep + "}"}},
       "",
       0,
       "Creative request failed",
       {}},
      {"template nested too deep",
       {{"zelmor_xp.tpl.json", R"({"success": true, "template": )" + deep + "}"}},
       "",
       0,
       "Error: layout template failed",
       "standin_landscape"},
      // A few hundred bytes that claim 16000 x 16000 pixels: gigabytes once decoded.
      {"png too large to decode",
       {{"zelmor_xp.json", with_image("huge.png")}, {"files/xp/huge.png", png_header(16000, 16000)}},
       "",
       0,
       "asset content error: not a png of at most 4096 x 4096 pixels",
       "huge.png"},
  };
  for (const auto& c : cases) {
    // Each case gets its own fixtures, server and run, so no file cached by one case can satisfy
    // the next. The fixtures are declared first so that their folder outlives the server reading
    // it.
    Fixtures fixtures(c.fixtures);
    StandinServer server(fixtures.dir.path());
    ZelmorRun run(&server);
    mark_referrer_done(run);
    run.zelmor->init({});
    // Set after init and before the load, so the failure meets the creative request.
    if (!c.fail_mode.empty()) server.fail("/zelmor_xp.php", c.fail_mode, c.fail_status);
    run.zelmor->load_interstitial(kHook);
    ASSERT_TRUE(run.run_until([&] { return run.settled(); })) << c.name;
    const auto* preload = run.last("interstitial_event", "action", "preload");
    ASSERT_TRUE(preload) << c.name;
    EXPECT_EQ((*preload)["success"], false) << c.name;
    // rfind from position 0 can match only at the very start, which makes it a test for a prefix.
    EXPECT_EQ((*preload)["info"].get<std::string>().rfind(c.info, 0), 0u)
        << c.name << ": " << (*preload)["info"];
    // A rejected file left in the cache could be taken for a good one by a later load, so it has
    // to be gone by the time the failure is raised.
    if (c.removed) {
      EXPECT_FALSE(std::filesystem::exists(run.cache() / *c.removed)) << c.name;
    }
    EXPECT_TRUE(matching(server, "&cn=").empty()) << c.name;  // failures are not reported to the server
    EXPECT_FALSE(run.zelmor->interstitial()->is_ready()) << c.name;
  }
}

// A creative that can't be shown (its template gone from the cache) reaches the core as a display error,
// so that the core loads the next one: no close follows it.
TEST(ZelmorNetwork, ADisplayErrorReachesTheCore) {
  StandinServer server;
  ZelmorRun run(&server);
  mark_referrer_done(run);
  run.zelmor->init({});
  run.zelmor->load_interstitial(kHook);
  ASSERT_TRUE(run.run_until([&] { return run.settled(); }));
  // Removed once the creative is ready, so the load succeeds and the fault first appears when the
  // show needs the template.
  std::filesystem::remove(run.cache() / "standin_landscape");
  run.zelmor->show_interstitial(kHook);
  const auto* error = run.last("interstitial_event", "action", "display_error");
  ASSERT_TRUE(error);
  EXPECT_EQ((*error)["provider"], "zelmor");
  EXPECT_EQ((*error)["info"], "Creative data error");
  // A failed show must leave input free, since there is no close control on screen to release it.
  EXPECT_FALSE(run.game->KEY_EVENT_BLOCKED);
  EXPECT_FALSE(run.last("interstitial_event", "action", "closed"));
}

TEST(ZelmorNetwork, NotInitialisedAndOfflineLoadsFail) {
  ZelmorRun offline(nullptr);
  offline.zelmor->load_interstitial(kHook);
  // Read without running a frame: a load before init is refused within the call itself.
  EXPECT_EQ((*offline.last("interstitial_event", "action", "preload"))["info"], "not initialized");
  offline.zelmor->init({});
  offline.zelmor->load_interstitial(kHook);
  // The default host does not resolve: the platform's error text.
  ASSERT_TRUE(offline.run_until([&] { return offline.settled(); }, 2000));
  const auto* preload = offline.last("interstitial_event", "action", "preload");
  EXPECT_EQ((*preload)["success"], false);
  // The wording depends on the platform, so the test asks only that some reason is given.
  EXPECT_FALSE((*preload)["info"].get<std::string>().empty());
  const auto* init = offline.last("lib_ads_event", "action", "initialize");
  ASSERT_TRUE(init);
  // Init succeeds without a connection; only the load needs the server.
  EXPECT_EQ((*init)["success"], true);
  EXPECT_EQ((*init)["AAID"], offline.zelmor->identifiers().aaid());
}

TEST(ZelmorNetwork, ScreenshotOfTheCreative) {
  StandinServer server;
  ZelmorRun run(&server, 2);
  mark_referrer_done(run);
  run.zelmor->init({});
  run.zelmor->load_interstitial(kHook);
  ASSERT_TRUE(run.run_until([&] { return run.settled(); }));
  run.zelmor->show_interstitial(kHook);
  run.harness.wait(200);
  const auto shot = std::filesystem::path(PLANTIVO_BINARY_DIR) / "zelmor_creative.png";
  // Checks only that the picture could be written. What is on it is checked through the node names
  // in the dump.
  ASSERT_TRUE(run.harness.screenshot(shot));
  const auto dump = run.harness.dump();
  EXPECT_FALSE(testing_support::find_node(dump["root"], "name", "zelmor_creative").is_null());
  EXPECT_FALSE(testing_support::find_node(dump["root"], "name", "star_5").is_null());

  // The portrait creative and its template, as a second picture.
  ZelmorRun tall(&server, 2);
  mark_referrer_done(tall);
  tall.zelmor->init({});
  json hook = kHook;
  hook["url_params"] = "&cr=portrait";
  tall.zelmor->load_interstitial(hook);
  ASSERT_TRUE(tall.run_until([&] { return tall.settled(); }));
  ASSERT_EQ(tall.statuses().back(), "loaded");
  tall.zelmor->show_interstitial(hook);
  tall.harness.wait(200);
  ASSERT_TRUE(
      tall.harness.screenshot(std::filesystem::path(PLANTIVO_BINARY_DIR) / "zelmor_creative_portrait.png"));
}

}  // namespace

namespace {

TEST(ZelmorNetwork, TheTestPanelDrivesTheModuleAndTheReadinessCheckReports) {
  StandinServer server;
  ZelmorRun run(&server);
  // The check both returns the state and raises an "initialize" event, so the refusal can be seen
  // by listeners too.
  EXPECT_FALSE(run.zelmor->check_initialized());
  const auto* refused = run.last("lib_ads_event", "action", "initialize");
  ASSERT_TRUE(refused);
  EXPECT_EQ((*refused)["info"], "Not initialized");
  EXPECT_EQ((*refused)["success"], false);

  auto panel = run.zelmor->test(0, 0);
  std::vector<std::pair<double, std::string>> buttons;
  // The cast is unchecked and holds only while every child of the panel is a push button; a child
  // of another kind would need a test of its type here.
  for (const auto& child : panel->children())
    buttons.emplace_back(child->y, static_cast<engine::PushButton&>(*child).label()->text());
  EXPECT_EQ(
      buttons,
      (std::vector<std::pair<double, std::string>>{
          {15, "Init"}, {65, "Load interstitial"}, {90, "Show interstitial"}, {115, "Interstitial ready"}}));
  // The y values passed in are those listed above, with the panel at 0, 0. The short wait lets the
  // engine run on after the tap.
  const auto press = [&](double y) {
    run.harness.tap(75, y);
    run.harness.wait(20);
  };
  press(15);
  EXPECT_TRUE(run.zelmor->initialized());
  EXPECT_TRUE(run.zelmor->check_initialized());
  press(115);
  EXPECT_EQ((*run.last("interstitial_event", "action", "is_loaded"))["success"], false);
  press(65);
  ASSERT_TRUE(run.run_until([&] { return run.settled(); }));
  // The panel asks with a unit name of its own and not with the one in kHook.
  EXPECT_EQ(query_value(matching(server, "GET /zelmor_xp.php?o=").front(), "a"), "zelmor_test_play");
  press(115);
  EXPECT_EQ((*run.last("interstitial_event", "action", "is_loaded"))["success"], true);
  // The readiness button reports twice, as an event and as a printed line.
  EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(), [](const std::string& l) {
    return l.find("interstitial ready: true") != std::string::npos;
  }));
  press(90);
  EXPECT_TRUE(run.zelmor->interstitial()->view);
}

}  // namespace
