// The cross-promotion list and its image cache, against the service stand-in: the delayed list request,
// filtering and sorting, the image chain, the daily refresh and the names of the cached files.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <utility>

#include "CrosspromoHarness.h"
#include "engine/Png.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_icon_button.h"
#include "support/FakePlugin.h"

namespace {

using crosspromo_test::CrossRun;
using crosspromo_test::Fixtures;
using nlohmann::json;
using services::image_file_name;
using testing_support::StandinServer;

// An absent assets_data reads as an empty list, and an entry without app_sku still adds an empty
// string, so the length matches the number of entries. The document itself must be a JSON object:
// value() throws on anything else.
std::vector<std::string> skus(const json& document) {
  std::vector<std::string> out;
  for (const auto& e : document.value("assets_data", json::array())) out.push_back(e.value("app_sku", ""));
  return out;
}

// A file that can't be read gives empty text, so two unreadable files would compare as equal.
std::string read(const std::filesystem::path& file) { return engine::Files::read(file).value_or(""); }

TEST(CrosspromoList, FirstStartAsksFiveSecondsLaterAndFetchesTheImagesOneByOne100MsApart) {
  StandinServer server;
  CrossRun run({.server = &server});
  run.game->zelmor_settings["show_crosspromo_icon"] = true;
  auto& module = run.game->load_lib_crosspromo_icon();
  const double asked = run.engine().clock().nowMs();
  auto button = module.new_crosspromo_button({{"icon_scale", 1.25}});
  EXPECT_FALSE(button->group()->isVisible);

  // The two waits straddle the delay: at 4990 ms nothing may be pending, and by 5010 ms the
  // request must have gone out.
  run.wait(4990);
  EXPECT_EQ(run.engine().http().pendingCount(), 0u);
  run.wait(20);
  ASSERT_EQ(run.times_of("requesting the list").size(), 1u);
  EXPECT_NEAR(run.times_of("requesting the list")[0] - asked, 5000, 0.5);
  ASSERT_TRUE(run.served("GET /zelmor_igxp.php"));
  // Comparing the whole vector checks the query and also that the list was asked for only once.
  EXPECT_EQ(run.requests("GET /zelmor_igxp.php"),
            std::vector<std::string>{"GET /zelmor_igxp.php?s=play&a=com.zelmor.verdigo"});

  // 1200 frames are 20 s of virtual time, enough for the list and six images fetched one after
  // another.
  ASSERT_TRUE(run.pump_until([&] { return button->group()->isVisible; }, 60 * 20));
  // The program's own app is gone and the rest is in position order.
  const json stored = run.document(services::LibCrosspromoIcon::kListFile);
  EXPECT_EQ(skus(stored), (std::vector<std::string>{"com.zelmor.ponyranch", "com.zelmor.duckpond",
                                                    "com.zelmor.snailrace"}));
  EXPECT_EQ(stored["control_data"]["campaign"], "standin");
  // The margin covers the frames pumped since the request: up to 10 s in served() and up to 20 s
  // until the button showed.
  EXPECT_NEAR(run.document(services::LibCrosspromoIcon::kStampFile)["last_update"].get<double>(),
              static_cast<double>(run.engine().clock().epochSeconds()), 30);

  // Icon before creative, in list order, each fetch 100 ms after the previous one came back.
  std::vector<std::string> fetched;
  for (const auto& line : run.requests("GET /files/")) fetched.push_back(line.substr(line.rfind('/') + 1));
  EXPECT_EQ(fetched,
            (std::vector<std::string>{"icon_pony.png", "creative_l_pony.png", "icon_duck.png",
                                      "creative_l_duck.png", "icon_snail.png", "creative_l_snail.png"}));
  // The lines are matched by these exact fragments. "downloading http" and "downloaded " can't
  // match each other's lines, so starts and ends stay in two separate lists.
  const auto started = run.times_of("downloading http");
  const auto done = run.times_of("downloaded ");
  ASSERT_EQ(started.size(), 6u);
  ASSERT_EQ(done.size(), 6u);
  // Start i is paired with end i - 1, which gives five gaps for six images. Fetches that
  // overlapped would make a difference negative and fail here. The size checks above keep the
  // indexing in range.
  for (std::size_t i = 1; i < started.size(); ++i) EXPECT_NEAR(started[i] - done[i - 1], 100, 0.5) << i;
  EXPECT_TRUE(module.check_images_downloaded());
  // The first icon shows; the button popped in from 0.01.
  EXPECT_TRUE(button->items["crosspromo_icon_1"].object->isVisible);
  EXPECT_FALSE(button->items["crosspromo_icon_2"].object->isVisible);
  button->destroy();
}

// The two filters differ at the edge. Leaving out installed apps is given up when it would empty
// the list, so "all installed" keeps all three. Leaving out the program's own app is not, so an
// answer with nothing else keeps none.
TEST(CrosspromoList, AnswersKeepTheAppsThatAreNotOursOrInstalledUnlessNothingElseIsLeft) {
  struct Case {
    const char* name;
    // Package names are joined by semicolons. One that isn't in the list, such as
    // com.zelmor.other, has no effect.
    std::string installed;  // what the Windows support library answers, "" for no library
    bool own_only;          // the answer lists only the program's own app
    std::vector<std::string> kept;
  };
  const std::vector<std::string> all = {"com.zelmor.ponyranch", "com.zelmor.duckpond",
                                        "com.zelmor.snailrace"};
  const Case cases[] = {
      {"no library", "", false, all},
      {"one installed",
       "com.zelmor.other;com.zelmor.duckpond",
       false,
       {"com.zelmor.ponyranch", "com.zelmor.snailrace"}},
      {"all installed", "com.zelmor.ponyranch;com.zelmor.duckpond;com.zelmor.snailrace", false, all},
      {"only our own app", "", true, {}},
  };
  // Each case gets its own fixtures, server and documents directory, so no stored list or stamp
  // carries over into the next one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    json answer = json::parse(read(testing_support::fixtures_dir() / "standin/zelmor_igxp.json"));
    if (c.own_only) {
      json own = json::array();
      for (const auto& e : answer["assets_data"])
        if (e["app_sku"] == "com.zelmor.verdigo") own.push_back(e);
      answer["assets_data"] = own;
    }
    Fixtures fixtures({{"zelmor_igxp.json", answer.dump()}});
    StandinServer server(fixtures.path());
    CrossRun run({.server = &server, .edition = "windows"});
    // An empty string installs no plugin at all; it does not stand for a library that answers with
    // nothing.
    if (!c.installed.empty()) {
      auto library = std::make_shared<testing_support::FakePlugin>(std::vector<std::string>{"Packages"});
      library->script("Packages", {.result = c.installed});
      run.engine().plugins().install(std::string(game::kWindowsSupportPlugin), library);
    }
    auto& module = run.game->load_lib_crosspromo_icon();
    // Called directly, without a button, so only the storing of the list is tested and not the
    // icon's display.
    module.download_creatives_data(false);
    run.wait(5000);
    ASSERT_TRUE(run.served("GET /zelmor_igxp.php?s=windows"));
    // The result is deliberately not asserted. An image request shows that the list has been
    // handled; with only the program's own app none comes, and the loop just runs its 60 frames, a
    // second in which an unwanted file could still appear.
    run.pump_until([&] { return !run.requests("GET /files/").empty(); }, 60);
    EXPECT_EQ(skus(module.read_stored_list()), c.kept);
    // An answer that leaves nothing writes nothing, not even the stamp.
    EXPECT_EQ(std::filesystem::exists(run.documents() / services::LibCrosspromoIcon::kStampFile),
              !c.kept.empty());
  }
}

// The comparison is one-sided, and in opposite directions. Every key of a current entry must be in
// the fresh one with an equal value, while extra fresh keys are ignored. For control data every
// fresh key must match the current one, so losing "w" is still the same but gaining "z" is not.
TEST(CrosspromoList, ARefreshIsTheSameDataOnlyWhenTheCurrentEntriesAndTheNewControlDataAgree) {
  const json base = {{"assets_data",
                      {{{"app_sku", "a"},
                        {"position", 1},
                        {"icon", {{"image", "i.png"}, {"width", 34}}},
                        {"image_portrait", {{"image", "p.png"}}}}}},
                     {"control_data", {{"v", 1}, {"w", "x"}}}};
  // Works on a copy, so each case differs from base by its one edit alone.
  auto changed = [&](const std::function<void(json&)>& edit) {
    json next = base;
    edit(next);
    return next;
  };
  struct Case {
    const char* name;
    json fresh;
    bool same;
  };
  const Case cases[] = {
      {"identical", base, true},
      {"an entry gains a key", changed([](json& j) { j["assets_data"][0]["view_url"] = "v"; }), true},
      {"an entry's object gains a key",
       changed([](json& j) { j["assets_data"][0]["icon"]["image_hd"] = "h"; }), true},
      {"a value differs", changed([](json& j) { j["assets_data"][0]["position"] = 2; }), false},
      {"a nested value differs", changed([](json& j) { j["assets_data"][0]["icon"]["width"] = 40; }), false},
      {"image_portrait dropped", changed([](json& j) { j["assets_data"][0].erase("image_portrait"); }),
       false},
      {"image_portrait plain", changed([](json& j) { j["assets_data"][0]["image_portrait"] = "p.png"; }),
       false},
      {"one entry more", changed([](json& j) { j["assets_data"].push_back(j["assets_data"][0]); }), false},
      {"control data gains a key", changed([](json& j) { j["control_data"]["z"] = 0; }), false},
      {"control data loses a key", changed([](json& j) { j["control_data"].erase("w"); }), true},
      {"no control data", changed([](json& j) { j.erase("control_data"); }), false},
  };
  // The order of the arguments matters: the current document first, the fresh one second. Swapped,
  // the cases that gain or lose a key would turn round.
  for (const auto& c : cases) EXPECT_EQ(services::same_creatives_data(base, c.fresh), c.same) << c.name;
  // An object two levels down never counts as equal.
  json deep = base;
  // The entry's icon is one level down and is compared key by key; size inside it is the second
  // level, so even a document compared with itself comes out as different.
  deep["assets_data"][0]["icon"]["size"] = {{"w", 1}};
  EXPECT_FALSE(services::same_creatives_data(deep, deep));
}

// The steps build on one another: they share the documents, the server and its request log, so
// each one counts requests relative to what was there before it.
TEST(CrosspromoList, ADayOldListIsRefreshedAndTheSameDataLeavesTheFileAndTheImagesAlone) {
  Fixtures fixtures;
  StandinServer server(fixtures.path());
  CrossRun run({.server = &server, .debug = false});
  auto& settings = run.game->zelmor_settings;
  settings["show_crosspromo_icon"] = true;
  // A run: its first hub visit, from nothing to the whole list with its images.
  auto visit = [&] {
    // Dropping the module makes the next load start from the files in the documents directory, as
    // a new run would. The previous button has been destroyed by each caller before this.
    run.game->lib_crosspromo_icon.reset();
    auto button = run.game->load_lib_crosspromo_icon().new_crosspromo_button();
    return button;
  };
  auto button = visit();
  run.wait(5000);
  ASSERT_TRUE(run.pump_until([&] { return button->group()->isVisible; }, 60 * 20));
  button->destroy();
  // The list's text and the number of image requests after the first visit are the baseline for
  // all the steps below.
  const auto list_file = run.documents() / services::LibCrosspromoIcon::kListFile;
  const std::string first = read(list_file);
  const auto images = run.requests("GET /files/").size();

  struct Step {
    const char* name;
    double later_s;  // since the last stamp
    bool asks;       // a refresh request goes out
    bool list_rewritten;
  };
  // Each delay counts from the stamp found at that step. The first step sends no request and
  // leaves the stamp alone, so the second measures from the same one; the second renews it, and
  // the third starts from there.
  const Step steps[] = {{"a second short of a day", 86399, false, false},
                        {"a day to the second, same data", 86400, true, false},
                        {"a day later, one value changed", 86400, true, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.list_rewritten) {
      json answer = json::parse(read(fixtures.path() / "zelmor_igxp.json"));
      answer["assets_data"][0]["display_time"] = 45;
      std::ofstream(fixtures.path() / "zelmor_igxp.json") << answer.dump();
    }
    const double stamp = run.document(services::LibCrosspromoIcon::kStampFile)["last_update"].get<double>();
    run.engine().clock().setEpoch(stamp + step.later_s);
    const auto asked = run.requests("GET /zelmor_igxp.php").size();
    button = visit();
    EXPECT_TRUE(button->group()->isVisible);  // a complete stored list shows at once
    run.wait(5000);
    if (step.asks) {
      ASSERT_TRUE(run.served("GET /zelmor_igxp.php", asked + 1));
    }
    // Leaves time for the answer to be stored, or, where no request is expected, for a stray one
    // to show up.
    run.pump(500);
    EXPECT_EQ(run.requests("GET /zelmor_igxp.php").size(), asked + (step.asks ? 1 : 0));
    // Compared with the first visit's text, not the previous step's, so a step added after the
    // rewriting one would need a new baseline.
    EXPECT_EQ(read(list_file) != first, step.list_rewritten);
    if (step.asks) {
      // The stamp moves on even when the data is the same and the list file is left alone;
      // otherwise every later visit would ask again.
      EXPECT_NEAR(run.document(services::LibCrosspromoIcon::kStampFile)["last_update"].get<double>(),
                  static_cast<double>(run.engine().clock().epochSeconds()), 2);
    }
    // The changed display_time touches no image address, so even the rewritten list needs no new
    // download.
    EXPECT_EQ(run.requests("GET /files/").size(), images);  // every image is still there
    button->destroy();
  }
}

// A stored list that doesn't read counts as missing: the next run's first visit asks for it again at
// once, though its stamp is fresh, and the icon comes back.
TEST(CrosspromoList, AStoredListThatDoesNotReadIsFetchedAgain) {
  // The first two fail to parse. The last two are well-formed JSON, refused for their depth of 200
  // arrays and for being an array where an object is needed.
  const std::pair<const char*, std::string> broken[] = {
      {"not JSON", "<html>"},
      {"cut short", R"({"assets_data": [{"app_sku": "com.zelmor.duckpond",)"},
      {"nested too deep", std::string(200, '[') + std::string(200, ']')},
      {"not a document", "[1, 2]"},
  };
  for (const auto& [name, text] : broken) {
    SCOPED_TRACE(name);
    StandinServer server;
    CrossRun run({.server = &server, .debug = false});
    run.game->zelmor_settings["show_crosspromo_icon"] = true;
    auto visit = [&] {
      run.game->lib_crosspromo_icon.reset();
      return run.game->load_lib_crosspromo_icon().new_crosspromo_button();
    };
    auto button = visit();
    run.wait(5000);
    ASSERT_TRUE(run.pump_until([&] { return button->group()->isVisible; }, 60 * 20));
    button->destroy();
    // Only the list is damaged; the stamp and the cached images stay. The temporary stream closes
    // at the end of the statement, so the text is on disk before the next visit reads it.
    std::ofstream(run.documents() / services::LibCrosspromoIcon::kListFile, std::ios::binary) << text;

    button = visit();
    EXPECT_FALSE(button->group()->isVisible);
    run.wait(5000);
    // The server is new for each case, so the second request in its log is the one this visit
    // caused.
    ASSERT_TRUE(run.served("GET /zelmor_igxp.php", 2));
    ASSERT_TRUE(run.pump_until([&] { return button->group()->isVisible; }, 60 * 20));
    EXPECT_EQ(skus(run.document(services::LibCrosspromoIcon::kListFile)).size(), 3u);
    button->destroy();
  }
}

TEST(CrosspromoList, CachedImagesArePlainPngNamesOfTheirWholeAddress) {
  struct Case {
    const char* address;
    bool usable;
  };
  // A usable last segment ends in .png, has something before that and holds no control character.
  // A query counts as part of the segment, so "icon.png?v=2" fails on its ending. Percent signs
  // are not decoded, so %2F can't turn into a path separator.
  const Case cases[] = {
      {"https://cdn.invalid/a/icon.png", true},
      {"https://cdn.invalid/a/icon-hd.png", true},
      {"https://cdn.invalid/a/crosspromo_icon.json", false},  // never one of the program's own files
      {"https://cdn.invalid/a/session.dat", false},
      {"https://cdn.invalid/a/", false},
      {"https://cdn.invalid/a/.png", false},
      {"https://cdn.invalid/a/icon\x01.png", false},
      {"https://cdn.invalid/a/icon.png?v=2", false},
      {"https://cdn.invalid/a/icon%2F..%2Fx.png", true},  // a percent sign is one more character of the name
  };
  for (const auto& c : cases) {
    const auto name = image_file_name(c.address);
    EXPECT_EQ(name.has_value(), c.usable) << c.address;
    if (name) {
      // The address's own last segment stays at the end of the name; what tells two addresses
      // apart comes before it.
      EXPECT_TRUE(name->ends_with(services::last_segment(c.address))) << *name;
    }
  }
  // Two addresses that end alike keep two files; one address always the same one.
  EXPECT_NE(image_file_name("https://cdn.invalid/a/icon.png"),
            image_file_name("https://cdn.invalid/b/icon.png"));
  // The name has to be repeatable because a cached image is found again by computing it anew from
  // the address; the harness also seeds the cache this way.
  EXPECT_EQ(image_file_name("https://cdn.invalid/a/icon.png"),
            image_file_name("https://cdn.invalid/a/icon.png"));
}

TEST(CrosspromoList, AlikeEndingAddressesGetTwoFilesAndADownloadThatIsNoPngCountsAsMissing) {
  json answer = json::parse(read(testing_support::fixtures_dir() / "standin/zelmor_igxp.json"));
  // These indexes follow the fixture's order, not the stored one: the duck is entry 0 here but
  // entry 1 once the list is sorted by position.
  auto& entries = answer["assets_data"];
  // The duck's icon ends like the pony's; the snail's creative is an error page stored as a PNG name.
  entries[0]["icon"]["image"] = "http://{{host}}/files/other/icon_pony.png";
  entries[2]["image_landscape"]["image"] = "http://{{host}}/files/other/creative_l_snail.png";
  // The duck's picture is served under the pony's file name, so the two icons end alike but differ
  // in content, and one overwriting the other would show.
  Fixtures fixtures({{"zelmor_igxp.json", answer.dump()},
                     {"files/other/creative_l_snail.png", "<html>not found</html>"},
                     {"files/other/icon_pony.png",
                      read(testing_support::fixtures_dir() / "standin/files/crosspromo/icon_duck.png")}});
  StandinServer server(fixtures.path());
  CrossRun run({.server = &server});
  run.game->zelmor_settings["show_crosspromo_icon"] = true;
  auto& module = run.game->load_lib_crosspromo_icon();
  auto button = module.new_crosspromo_button();
  run.wait(5000);
  // The snail's creative is the last of the six images, so by the time its failure is printed both
  // icons have been fetched.
  ASSERT_TRUE(run.pump_until(
      [&] { return run.printed_containing("image download failed, not a PNG the game may decode"); }));

  const auto stored = module.read_stored_list();
  const auto pony_file = run.documents() / *image_file_name(module.icon_address(stored["assets_data"][0]));
  const auto duck_file = run.documents() / *image_file_name(module.icon_address(stored["assets_data"][1]));
  EXPECT_NE(pony_file, duck_file);
  EXPECT_TRUE(engine::is_decodable_png(pony_file));
  EXPECT_TRUE(engine::is_decodable_png(duck_file));
  // Different names alone would not prove it: the contents must differ too, so neither download
  // replaced the other.
  EXPECT_NE(read(pony_file), read(duck_file));
  // The page is not kept, the chain ends there and the button waits for a complete list.
  const auto page = run.documents() / *image_file_name(module.creative_address(stored["assets_data"][2]));
  EXPECT_FALSE(std::filesystem::exists(page));
  EXPECT_FALSE(module.check_images_downloaded());
  EXPECT_FALSE(button->group()->isVisible);
  button->destroy();
}

}  // namespace
