/*
 * Checks the shell's helpers for image suffixes, safe insets, tables, dumps, sizes and colours,
 * and how session.dat is loaded. A ShellRun supplies a game with its own engine, log lines and
 * documents; the static helpers are called without a game. The session tests prepare the documents
 * directory first, call load_session() and then compare the session in memory with the file on
 * disk.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ShellTestRun.h"
#include "game/shell/session.h"
#include "game/shell/utils.h"

using nlohmann::json;
using shell_test::RunOptions;
using shell_test::ShellRun;

TEST(Utils, SuffixFollowsTheContentScale) {
  ShellRun run;
  auto& screen = run.engine().screen();
  struct Case {
    int w, h;
    std::string suffix;
    double scale;
  };
  // Content 480 x 320 letterboxed: the scale is the smaller of the two ratios.
  for (const auto& c : std::vector<Case>{{480, 320, "", 1},
                                         {840, 560, "-hd", 0.5},      // exactly 1.75
                                         {816, 544, "", 1},           // 1.7
                                         {960, 640, "-hd", 0.5},      // 2
                                         {1680, 560, "-hd", 0.5}}) {  // wide: the height decides
    // For 1680 x 560 the ratios are 3.5 and 1.75; the smaller one just reaches the limit and gives
    // -hd. For 816 x 544 both are 1.7, which stays below it.
    screen.setPixelSize(c.w, c.h);
    auto s = run.game->utils.getSuffix();
    EXPECT_EQ(s.suffix, c.suffix) << c.w << "x" << c.h;
    EXPECT_EQ(s.scale, c.scale) << c.w << "x" << c.h;
    // The engine works out a suffix as well, and the two must agree at every size.
    EXPECT_EQ(s.suffix, screen.imageSuffix());
  }
}

// Landscape looks at left and right, portrait at top and bottom. Insets of 0, 44, 21, 30 give 44
// and 21, and negative insets count as 0.
TEST(Utils, SafeOffsetIsTheLargestInsetOnTheAxis) {
  ShellRun run;
  auto& screen = run.engine().screen();
  auto& utils = run.game->utils;
  struct Case {
    engine::Insets insets;  // top, left, bottom, right
    double landscape, portrait;
  };
  for (const auto& c : std::vector<Case>{{{0, 0, 0, 0}, 0, 0},
                                         {{0, 44, 21, 30}, 44, 21},
                                         {{5, 0, 0, 44}, 44, 5},
                                         {{-3, -10, -1, -2}, 0, 0}}) {
    screen.setSafeInsets(c.insets);
    EXPECT_EQ(utils.get_safe_offset(), c.landscape);
    EXPECT_EQ(utils.get_safe_offset("portrait"), c.portrait);
    // The larger inset is taken off both sides, so 44 and 30 cost 88, not 74, and the remaining
    // width stays centred.
    EXPECT_EQ(utils.get_safe_width(), screen.actualContentWidth() - 2 * c.landscape);
  }
}

TEST(Utils, CopyTableIsDeep) {
  json source = {{"a", {{"b", {1, 2, {{"c", "x"}}}}}}, {"n", 3}};
  json copy = shell::Utils::copy_table(source);
  // The change is made in an object within an array within an object, so a copy that shared any
  // level would alter the source.
  copy["a"]["b"][2]["c"] = "changed";
  EXPECT_EQ(source["a"]["b"][2]["c"], "x");
  EXPECT_EQ(shell::Utils::copy_table(5), 5);
  EXPECT_EQ(shell::Utils::copy_table("t"), "t");
}

TEST(Utils, PrintRDumpsNestedTablesInDebugRunsOnly) {
  ShellRun debug_run(RunOptions{.debug = true});
  debug_run.lines.clear();
  debug_run.game->utils.print_r(json{{"k", 1}, {"t", {{"x", true}}}}, "L");
  // Each level indents by four more spaces after the label, and keys come out sorted, as
  // nlohmann::json keeps them.
  EXPECT_EQ(debug_run.lines,
            (std::vector<std::string>{"L    [k] => 1", "L    [t] => {", "L        [x] => true", "L    }"}));
  debug_run.lines.clear();
  debug_run.game->utils.print_r("plain");
  // Array entries are numbered from 1, not from 0.
  debug_run.game->utils.print_r(json::array({"a"}));
  EXPECT_EQ(debug_run.lines, (std::vector<std::string>{"plain", "[1] => a"}));

  ShellRun release_run;
  release_run.lines.clear();
  release_run.game->utils.print_r(json{{"k", 1}}, "L");
  EXPECT_TRUE(release_run.lines.empty());
}

TEST(Utils, PrintRNeverShowsSecrets) {
  for (const std::string edition : {"play", "itunes"}) {
    ShellRun run(RunOptions{.edition = edition, .debug = true});
    run.lines.clear();
    const json& settings = run.game->zelmor_settings;
    run.game->utils.print_r(settings, "settings");
    // Without any output the checks for absent values would pass for the wrong reason.
    ASSERT_FALSE(run.lines.empty());
    for (const char* key :
         {"singular_api_key", "singular_secret", "ironsource_adquality_app_key", "cmp_sfbx_appkey"}) {
      // Not every edition has every key, so a missing one is skipped.
      if (!settings.contains(key)) continue;
      const std::string value = settings[key];
      EXPECT_TRUE(run.printed("settings    [" + std::string(key) + "] => (hidden)")) << key;
      EXPECT_FALSE(run.printed_containing(value)) << key;
    }
    // Ordinary settings must still be readable, so hiding everything would fail here.
    EXPECT_TRUE(run.printed("settings    [targetPlatform] => " + edition));
  }
}

TEST(Utils, TablesRoundTripAndBadFilesReadAsNothing) {
  ShellRun run;
  auto& utils = run.game->utils;
  json record = {{"name", "Zoë 🌻"}, {"n", 42}, {"f", 1.5}, {"on", true}, {"inner", {{"x", "y"}}}};
  EXPECT_TRUE(utils.saveTable(record, "table.json"));
  EXPECT_EQ(utils.loadTable("table.json"), record);
  EXPECT_TRUE(utils.fileExists("table.json"));
  EXPECT_FALSE(utils.fileExists("missing.json"));
  EXPECT_EQ(utils.loadTable("missing.json"), std::nullopt);
  // An empty name is an error of the caller and throws, while a missing file is just false.
  EXPECT_THROW(utils.fileExists(""), std::invalid_argument);

  // saveTable() writes valid JSON, so the broken text goes in through the engine's files.
  ASSERT_TRUE(run.engine().files().writeAtomic(run.documents() / "bad.json", "{not json"));
  EXPECT_EQ(utils.loadTable("bad.json"), std::nullopt);
  // Another directory can be named.
  EXPECT_EQ(utils.loadTable("table.json", run.documents()), record);
  // A text that is not UTF-8 is still saved.
  EXPECT_TRUE(utils.saveTable(json{{"bad", std::string("\xff\xfe")}}, "bytes.json"));
  // The two bytes are not valid UTF-8 and JSON text has to be, so the test asks only that the file
  // reads back, not that it is equal.
  EXPECT_TRUE(utils.loadTable("bytes.json").has_value());
}

TEST(Utils, SetMaxWidthAndColours) {
  ShellRun run;
  auto rect = run.engine().stage().newRect(nullptr, 0, 0, 200, 100);
  shell::Utils::set_max_width(rect.get(), 100);
  EXPECT_DOUBLE_EQ(rect->xScale, 0.5);
  EXPECT_DOUBLE_EQ(rect->yScale, 0.5);
  // The width would allow 150 / 200 = 0.75 but the height only 25 / 100 = 0.25, and the smaller
  // wins. The unscaled size counts, not the 0.5 set before.
  shell::Utils::set_max_width(rect.get(), 150, 25);
  EXPECT_DOUBLE_EQ(rect->xScale, 0.25);
  rect->xScale = rect->yScale = 2;
  shell::Utils::set_max_width(rect.get(), 300, 300);  // fits: a scale set earlier stays
  EXPECT_DOUBLE_EQ(rect->xScale, 2);
  shell::Utils::set_max_width(nullptr, 10);

  // 51 / 255 is 0.2, and an alpha of 1 is added. A value that is not an array gives opaque white.
  EXPECT_EQ(shell::Utils::rgb2unit(json::array({255, 0, 51})), (std::array<double, 4>{1, 0, 0.2, 1}));
  EXPECT_EQ(shell::Utils::rgb2unit("red"), (std::array<double, 4>{1, 1, 1, 1}));
}

TEST(Session, FirstStartThenLaterStarts) {
  // The directory lives outside both runs, so the second one finds the session the first one
  // saved.
  testing_support::TempDir documents;
  std::int64_t first_run = 0;
  {
    ShellRun run({}, &documents.path());
    auto& g = *run.game;
    shell::load_session(g.utils, g.session, g.zelmor_settings, run.engine().clock(), run.engine().log());
    EXPECT_EQ(g.session["music"], true);
    EXPECT_EQ(g.session["sound"], true);
    EXPECT_EQ(g.session["notifications"], true);
    first_run = g.session["first_run"];
    EXPECT_EQ(first_run, static_cast<std::int64_t>(shell_test::kEpoch));
    EXPECT_EQ(json::parse(run.file("session.dat")), g.session);
  }
  {
    ShellRun run({}, &documents.path());
    // A day has passed, so a first_run written anew would differ from the stored one.
    run.engine().clock().shiftEpoch(86400);
    auto& g = *run.game;
    shell::load_session(g.utils, g.session, g.zelmor_settings, run.engine().clock(), run.engine().log());
    EXPECT_EQ(g.session["first_run"], first_run);
  }
}

TEST(Session, PartnerEditionStartsWithNotificationsOff) {
  ShellRun run(RunOptions{.edition = "tressolani"});
  auto& g = *run.game;
  shell::load_session(g.utils, g.session, g.zelmor_settings, run.engine().clock(), run.engine().log());
  EXPECT_EQ(g.session["notifications"], false);
}

TEST(Session, AnOlderSessionGetsItsFirstRun) {
  ShellRun run;
  auto& g = *run.game;
  // This session has its switches but no first_run; the load must keep the stored false and add
  // the missing time.
  ASSERT_TRUE(g.utils.saveTable(json{{"music", false}, {"sound", true}}, "session.dat"));
  shell::load_session(g.utils, g.session, g.zelmor_settings, run.engine().clock(), run.engine().log());
  EXPECT_EQ(g.session["music"], false);
  // Reading the file shows that the added time was saved and not just set in memory.
  EXPECT_EQ(json::parse(run.file("session.dat"))["first_run"], static_cast<std::int64_t>(shell_test::kEpoch));
}

TEST(Session, AFileThatDoesNotDecodeIsAFirstStart) {
  // The array and the quoted text are valid JSON but not the object a session has to be, so they
  // count as undecodable too.
  for (const std::string bytes : {"", "{\"music\": tr", "[1, 2]", "\"text\"", "\xff\xfe\x00"}) {
    ShellRun run;
    auto& g = *run.game;
    ASSERT_TRUE(run.engine().files().writeAtomic(run.documents() / "session.dat", bytes));
    shell::load_session(g.utils, g.session, g.zelmor_settings, run.engine().clock(), run.engine().log());
    EXPECT_EQ(g.session["music"], true) << bytes;
    EXPECT_TRUE(g.session.contains("first_run")) << bytes;
    // The defaults must also replace the bad file, or the next start would meet it again.
    EXPECT_EQ(json::parse(run.file("session.dat")), g.session) << bytes;
  }
}
