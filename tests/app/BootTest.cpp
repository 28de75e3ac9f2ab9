#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "support/EngineFixture.h"
#include "support/StandinServer.h"
#include "support/TestPaths.h"

namespace {

// Runs the built program headless with a script, from the folder `cwd` when given; its exit status.
int run_plantivo(const std::filesystem::path& docs, const std::filesystem::path& script, double epoch,
                 const std::string& extra = "", const std::filesystem::path& cwd = {}) {
  const std::string cmd =
      (cwd.empty() ? "" : "cd " + cwd.string() + " && ") + "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
      (testing_support::binary_dir() / "app" / "plantivo").string() + " --headless --documents " +
      docs.string() + " --epoch " + std::to_string(static_cast<long long>(epoch)) + " --script " +
      script.string() + " " + extra + " >/dev/null 2>&1";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string read_text(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

nlohmann::json read_json(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(Boot, TheProgramStartsTheGameWritesTheSessionAndKeepsItsFirstRun) {
  testing_support::TempDir tmp;
  const auto docs = tmp.path() / "docs";
  const auto script = tmp.path() / "script.txt";
  const auto dump = tmp.path() / "tree.json";
  std::ofstream(script) << "wait 300\nexpect-scene scripts.FirstScreenScene\ndump " << dump.string()
                        << "\nquit\n";
  ASSERT_EQ(run_plantivo(docs, script, 1700000000), 0);
  EXPECT_EQ(read_json(dump)["scene"], "scripts.FirstScreenScene");
  auto session = read_json(docs / "session.dat");
  ASSERT_TRUE(session.is_object());
  EXPECT_EQ(session["music"], true);
  EXPECT_EQ(session["sound"], true);
  EXPECT_TRUE(session["notifications"].is_boolean());
  EXPECT_EQ(session["first_run"], 1700000000);

  ASSERT_EQ(run_plantivo(docs, script, 1700090000), 0);
  EXPECT_EQ(read_json(docs / "session.dat")["first_run"], 1700000000);
}

// Documents that once crashed or froze every start: JSON nested 100 000 deep (a recursive copy or dump
// of it overflows the stack), a FIFO (a plain open waits for ever), a link to /dev/zero (read to the end,
// it fills the memory) and a stale temporary folder in the profile's way (every save failed). Each start
// counts them as missing, plays, and replaces what it writes.
TEST(Boot, HostileDocumentsAreReplacedAndTheGameStarts) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& docs)> plant;
  } cases[] = {
      {"nested",
       [&](const std::filesystem::path& docs) {
         for (const char* file : {"session.dat", "orvanta-01.json", "lib_ads_settings.json",
                                  "lib_ads_data.json", "adid.json", "lab_ref.json"})
           std::ofstream(docs / file) << deep;
         std::filesystem::create_directories(docs / "orvanta-01.json.tmp" / "stale");
       }},
      {"special files",
       [&](const std::filesystem::path& docs) {
         ASSERT_EQ(::mkfifo((docs / "session.dat").c_str(), 0644), 0);
         ASSERT_EQ(::mkfifo((docs / "lab_ref.json").c_str(), 0644), 0);
         ASSERT_EQ(::mkfifo((docs / "lib_ads_settings.json").c_str(), 0644), 0);
         std::filesystem::create_symlink("/dev/zero", docs / "orvanta-01.json");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir tmp;
    const auto docs = tmp.path() / "docs";
    std::filesystem::create_directories(docs);
    c.plant(docs);
    const auto script = tmp.path() / "script.txt";
    // Long enough for the ad core (a debug run serves the simulated and the house ads) to start the
    // house ads, which read their referrer mark.
    std::ofstream(script) << "wait 4000\nexpect-scene scripts.FirstScreenScene\nquit\n";
    ASSERT_EQ(run_plantivo(docs, script, 1700000000, "--debug"), 0);
    auto session = read_json(docs / "session.dat");
    ASSERT_TRUE(session.is_object());
    EXPECT_EQ(session["first_run"], 1700000000);
    auto profile = read_json(docs / "orvanta-01.json");
    ASSERT_TRUE(profile.is_object());
    EXPECT_EQ(profile["M.score"], 5);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(docs / "orvanta-01.json")));
  }
}

// A headless script against the service stand-in: the virtual clock waits for every answer, so the
// house ad is loaded, and shown as the player leaves an order through the exit popup, at the same frames
// on every run. The documents path is relative: the cache check and the drawing find the same images.
TEST(Boot, AScriptAgainstTheStandInSeesTheHouseAdDrawn) {
  testing_support::TempDir fixtures;
  std::filesystem::copy(testing_support::fixtures_dir() / "standin", fixtures.path(),
                        std::filesystem::copy_options::recursive);
  const auto settings_file = fixtures.path() / "ads_get_settings_v3.json";
  std::string settings = read_text(settings_file);
  // The first opportunity of a run may show.
  for (auto at = settings.find("\"s\": 0"); at != std::string::npos; at = settings.find("\"s\": 0", at))
    settings.replace(at, 6, "\"s\": 1");
  std::ofstream(settings_file) << settings;
  testing_support::StandinServer server(fixtures.path());

  testing_support::TempDir tmp;
  const auto dump = tmp.path() / "ad.json";
  const auto shot = testing_support::binary_dir() / "standin_house_ad.png";
  const auto script = tmp.path() / "script.txt";
  std::ofstream(script) << "wait 12000\n"
                           "expect-scene scripts.FirstScreenScene\n"
                           "tap 393 240\nwait 1500\nexpect-scene scripts.TakeAnOrderScene\n"
                           "key back\nwait 500\ntap 415 140\nwait 900\n"
                           "expect-scene scripts.orchard.OrchardScene\n"
                           "wait 1500\nkey back\nwait 300\ntap 275 213\nwait 2500\n"
                           "dump "
                        << dump.string() << "\nscreenshot " << shot.string() << "\nquit\n";
  ASSERT_EQ(
      run_plantivo("docs", script, 1700000000, "--debug --scale 2 --services " + server.url(), tmp.path()),
      0);
  const auto tree = read_json(dump);
  const auto creative = testing_support::find_node(tree["root"], "name", "zelmor_creative");
  ASSERT_FALSE(creative.is_null()) << "no house ad on screen";
  // Its images come from the cache in the documents directory, every one of them there to draw.
  int cached_images = 0;
  std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& node) {
    const std::string image = node.value("image", "");
    if (image.find("/xpcache/") != std::string::npos) {
      ++cached_images;
      EXPECT_TRUE(std::filesystem::path(image).is_absolute()) << image;
      // At scale 2 the "-hd" twin is the file saved and drawn.
      const std::string hd = image.substr(0, image.rfind(".png")) + "-hd.png";
      EXPECT_TRUE(std::filesystem::exists(hd)) << hd;
    }
    for (const auto& child : node["children"]) visit(child);
  };
  visit(creative);
  EXPECT_GE(cached_images, 3);
  EXPECT_FALSE(testing_support::find_node(creative, "name", "close").is_null());
  EXPECT_TRUE(std::filesystem::exists(shot));
}

}  // namespace
