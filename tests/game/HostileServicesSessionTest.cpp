// A whole session against a hostile stand-in of the maker's services: answers nested tens of thousands
// deep, of the wrong type at every level, with poisoned texts and file names, huge, endless, lying about
// their length, trickling, stalled, truncated, redirected away or of odd statuses, and images that are
// no PNG or claim sizes nobody can decode. The game boots, plays orders, buys in the shop, opens the
// more-games panel and the cross-promotion icon, meets its interstitials, is sent away and brought
// back, quits and boots again. Nothing fails, the loop goes on, the coins stay, and nothing is written
// outside the documents directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/net/Http.h"
#include "game/scripts/UseNowScene.h"
#include "scripts/GameHarness.h"
#include "scripts/orchard/SortingHarness.h"
#include "support/StandinServer.h"
#include "support/TestPaths.h"

namespace {

using scripts_test::GameHarness;
using scripts_test::GameOptions;
using testing_support::StandinServer;
using testing_support::TempDir;

// The client's time-outs in this test: the hostile server holds its stalls far longer, so every stall
// still ends by the client's time-out, only sooner than the game's half minute.
constexpr long kTimeoutMs = 1500;
constexpr int kServerHoldMs = 6000;

// A fresh home, temporary folder and working directory for the session, each empty, under one root that
// also holds the documents directory; the process's own are back when it ends.
class Sandbox {
 public:
  Sandbox() {
    for (const char* dir : {"home", "home/.config", "home/.cache", "home/.local/share", "tmp", "cwd", "docs"})
      std::filesystem::create_directories(root_.path() / dir);
    set("HOME", root_.path() / "home");
    set("XDG_CONFIG_HOME", root_.path() / "home/.config");
    set("XDG_CACHE_HOME", root_.path() / "home/.cache");
    set("XDG_DATA_HOME", root_.path() / "home/.local/share");
    set("TMPDIR", root_.path() / "tmp");
    cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(root_.path() / "cwd");
  }
  ~Sandbox() {
    std::filesystem::current_path(cwd_);
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  std::filesystem::path documents() const { return root_.path() / "docs"; }
  // Everything under the root but the documents directory and the folders made here.
  std::vector<std::string> strays() const {
    const std::set<std::filesystem::path> made = {
        "home", "home/.config", "home/.cache", "home/.local", "home/.local/share", "tmp", "cwd", "docs"};
    std::vector<std::string> out;
    for (auto it = std::filesystem::recursive_directory_iterator(root_.path());
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      const auto relative = it->path().lexically_relative(root_.path());
      if (relative == "docs") {
        it.disable_recursion_pending();
        continue;
      }
      if (!made.count(relative)) out.push_back(relative.string());
    }
    return out;
  }

 private:
  void set(const std::string& name, const std::filesystem::path& value) {
    const char* old = std::getenv(name.c_str());
    saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  TempDir root_;
  std::filesystem::path cwd_;
  std::map<std::string, std::optional<std::string>> saved_;
};

const std::set<std::string> kKnownScenes = {"scripts.FirstScreenScene",
                                            "scripts.TakeAnOrderScene",
                                            "scripts.EarnMoreScene",
                                            "scripts.other.DailyBonusScene",
                                            "scripts.other.GardenShedScene",
                                            "scripts.other.FarmPuzzleScene",
                                            "scripts.orchard.OrchardScene",
                                            "scripts.orchard.SortingScene",
                                            "scripts.green-house.PlantScene-02",
                                            "scripts.flower-shop.FlowerShopScene",
                                            "scripts.vegetable.VegetableScene"};

// The network as the game asks for it, with shorter time-outs; it keeps the largest limits asked for.
class ShortTimeouts final : public engine::HttpTransport {
 public:
  explicit ShortTimeouts(engine::HttpLimits& largest) : largest_(largest) {}
  void start(engine::HttpRequestId id, const engine::HttpRequest& request) override {
    largest_.timeout_ms = std::max(largest_.timeout_ms, request.limits.timeout_ms);
    largest_.connect_timeout_ms = std::max(largest_.connect_timeout_ms, request.limits.connect_timeout_ms);
    largest_.max_bytes = std::max(largest_.max_bytes, request.limits.max_bytes);
    engine::HttpRequest shorter = request;
    shorter.limits.timeout_ms = std::min(shorter.limits.timeout_ms, kTimeoutMs);
    shorter.limits.connect_timeout_ms = std::min(shorter.limits.connect_timeout_ms, kTimeoutMs);
    curl_->start(id, shorter);
  }
  void cancel(engine::HttpRequestId id) override { curl_->cancel(id); }
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> poll() override {
    return curl_->poll();
  }
  void waitForAnswers() override { curl_->waitForAnswers(); }

 private:
  engine::HttpLimits& largest_;
  std::unique_ptr<engine::HttpTransport> curl_ = engine::make_curl_transport("Plantivo");
};

// One game after another on the same documents, against the server; every step is checked.
class Session {
 public:
  Session(StandinServer& server, const std::filesystem::path& documents)
      : server_(server), documents_(documents) {
    largest_ = {0, 0, 0};
  }

  void boot(double epoch) {
    GameOptions options;
    options.engine.debug = true;  // the simulator's ads, house ads among them
    options.engine.services = server_.url();
    options.engine.documents = documents_;
    options.engine.epoch = epoch;
    options.engine.make_http_transport = [this] { return std::make_unique<ShortTimeouts>(largest_); };
    run_ = std::make_unique<GameHarness>(options);
    run_->boot();
  }
  // The exit event, as the loop ends a run.
  void quit() {
    run_->engine().exit();
    run_.reset();
  }
  GameHarness& run() { return *run_; }
  int coins() const { return run_->game->global.score; }
  const engine::HttpLimits& largestLimits() const { return largest_; }

  // Plays driver script text, then checks the game is whole.
  testing::AssertionResult play(const std::string& step, const std::string& script) {
    if (auto error = run_->script(script)) return testing::AssertionFailure() << step << ": " << *error;
    auto& errors = run_->engine().errors();
    if (errors.reported() > 0)
      return testing::AssertionFailure() << step << ": error \"" << errors.firstReported()->message
                                         << "\" in " << errors.firstReported()->trace;
    if (!kKnownScenes.count(run_->scene()))
      return testing::AssertionFailure() << step << ": unknown scene \"" << run_->scene() << "\"";
    return testing::AssertionSuccess();
  }
  // Taps the first shown node of that name; false when none shows.
  bool tapShown(const std::string& name) {
    if (testing_support::shown_nodes(run_->dump()["root"], "name", name).empty()) return false;
    run_->tapShown(name);
    return true;
  }
  std::string overlay() const { return run_->engine().scenes().getSceneName("overlay"); }

  // The title's more-games panel, when the button shows, opened and closed by the back key.
  testing::AssertionResult moreGames() {
    if (!tapShown("more_games_button")) return play("title", "wait 500\n");
    return play("more games", "wait 4000\nkey back\nwait 1000\n");
  }
  // Into the hub with the day's bonus left for later; the cross-promotion icon and its gate.
  testing::AssertionResult hub() {
    auto result = play("hub", "tap 393 240\nwait 1500\nexpect-scene scripts.TakeAnOrderScene\n");
    if (!result) return result;
    if (!(result = closeBonus()) || !tapShown("button_crosspromo")) return result;
    return play("cross-promotion", "wait 1500\nkey back\nwait 500\n");
  }
  // The day's bonus over the hub closed by the back key, when it shows.
  testing::AssertionResult closeBonus() {
    if (overlay() != "scripts.other.DailyBonusScene") return testing::AssertionSuccess();
    return play("bonus", "key back\nwait 500\n");
  }
  // Customer 2's order from the hub. The orchard's is played to its paid coin (the finished popup may
  // show an interstitial first); any other mini-game is left through its exit popup, which may show one
  // too, and pays nothing.
  testing::AssertionResult order() {
    const int before = coins();
    auto result = closeBonus();
    if (!result || !(result = play("order", "tap 415 140\nwait 1200\n"))) return result;
    const std::string scene = run_->scene();
    if (scene == "scripts.TakeAnOrderScene") return testing::AssertionFailure() << "no order taken";
    if (scene != "scripts.orchard.OrchardScene") {
      result = play(scene, "wait 3000\nkey back\nwait 300\ntap 275 213\nwait 2500\n");
      if (result) tapShown("close");
      if (result) result = play("left " + scene, "wait 1500\nexpect-scene scripts.TakeAnOrderScene\n");
      if (result && coins() != before)
        return testing::AssertionFailure() << "leaving paid " << coins() - before;
      return result;
    }
    result = play("orchard", testing_support::orchard_steps_script() +
                                 "wait 1000\nexpect-scene scripts.orchard.SortingScene\n");
    if (!result) return result;
    sorting_test::Sorter(*run_).sortUntil(scripts::orchard::SortingScene::kGoal);
    if (!(result = play("sorted", "wait 4000\n"))) return result;
    tapShown("close");  // an interstitial's close control, when one shows
    if (!(result =
              play("popup", "wait 2500\ntap 240 223\nwait 1500\nexpect-scene scripts.TakeAnOrderScene\n")))
      return result;
    if (coins() != before + 1) return testing::AssertionFailure() << "the order paid " << coins() - before;
    return result;
  }
  // The album from the hub: the chicken bought in the coin shop, then the barn, too dear, hands over to
  // earn-more, which is closed.
  testing::AssertionResult shop() {
    const int before = coins();
    auto result = closeBonus();
    if (!result) return result;
    result = play("album",
                  "tap -46 60\nwait 1200\nexpect-scene scripts.other.FarmPuzzleScene\n"
                  "tap 62 291\nwait 600\n");
    if (!result) return result;
    if (overlay() != "scripts.UseNowScene") return testing::AssertionFailure() << "no coin shop";
    const int price =
        dynamic_cast<scripts::CoinOverlay&>(*run_->engine().scenes().overlay()).useNowItem.price;
    if (!(result = play("bought", "tap 240 235\nwait 600\ntap 391 117\nwait 600\ntap 240 235\nwait 3000\n")))
      return result;
    if (coins() != before - price)
      return testing::AssertionFailure() << "the chicken cost " << before - coins();
    return play("back to the hub", "key back\nwait 800\nkey back\nwait 1500\n");
  }

 private:
  StandinServer& server_;
  std::filesystem::path documents_;
  engine::HttpLimits largest_;
  std::unique_ptr<GameHarness> run_;
};

// The stand-in's fixtures with the first ad opportunity of a run allowed to show.
class Fixtures {
 public:
  Fixtures() {
    std::filesystem::copy(testing_support::fixtures_dir() / "standin", dir_.path(),
                          std::filesystem::copy_options::recursive);
    const std::string text = testing_support::fixture_text("standin/ads_get_settings_v3.json");
    std::ofstream(dir_.path() / "ads_get_settings_v3.json")
        << std::regex_replace(text, std::regex("\"s\": 0"), "\"s\": 1");
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

// The kinds of answers a hostile server gives.
const std::set<std::string> kHostileKinds = {
    "nested", "wrongtype", "badstrings",  "many",    "garbage", "notpng",   "hugepng",  "truncated",
    "huge",   "endless",   "lyinglength", "trickle", "stall",   "redirect", "oddstatus"};

std::set<std::string> kinds_served(const StandinServer& server) {
  std::set<std::string> kinds;
  for (const auto& answer : server.hostile_answers()) kinds.insert(answer.substr(0, answer.find('/')));
  return kinds;
}

}  // namespace

TEST(HostileServices, AWholeSessionNeitherBreaksTheGameNorLosesCoinsNorWritesOutsideItsDocuments) {
  Fixtures fixtures;
  StandinServer server(fixtures.path(), {"--hostile-hold-ms", std::to_string(kServerHoldMs)});
  Sandbox sandbox;
  Session session(server, sandbox.documents());
  double epoch = 1'700'000'000;

  // Each visit: what still answers as usual, whether the shop is visited, and how long the game is away
  // before it quits. One hostile rotation runs through all visits, so that every kind comes in turn.
  // First the configuration, the ad settings and the lists come as usual, so that every service is on
  // and has something to fetch, while the creatives, templates, icons and images behind them are
  // hostile; then the lists are hostile too, and in one visit the configuration as well, which hides
  // what it switches on.
  struct Visit {
    std::vector<std::string> plain;
    bool shop;
    double away_s;
  };
  const std::vector<std::string> lists = {"/lumeno_games/list.php", "/zelmor_igxp.php", "/zelmor_xp.php"};
  std::vector<std::string> first = {"/c/zelmor_rc.php", "/ads/get_settings_v3.php", "/get_gdpr_config.php"};
  first.insert(first.end(), lists.begin(), lists.end());
  std::vector<std::string> last = {"/c/zelmor_rc.php"};
  last.insert(last.end(), lists.begin(), lists.end());
  const Visit visits[] = {
      {first, true, 2 * 86'400}, {{"/c/zelmor_rc.php"}, false, 600}, {{}, false, 600}, {last, false, 600}};
  server.fail("*", "hostile");
  int coins = 5;  // a fresh install's
  const std::vector<std::string>* plain = nullptr;
  for (const auto& visit : visits) {
    SCOPED_TRACE("visit " + std::to_string(&visit - visits + 1));
    if (plain)
      for (const auto& path : *plain) server.fail(path, "none");
    for (const auto& path : visit.plain) server.fail(path, "plain");
    plain = &visit.plain;
    session.boot(epoch);
    ASSERT_TRUE(session.play("boot", "wait 10000\nexpect-scene scripts.FirstScreenScene\n"));
    EXPECT_EQ(session.coins(), coins) << "the coins did not come back";
    ASSERT_TRUE(session.moreGames());
    ASSERT_TRUE(session.hub());
    ASSERT_TRUE(session.order());
    if (visit.shop) {
      ASSERT_TRUE(session.shop());
    }
    ASSERT_TRUE(session.play("away", "suspend\nresume " + std::to_string(visit.away_s) + "\nwait 2000\n"));
    coins = session.coins();
    session.quit();
    epoch += visit.away_s + 86'400 + 3600;
  }

  EXPECT_EQ(kinds_served(server), kHostileKinds);
  if (HasFailure())
    for (const auto& answer : server.hostile_answers()) std::cout << "hostile answer: " << answer << "\n";
  // Every wait of a headless frame ends by the time-outs the game asks for.
  EXPECT_GT(session.largestLimits().timeout_ms, 0);
  EXPECT_LE(session.largestLimits().timeout_ms, 30000);
  EXPECT_LE(session.largestLimits().connect_timeout_ms, 10000);
  EXPECT_LE(session.largestLimits().max_bytes, std::size_t{16} << 20);
  // Nothing outside the documents, and inside them no file named by an answer or left half written.
  EXPECT_EQ(sandbox.strays(), std::vector<std::string>{});
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sandbox.documents())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("escape"), std::string::npos) << name;
    EXPECT_FALSE(name.ends_with(".part")) << name;
    EXPECT_LT(name.size(), 200u) << name;
  }
  const auto profile =
      engine::parse_json(engine::Files::read(sandbox.documents() / "orvanta-01.json").value_or(""));
  ASSERT_TRUE(profile && profile->is_object());
  EXPECT_EQ(profile->value("M.score", -1), coins);
}

// In a window the loop only polls the network: a stalled, silent or trickling answer leaves every poll at
// once, the request still waiting, and a client that gives up on one does not end the server.
TEST(HostileServices, TheLoopsPollNeverWaitsForAHostileAnswer) {
  StandinServer server(testing_support::fixtures_dir() / "standin", {"--hostile-hold-ms", "10000"});
  engine::Log log;
  log.setMuted(true);
  engine::Http http(engine::make_curl_transport(), log);
  const std::string address = server.url() + "/c/zelmor_rc.php";
  const std::pair<const char*, int> kinds[] = {{"stall", 0}, {"stall", 1}, {"trickle", 0}};
  for (const auto& [kind, variant] : kinds) {
    SCOPED_TRACE(std::string(kind) + "/" + std::to_string(variant));
    server.fail("/c/zelmor_rc.php", kind, variant);
    bool answered = false;
    const auto id = http.get(address, [&](const engine::HttpResponse&) { answered = true; });
    for (int frame = 0; frame < 30; ++frame) {
      http.poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(answered);  // the answer is held for seconds more
    EXPECT_TRUE(http.pending(id));
    http.cancel(id);
  }
  server.reset_failures();
  std::optional<engine::HttpResponse> plain;
  http.get(address, [&](const engine::HttpResponse& r) { plain = r; });
  for (int frame = 0; frame < 1000 && !plain; ++frame) {
    http.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->status, 200);
}
