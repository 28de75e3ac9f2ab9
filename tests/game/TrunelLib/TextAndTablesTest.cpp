// The debug dumps, the expression evaluator, the pattern splitter and substitution, the file readers,
// the layout conversions, the table library and the toolkit's text and display extensions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "ToolkitHarness.h"
#include "engine/Engine.h"
#include "game/TrunelLib/DebugUtils.h"
#include "game/TrunelLib/FileHelper.h"
#include "game/TrunelLib/GameSaladHelper.h"
#include "game/TrunelLib/IoHelper.h"
#include "game/TrunelLib/StringUtils.h"
#include "game/TrunelLib/TextPattern.h"
#include "game/TrunelLib/tablelib.h"
#include "game/TrunelLib/utils.h"
#include "support/StandinServer.h"

namespace TrunelLib {
namespace {

using nlohmann::json;
using TrunelLib::testing::ToolkitHarness;

// Both dumpers number list items from 1 and put a comma after every entry, the last included. The
// rows fix where they differ: TableToString escapes quotes and newlines and writes true as it is,
// while sz_T2S leaves the string raw and writes the boolean as nil.
TEST(DebugUtils, TablesAsTextEscapedAndCompact) {
  struct Case {
    json value;
    std::string text;     // TableToString
    std::string compact;  // sz_T2S
  };
  // The expected order of keys is stable because a json object keeps its keys sorted, so "f" is
  // written before "n".
  const std::vector<Case> cases = {
      {json{{"a", 1}}, R"({["a"] = 1,})", R"({["a"] = 1,})"},
      {json::array({1, "x", json::array({true})}), R"({[1] = 1,[2] = "x",[3] = {[1] = true,},})",
       R"({[1] = 1,[2] = "x",[3] = {[1] = nil,},})"},
      {json{{"q", "say \"hi\"\n"}}, R"({["q"] = "say \"hi\"\n",})", "{[\"q\"] = \"say \"hi\"\n\",}"},
      {json{{"f", 2.5}, {"n", nullptr}}, R"({["f"] = 2.5,["n"] = nil,})", R"({["f"] = 2.5,["n"] = nil,})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DebugUtils::TableToString(c.value), c.text);
    EXPECT_EQ(DebugUtils::sz_T2S(c.value), c.compact);
  }
  // The third argument takes the square brackets off the keys; the second, used in the next check,
  // asks for line breaks and indents.
  EXPECT_EQ(DebugUtils::TableToString(json{{"a", 1}}, false, false), R"({"a" = 1,})");
  // Each level indents by two spaces, and a closing brace lines up with the entries it closes, not
  // with the key that opened it: the inner one stands at four spaces, like "b".
  EXPECT_EQ(DebugUtils::TableToString(json{{"a", json{{"b", 2}}}}, true),
            "{\n  [\"a\"] = {\n    [\"b\"] = 2,\n    },\n  }");
  // A bare string is dumped too, in quotes; a tab becomes a backslash and its decimal code 9,
  // unlike the newline above, which becomes \n.
  EXPECT_EQ(DebugUtils::TableToString("tab\there"), R"("tab\9here")");
  EXPECT_EQ(DebugUtils::MultiString("ab", 3), "ababab");
  EXPECT_EQ(DebugUtils::MultiString("ab", 0), "");
}

TEST(StringUtils, EvalExpFollowsTheGrammarAndRefusesEverythingElse) {
  // Subtraction groups from the left, so 2 - 3 - 4 is (2 - 3) - 4 = -5, where grouping from the
  // right would give 3. Division keeps its fraction. Decimals, powers, names, an open bracket and
  // text left over after a full expression, as in "1 2", all give nullopt rather than a partial
  // result.
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {" 1 + 2 ", 3},     {"2 - 3 - 4", -5},      {"2 + 3 * 4", 14},     {"(2 + 3) * 4", 20},
      {"7 / 2", 3.5},     {"2 - -3", 5},          {"-4 * 2", -8},        {"((1))", 1},
      {"\t8\n/ 4", 2},    {"1 + ", std::nullopt}, {"1.5", std::nullopt}, {"2 ^ 3", std::nullopt},
      {"", std::nullopt}, {"(1", std::nullopt},   {"1 2", std::nullopt}, {"os.exit()", std::nullopt},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(StringUtils::evalExp(text), value) << '"' << text << '"';
  // Dividing by zero counts as a result, infinity, and not as a refusal.
  EXPECT_TRUE(std::isinf(*StringUtils::evalExp("1 / 0")));
  // Deep brackets are refused rather than followed down the stack.
  const std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  EXPECT_EQ(StringUtils::evalExp(deep), std::nullopt);
  ToolkitHarness h;
  // The quoted character is swapped for its code before the sum is worked out: 'a' becomes 97, the
  // log shows "97 + 1", and the answer is 98. Empty quotes, checked below, hold no character and
  // give nullopt.
  EXPECT_EQ(StringUtils::charMathOperation(h.engine.log(), "'a' + 1"), 98);
  EXPECT_EQ(h.printedCount("string is .......97 + 1"), 1);
  EXPECT_EQ(StringUtils::charMathOperation(h.engine.log(), "'' + 1"), std::nullopt);
}

TEST(StringUtils, SplitVariantsTakeTheirSeparatorsAsPatternsOrAsPlainText) {
  struct Case {
    std::string text, separator;
    std::vector<std::string> pieces;
  };
  // Empty pieces are kept here. In "a1b22c" the first digit is at position 2, and the scan goes on
  // from 2 + 2 = 4, the length of "%d" being 2; the digit at 4 gives an empty piece, and the rest
  // from 6 is "c". With "." each of three characters is a separator, which leaves four empty
  // pieces.
  const std::vector<Case> patterned = {
      {"a,,b", ",", {"a", "", "b"}},
      {"abc", ",", {"abc"}},
      {"", ",", {""}},
      {"a1b22c", "%d", {"a", "", "c"}},  // the scan skips the pattern's own length: "b" goes
      {"a.b", ".", {"", "", "", ""}},    // "." is any character
      {"a b", "", {"a b"}},
      {"a[b", "[", {"a[b"}},  // a malformed pattern leaves the text whole
  };
  for (const auto& c : patterned) EXPECT_EQ(StringUtils::split(c.text, c.separator), c.pieces) << c.text;
  // This variant takes a single plain character and drops empty pieces, so leading, trailing and
  // doubled separators leave no trace.
  const std::vector<Case> plain = {{"/a//b/", "/", {"a", "b"}},
                                   {"a/b", "/", {"a", "b"}},
                                   {"a,b,,c", ",", {"a", "b", "c"}},
                                   {"abc", "/", {"abc"}}};
  for (const auto& c : plain) EXPECT_EQ(utils::strSplit(c.text, c.separator[0]), c.pieces) << c.text;
}

TEST(TextPattern, SubstitutionByPatternsCapturesAndTables) {
  struct Case {
    std::string text, pattern, replacement;
    std::optional<std::string> result;
    int count;
  };
  // The count is the number of substitutions. An empty pattern matches before each character and
  // once at the end, so "abc" gives 4; an anchored pattern matches at the start only, so the
  // trailing spaces of "  x  " stay. A replacement naming a capture the pattern lacks, as "%2"
  // does with one capture, fails the whole call.
  const std::vector<Case> cases = {
      {"hello world", "o", "0", "hell0 w0rld", 2},
      {"hello world", "(%w+)", "<%1>", "<hello> <world>", 2},
      {"abc", "", "-", "-a-b-c-", 4},
      {"a.b.c", "%.", "/", "a/b/c", 2},
      {"  x  ", "^%s+", "", "x  ", 1},
      {"x = 1", "%s*=%s*", "=", "x=1", 1},
      {"50", "5", "%", std::nullopt, 0},  // a lone percent sign in the replacement
      {"ab", "(a)", "%2", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto r = gsub(c.text, c.pattern, c.replacement);
    // This has to stop the test on a mismatch, since the block below reads c.result whenever r
    // holds a value. The count of a failing row is not compared.
    ASSERT_EQ(r.has_value(), c.result.has_value()) << c.pattern;
    if (r) {
      EXPECT_EQ(r->first, *c.result) << c.pattern;
      EXPECT_EQ(r->second, c.count) << c.pattern;
    }
  }
  EXPECT_EQ(utils::gsub("cat hat", {{"c", "b"}, {"h", "m"}}), "bat mat");
}

TEST(FileHelpers, PlainNamesOnlyAndClearMessagesForMissingOrBrokenFiles) {
  ToolkitHarness h;
  // Each stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the reads below.
  std::ofstream(h.res.path() / "good.json") << R"({"a": [1, 2]})";
  std::ofstream(h.res.path() / "bad.json") << R"({"a": )";
  std::ofstream(h.docs.path() / "note.txt") << "hi";
  auto& files = h.engine.files();
  EXPECT_TRUE(FileHelper::isFileExists(files, "good.json", BaseDir::Resource));
  EXPECT_FALSE(FileHelper::isFileExists(files, "good.json", BaseDir::Documents));
  EXPECT_FALSE(FileHelper::isFileExists(files, "../good.json", BaseDir::Resource));
  EXPECT_EQ(IoHelper::readFile(files, h.engine.log(), "note.txt", BaseDir::Documents), "hi");
  // With no folder given, the reader looks among the resources, where good.json was written.
  EXPECT_EQ(IoHelper::readJsonFile(files, h.engine.log(), "good.json"), (json{{"a", {1, 2}}}));
  EXPECT_EQ(IoHelper::readJsonFile(files, h.engine.log(), "bad.json"), std::nullopt);
  EXPECT_EQ(h.printedCount("Decode failed at "), 1);
  EXPECT_EQ(IoHelper::readFile(files, h.engine.log(), "missing.txt"), std::nullopt);
  // An absolute path gets the same answer and the same message as a missing file, whether or not
  // the file exists.
  EXPECT_EQ(IoHelper::readFile(files, h.engine.log(), "/etc/passwd"), std::nullopt);
  EXPECT_EQ(h.printedCount("File does not exist: missing.txt"), 1);
  EXPECT_EQ(h.printedCount("File does not exist: /etc/passwd"), 1);
}

TEST(GameSaladHelper, LayoutsOfTheOtherToolAreDoubledAndTurnedUpsideDown) {
  struct Case {
    double x, y;
    engine::Point g2c, lower;
  };
  // Both conversions double x; y becomes 1920 - 2y, or 960 - 2y for the lower one. For (10, 100)
  // that is 1920 - 200 = 1720 and 960 - 200 = 760.
  const std::vector<Case> cases = {
      {10, 100, {20, 1720}, {20, 760}}, {0, 0, {0, 1920}, {0, 960}}, {240, 480, {480, 960}, {480, 0}}};
  for (const auto& c : cases) {
    const auto a = GameSaladHelper::positionG2C(c.x, c.y);
    const auto b = GameSaladHelper::positionG2CLower(c.x, c.y);
    EXPECT_EQ(a.x, c.g2c.x);
    EXPECT_EQ(a.y, c.g2c.y);
    EXPECT_EQ(b.x, c.lower.x);
    EXPECT_EQ(b.y, c.lower.y);
  }
  ToolkitHarness h;
  auto group = h.engine.stage().newGroup();
  int taps = 0;
  // The numbers are width, height, x and y in the other tool's units. Sizes are only doubled,
  // while the position takes the lower conversion: 30 by 20 at (100, 400) becomes 60 by 40 at
  // (200, 960 - 800 = 160), where the finger taps below.
  auto rect =
      GameSaladHelper::createRectActor(h.engine.stage(), group.get(), 30, 20, 100, 400,
                                       {.action = "play", .tapListener = [&](const engine::TapEvent&) {
                                          ++taps;
                                          return true;
                                        }});
  EXPECT_EQ(rect->width(), 60);
  EXPECT_EQ(rect->height(), 40);
  EXPECT_EQ(rect->x, 200);
  EXPECT_EQ(rect->y, 160);
  EXPECT_EQ(rect->data()["action"], "play");
  h.touch(200, 160);
  h.release(200, 160);
  EXPECT_EQ(taps, 1);
  // No x.png was written to the resources, so the width of 10 can only come from the arguments.
  auto image = GameSaladHelper::createImageActor(h.engine.stage(), group.get(), "x.png", 5, 6, 1, 2);
  EXPECT_EQ(image->width(), 10);
  EXPECT_EQ(image->y, 956);
}

// Positions count from 1 and an end position is included, so copying 2 to 3 gives two items.
TEST(TableLib, ListFunctionsByTable) {
  const json abcd = json::array({"a", "b", "c", "d"});
  EXPECT_EQ(tablelib::copy(abcd, 2), json::array({"b", "c", "d"}));
  EXPECT_EQ(tablelib::copy(abcd, 2, 3), json::array({"b", "c"}));
  EXPECT_EQ(tablelib::copy(abcd), abcd);
  EXPECT_EQ(tablelib::clone({json{{"a", 1}, {"b", 2}}, json{{"b", 3}}}), (json{{"a", 1}, {"b", 3}}));
  // Lists merge slot by slot, with the later one winning: 9 replaces the first item and the longer
  // list keeps its tail.
  EXPECT_EQ(tablelib::clone({json::array({1, 2, 3}), json::array({9})}), json::array({9, 2, 3}));
  EXPECT_EQ(tablelib::find(json::array({1, 5, 2, 7}), [](const json& v) { return v > 3; }),
            json::array({5, 7}));
  EXPECT_EQ(tablelib::concat(json::array({"a", "b", "c"}), json::array({"1", "2"})), "a1b2c");
  EXPECT_EQ(tablelib::concat(json::array({"a", 2, "c"}), ", "), "a, 2, c");
  EXPECT_EQ(tablelib::concat(json::array({"a", "b", "c"}), "-", 2, 3), "b-c");
  EXPECT_EQ(tablelib::concat(json::array({"a", json::object()}), ","), std::nullopt);
  EXPECT_EQ(tablelib::indexOf(abcd, "c"), 3u);
  EXPECT_EQ(tablelib::indexOf(abcd, "z"), std::nullopt);

  ToolkitHarness h;
  // The last number is a count, not an end position as in copy: 2 items from position 2. The
  // result keeps the original positions as its keys.
  const auto range = tablelib::range(h.engine.log(), abcd, 2, 2);
  ASSERT_TRUE(range);
  EXPECT_EQ(*range, (std::map<long, json>{{2, "b"}, {3, "c"}}));
  EXPECT_EQ(h.printedCount("=== DUMP"), 4);
  EXPECT_EQ(tablelib::range(h.engine.log(), abcd, 0), std::nullopt);

  json list = json::array({"x", "y", "z"});
  EXPECT_EQ(tablelib::remove(list, "q"), std::nullopt);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(tablelib::remove(list, "y"), "y");
  // A number is taken as a position, not a value: with "y" gone, position 1 holds "x".
  EXPECT_EQ(tablelib::remove(list, 1), "x");
  EXPECT_EQ(list, json::array({"z"}));
  json ones = json::array({1, 2, 1});
  // Replacing a value by itself must still finish and count both matches, so a search that
  // restarts from the front after each replacement would not do.
  EXPECT_EQ(tablelib::replace(ones, 1, 1), 2);
  EXPECT_EQ(ones, json::array({1, 2, 1}));
  EXPECT_EQ(tablelib::replace(ones, 1, 0), 2);
  EXPECT_EQ(ones, json::array({0, 2, 0}));
  json inserted = json::array({"a"});
  tablelib::insert(inserted, "v");
  tablelib::insert(inserted, 1, "w");
  EXPECT_EQ(inserted, json::array({"w", "a", "v"}));

  auto group = h.engine.stage().newGroup();
  auto first = h.engine.stage().newRect(group.get(), 0, 0, 1, 1);
  auto second = h.engine.stage().newRect(group.get(), 5, 0, 1, 1);
  EXPECT_EQ(tablelib::indexOf(*group, second.get()), 2u);
  EXPECT_EQ(tablelib::find(*group, [](const engine::ObjectPtr& o) { return o->x > 1; }).size(), 1u);
}

TEST(ToolkitUtils, TextAndNumberExtensions) {
  ToolkitHarness h;
  EXPECT_EQ(utils::strReplace(h.engine.log(), "{1} of {2}", {3, 10}), "3 of 10");
  EXPECT_EQ(utils::strReplace(h.engine.log(), "{1} of {2}", {3}), "3 of {2}");
  EXPECT_EQ(utils::strReplace(h.engine.log(), "{1}!", {nullptr}), "!");
  // Placeholders are filled in order over the text so far: {1} turns into "{2}", and the next step
  // then replaces both with "x".
  EXPECT_EQ(utils::strReplace(h.engine.log(), "{1} and {2}", {"{2}", "x"}), "x and x");
  // A value ending in a percent sign fails just as a lone one does in gsub above; the failure is
  // logged and no text comes back.
  EXPECT_EQ(utils::strReplace(h.engine.log(), "{1}", {"100%"}), std::nullopt);
  EXPECT_EQ(h.printedCount("strReplace fail: "), 1);
  EXPECT_EQ(utils::strZip(json::array({"a", "b", "c"}), json::array({"1", "2"})), "a1b2c");
  EXPECT_EQ(utils::nearest(7, 5), 5);
  EXPECT_EQ(utils::nearest(8, 5), 10);
  EXPECT_EQ(utils::urlencode(std::string("a b")), "a%20b");
  // A newline is sent as a carriage return and line feed pair, hence %0D%0A.
  EXPECT_EQ(utils::urlencode(std::string("x\ny&z/=")), "x%0D%0Ay%26z%2F%3D");
  EXPECT_EQ(utils::urlencode(std::nullopt), std::nullopt);
  utils::dump(h.engine.log(), json{{"k", "v"}});
  utils::dump(h.engine.log(), nullptr);
  EXPECT_EQ(h.printedCount("k\tv"), 1);
  EXPECT_EQ(h.printedCount("------------------"), 2);

  const auto groups = utils::newGroups(h.engine.stage(), nullptr, 3, 10);
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[2]->x, 10);
  EXPECT_EQ(groups[2]->y, 0);
  int fired = 0;
  auto t1 = h.engine.timers().performWithDelay(100, [&] { ++fired; });
  auto t2 = h.engine.timers().performWithDelay(100, [&] { ++fired; });
  // An empty entry is passed over and the timer after it is still cancelled; the wait of 200 ms
  // outlasts both delays of 100.
  utils::cancel(h.engine.timers(), {t1, std::nullopt, t2});
  h.wait(200);
  EXPECT_EQ(fired, 0);
}

TEST(ToolkitUtils, LoadingItOnADeviceSilencesEveryLaterLine) {
  for (const std::string device : {"simulator", "android"}) {
    SCOPED_TRACE(device);
    testing_support::TempDir docs;
    engine::Engine engine(engine::EngineConfig{.headless = true, .documents = docs.path(), .device = device});
    std::vector<std::string> printed;
    engine.log().setTap([&](std::string_view line) { printed.emplace_back(line); });
    const auto module = utils::load(engine);
    EXPECT_EQ(module.sWidth, 480);
    engine.log().print("after");
    const bool device_run = device != "simulator";
    // The line is heard on the simulator only. On a device the last line is one that load printed
    // before silencing the log, so printed is not empty there.
    EXPECT_EQ(printed.back() == "after", !device_run);
    EXPECT_EQ(printed.front(), "utils.environment: " + engine.system().info().environment);
  }
}

TEST(ToolkitUtils, ADownloadShowsTheBusyIndicatorUntilItsAnswer) {
  ToolkitHarness h;
  std::optional<bool> failed;
  utils::download(
      h.engine, "https://127.0.0.1:1/a b.png", "GET",
      [&](const engine::HttpResponse& r) { failed = r.isError; }, h.docs.path(), "a.png");
  EXPECT_TRUE(h.engine.system().activityIndicator());
  // The loop ends as soon as the answer arrives and gives up after 200 rounds of 50 ms of engine
  // time.
  for (int i = 0; i < 200 && !failed; ++i) h.wait(50);
  // This asks whether an answer came at all, not whether it was an error.
  ASSERT_TRUE(failed);
  EXPECT_FALSE(h.engine.system().activityIndicator());
  // Only the space is encoded; the slashes and colons survive, unlike in urlencode.
  EXPECT_EQ(h.printedCount("download: https://127.0.0.1:1/a%20b.png"), 1);
}

// The wrapper sends every method the network offers as it is given, and the caller hears of every call,
// one refused before it went out too.
TEST(ToolkitUtils, ADownloadPassesItsMethodAndAlwaysAnswersTheCaller) {
  // Declared before the harness, so the server outlives the engine that talks to it.
  testing_support::StandinServer server;
  ToolkitHarness h;
  struct Case {
    std::string method;
    bool sent;
  };
  // Method names must match exactly, capitals included; a lower-case, unknown or multi-line one is
  // refused and never reaches the server.
  const Case cases[] = {{"GET", true},     {"POST", true},
                        {"HEAD", true},    {"PUT", true},
                        {"DELETE", true},  {"PATCH", true},
                        {"OPTIONS", true}, {"get", false},
                        {"BREW", false},   {"GET /x HTTP/1.1\r\nHost: y", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    // The row's index gives each request its own path, so a request from an earlier row cannot
    // pass for this one.
    const std::string path = "/download-" + std::to_string(&c - cases);
    std::optional<engine::HttpResponse> answer;
    utils::download(
        h.engine, server.url() + path, c.method, [&](const engine::HttpResponse& r) { answer = r; },
        h.docs.path(), "a.png");
    for (int i = 0; i < 200 && !answer; ++i) h.wait(50);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->isError, !c.sent) << answer->errorText;
    EXPECT_FALSE(h.engine.system().activityIndicator());
    const auto requests = server.requests();
    const bool logged = std::find(requests.begin(), requests.end(), c.method + " " + path) != requests.end();
    EXPECT_EQ(logged, c.sent);
  }
}

}  // namespace
}  // namespace TrunelLib
