// A monkey plays the whole game: from a fresh install, a seeded run of random things a young child does
// (taps anywhere and on what shows, double taps, drags, long presses, the back key, the app sent away
// and brought back, sometimes for days, any alert answered at random, the app quit and started again),
// and now and then the right thing where it stands, so that it takes orders and plays every mini-game
// through. After every action the game must not have failed, must stand on a known scene, and every coin
// change must be one the game pays or charges; a run killed at any moment (in a step, in a pour, while
// the finished popup's coin flies, right after a purchase) leaves every file whole and its coins saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentFiles.h"
#include "RightPlay.h"
#include "Screen.h"
#include "engine/Driver.h"
#include "engine/Engine.h"
#include "game/Game.h"
#include "game/scripts/Global.h"
#include "game/scripts/MiniGameScene.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/other/DailyBonusScene.h"
#include "game/shell/Main.h"
#include "support/EngineFixture.h"

namespace {

using monkey::Box;

const std::set<std::string> kKnownScenes = {"scripts.FirstScreenScene",
                                            "scripts.TakeAnOrderScene",
                                            "scripts.UseNowScene",
                                            "scripts.EarnMoreScene",
                                            "scripts.other.DailyBonusScene",
                                            "scripts.other.GardenShedScene",
                                            "scripts.green-house.PlantScene-02",
                                            "scripts.flower-shop.FlowerShopScene",
                                            "scripts.orchard.OrchardScene",
                                            "scripts.orchard.SortingScene",
                                            "scripts.vegetable.VegetableScene",
                                            "scripts.other.FarmPuzzleScene"};
// What may show over a scene.
const std::set<std::string> kKnownOverlays = {"",
                                              "scripts.UseNowScene",
                                              "scripts.EarnMoreScene",
                                              "scripts.WinLoseScene",
                                              "scripts.other.DailyBonusScene",
                                              "scripts.green-house.NewIrrigationScene"};
// The mini-games, each reached through an order (the conveyor through the orchard's Next).
const std::set<std::string> kMiniGames = {
    "scripts.green-house.PlantScene-02", "scripts.flower-shop.FlowerShopScene",
    "scripts.orchard.OrchardScene", "scripts.orchard.SortingScene", "scripts.vegetable.VegetableScene"};
constexpr const char* kInTheCoinsFlight = "while the finished popup's coin flies";
// The scenes whose finished popup pays one coin a visit.
const std::set<std::string> kPayingScenes = {
    "scripts.other.GardenShedScene", "scripts.green-house.PlantScene-02",
    "scripts.flower-shop.FlowerShopScene", "scripts.orchard.SortingScene",
    "scripts.vegetable.VegetableScene"};

// One game on one documents directory that outlives the runs: it can be booted, quit, killed and booted
// again.
class MonkeyGame : public testing_support::EngineHarness {
 public:
  ~MonkeyGame() { kill(); }

  void boot(double epoch, std::uint64_t seed, const std::string& device) {
    kill();
    restart({.device = device, .epoch = epoch, .seed = seed});
    game_ = std::make_unique<game::Game>(engine(), "play");
    engine().start();
    shell::load_main(*game_);
    wait(300);
  }
  // The run ends as the process would be killed: no suspend, no exit event.
  void kill() { game_.reset(); }
  // The run ends through the exit event, as the loop ends it.
  void quit() {
    engine().exit();
    kill();
  }

  game::Game& game() { return *game_; }
  std::string scene() { return engine().scenes().getSceneName("current"); }
  std::string overlay() { return engine().scenes().getSceneName("overlay"); }
  nlohmann::json profile() const {
    std::ifstream in(documents() / "orvanta-01.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

 private:
  std::unique_ptr<game::Game> game_;
};

// The controls a child is drawn to: buttons, customers and their bubbles, the bonus cards.
bool inviting(const std::string& name) {
  for (const char* part : {"button", "home", "play", "close", "confirm", "done", "bubble", "customer", "day"})
    if (name.find(part) != std::string::npos) return true;
  return false;
}

// The coins: every change between two checks must be a coin the game pays (one from a finished popup
// once a visit, the day's bonus as it is collected) or a price the coin shop takes.
class CoinLedger {
 public:
  void start(game::Game& game) {
    score_ = game.global.score;
    bonusCollected_ = game.global.bonusCollected;
  }
  // Called before an action with what shows then.
  void before(MonkeyGame& run) {
    scene_ = run.scene();
    overlay_ = run.overlay();
    if (overlay_ == scripts::UseNowScene::kName)
      if (auto* shop = dynamic_cast<scripts::CoinOverlay*>(run.engine().scenes().getScene(overlay_)))
        price_ = shop->useNowItem.price;
  }
  // Checks the change made by an action; an explanation of the fault or "".
  std::string after(MonkeyGame& run) {
    auto& global = run.game().global;
    int rest = global.score - score_;
    const bool collected = global.bonusCollected == 1 && bonusCollected_ == 0;
    bonusCollected_ = global.bonusCollected;
    const std::string now = run.scene();
    std::string fault;
    if (collected) {
      const int bonus = scripts::other::DailyBonusScene::amount(global.currentBonus);
      if (rest < bonus) fault = "the day's bonus of " + std::to_string(bonus) + " was taken but not paid";
      rest -= bonus;
    }
    if (rest < 0 && fault.empty() && (overlay_ != scripts::UseNowScene::kName || rest != -price_))
      fault = "the score dropped by " + std::to_string(-rest);
    if (rest > 0) {
      if (rest == 1 && !paidThisVisit_ && (kPayingScenes.count(scene_) || kPayingScenes.count(now)))
        paidThisVisit_ = true;
      else
        fault = "the score rose by " + std::to_string(rest) + " on " + scene_;
    }
    if (now != scene_) paidThisVisit_ = false;
    score_ = global.score;
    return fault;
  }
  int score() const { return score_; }

 private:
  int score_ = 0;
  int bonusCollected_ = 0;
  bool paidThisVisit_ = false;
  int price_ = 0;
  std::string scene_, overlay_;
};

struct MonkeyOptions {
  std::uint32_t seed = 1;
  int actions = 1500;
  std::string device = "simulator";
  int kill_every = 0;  // when set, the run is killed and booted again after every so many actions
  // When set, one right move in so many is cut short by a kill at a random moment of it (in a step, in a
  // pour, while the finished popup's coin flies), and a purchase is followed by a kill one time in two.
  int kill_in_play = 0;
  // Every mini-game must have been played by the end.
  bool plays_every_mini_game = false;
};

class Monkey {
 public:
  explicit Monkey(MonkeyOptions options)
      : options_(options),
        random_(options.seed),
        right_(run_, [this](int lo, int hi) { return pick(lo, hi); }) {}

  void play() {
    run_.boot(epoch_, options_.seed, options_.device);
    ASSERT_TRUE(check("boot"));
    ledger_.start(run_.game());
    for (int i = 0; i < options_.actions; ++i) {
      ledger_.before(run_);
      const std::string scene = run_.scene(), overlay = run_.overlay();
      ++played_[scene];
      ++visited_[scene + (overlay.empty() ? "" : " + " + overlay)];
      std::string action;
      std::string killed;
      const int score = run_.game().global.score;
      try {
        action = act();
        if (options_.kill_in_play > 0 && run_.game().global.score < score && pick(0, 1) == 1)
          killed = "right after a purchase";
      } catch (const testing_support::Stopped&) {
        killed = right_move_;
      }
      trail_.push_back(killed.empty() ? action : "killed " + killed);
      if (trail_.size() > 12) trail_.erase(trail_.begin());
      if (!killed.empty()) {
        ++kills_[killed];
        ASSERT_NO_FATAL_FAILURE(restart(false));
        continue;
      }
      ASSERT_TRUE(check(action)) << "action " << i;
      if (run_.engine().exitRequested()) {
        ASSERT_NO_FATAL_FAILURE(restart(true));
      }
      if (options_.kill_every > 0 && i % options_.kill_every == options_.kill_every - 1) {
        ASSERT_NO_FATAL_FAILURE(restart(false));
      }
    }
    // MONKEY_OUT=PREFIX leaves a screenshot, a dump and the last actions of the run's end for a look.
    if (const char* out = std::getenv("MONKEY_OUT")) {
      run_.driver().screenshot(std::string(out) + ".png");
      run_.driver().dump(std::filesystem::path(std::string(out) + ".json"));
      for (const auto& a : trail_) std::cout << a << "\n";
    }
    run_.driver().suspend();
    const auto saved = run_.profile();
    ASSERT_TRUE(saved.is_object()) << "the profile does not parse after the final suspend";
    EXPECT_EQ(saved.value("M.score", -1), run_.game().global.score);
    EXPECT_EQ(run_.game().global.score, ledger_.score());
    std::cout << "monkey seed " << options_.seed << ": " << restarts_ << " restarts, score "
              << run_.game().global.score << ", " << run_.engine().clock().nowMs() / 1000 << " s played\n";
    for (const auto& [at, count] : visited_) std::cout << "  " << count << " actions on " << at << "\n";
    for (const auto& [at, count] : kills_) std::cout << "  " << count << " kills " << at << "\n";
    if (options_.plays_every_mini_game) {
      for (const auto& scene : kMiniGames) EXPECT_TRUE(played_.count(scene)) << scene << " was never played";
    }
  }

 private:
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  // Where a kill in the right move about to be made would land: in a mini-game's step (in a pour when
  // the step pours), while the finished popup's coin flies, or in a move on another scene.
  std::string rightMove() {
    if (!testing_support::shown_nodes(run_.driver().dump()["root"], "name", "popup_finished").empty())
      return kInTheCoinsFlight;
    if (auto* game = dynamic_cast<scripts::MiniGameScene*>(run_.engine().scenes().current()))
      return "in " + run_.scene() + " " + game->step;
    return "in a move on " + run_.scene();
  }

  // A point on one of the objects on show, or anywhere on the screen.
  std::pair<double, double> point(bool aimed) {
    std::vector<Box> boxes;
    if (aimed) boxes = monkey::targets(run_.driver().dump()["root"]);
    // Half the aimed taps go to what invites a tap, when something does.
    std::vector<Box> controls;
    for (const auto& b : boxes)
      if (inviting(b.name)) controls.push_back(b);
    if (!controls.empty() && pick(0, 1) == 1) boxes = controls;
    if (boxes.empty())
      return {uniform(monkey::kLeft, monkey::kRight), uniform(monkey::kTop, monkey::kBottom)};
    const Box& b = boxes[static_cast<std::size_t>(pick(0, static_cast<int>(boxes.size()) - 1))];
    return {uniform(std::max(b.xMin, monkey::kLeft), std::min(b.xMax, monkey::kRight)),
            uniform(std::max(b.yMin, monkey::kTop), std::min(b.yMax, monkey::kBottom))};
  }

  static std::string at(const char* what, double x, double y) {
    std::ostringstream out;
    out << what << " " << x << " " << y;
    return out.str();
  }

  // The right move where the run stands, now and then cut short by a kill.
  std::string playRight() {
    if (options_.kill_in_play > 0) {
      // The coin's flight is short and comes once a visit: a kill is aimed at it more often.
      right_move_ = rightMove();
      const bool flight = right_move_ == kInTheCoinsFlight;
      if (pick(1, flight ? 2 : options_.kill_in_play) == 1)
        run_.stopAt(run_.engine().clock().nowMs() + uniform(0, flight ? 2000 : 12000));
    }
    auto what = right_.play(played_);
    run_.stopAt(std::nullopt);
    // MONKEY_TRACE=1 prints every right move with the scene it left the run on.
    if (std::getenv("MONKEY_TRACE")) std::cout << "  right move: " << what << " -> " << run_.scene() << "\n";
    return what.empty() ? "no right move" : what;
  }

  // One random action and a short pause after it; what it did, for the failure message. In a mini-game
  // the child plays right more often.
  std::string act() {
    auto& d = run_.driver();
    std::string what;
    const int roll = pick(0, 99);
    const bool playing = kMiniGames.count(run_.scene()) > 0 || run_.overlay() == scripts::UseNowScene::kName;
    if (run_.engine().alerts().open() && roll < 50) {
      const auto* buttons = run_.engine().alerts().openButtons();
      const int button = pick(1, buttons ? static_cast<int>(buttons->size()) : 1);
      d.alert(button);
      what = "alert " + std::to_string(button);
    } else if (playing ? roll < 25 : (roll >= 83 && roll < 90)) {
      what = playRight();
    } else if (roll < 40) {
      const auto [x, y] = point(true);
      d.tap(x, y);
      what = at("tap object", x, y);
    } else if (roll < 52) {
      const auto [x, y] = point(false);
      d.tap(x, y);
      what = at("tap", x, y);
    } else if (roll < 59) {
      const auto [x, y] = point(true);
      d.tap(x, y);
      d.wait(uniform(16, 150));
      d.tap(x, y);
      what = at("double tap", x, y);
    } else if (roll < 70) {
      const auto [x, y] = point(pick(0, 1) == 1);
      const auto [x2, y2] = point(false);
      d.drag(x, y, x2, y2, uniform(50, 900));
      what = at("drag from", x, y) + at(" to", x2, y2);
    } else if (roll < 75) {
      const auto [x, y] = point(true);
      d.touch(x, y);
      d.wait(uniform(500, 2500));
      d.release(x, y);
      what = at("long press", x, y);
    } else if (roll < 80) {
      d.key(pick(0, 3) == 0 ? "q" : "back");
      what = "back";
    } else if (roll < 83) {
      // Away for seconds, hours or a few days: the epoch moves on, maybe to another calendar day.
      const double away = pick(0, 4) == 0 ? uniform(86'400, 3 * 86'400) : uniform(1, 20'000);
      d.suspend();
      d.resume(away);
      what = "away " + std::to_string(away) + " s";
    } else {
      const double ms = uniform(50, 1500);
      d.wait(ms);
      what = "wait " + std::to_string(ms);
    }
    if (!run_.engine().exitRequested()) d.wait(uniform(0, 300));
    return what;
  }

  // The invariants after an action: a report of the first one broken, if any.
  testing::AssertionResult check(const std::string& action) {
    auto fail = [&](const std::string& why) {
      std::string recent;
      for (const auto& a : trail_) recent += "\n  " + a;
      return testing::AssertionFailure()
             << why << " after " << action << " on " << run_.scene() << "; the last actions:" << recent;
    };
    auto& errors = run_.engine().errors();
    if (errors.reported() > 0)
      return fail("error \"" + errors.firstReported()->message + "\" in " + errors.firstReported()->trace);
    if (!kKnownScenes.count(run_.scene())) return fail("unknown scene \"" + run_.scene() + "\"");
    if (!kKnownOverlays.count(run_.overlay())) return fail("unknown overlay \"" + run_.overlay() + "\"");
    if (run_.game().global.score < 0) return fail("negative score");
    if (action != "boot")
      if (auto fault = ledger_.after(run_); !fault.empty()) return fail(fault);
    return testing::AssertionSuccess();
  }

  // Quit (through the exit event) or killed, then booted again on the same documents; the coins come back.
  void restart(bool through_exit) {
    const double epoch = run_.engine().clock().epochExact() + uniform(1, 600);
    const int score = run_.game().global.score;
    if (through_exit)
      run_.quit();
    else
      run_.kill();
    const auto saved = run_.profile();
    ASSERT_TRUE(saved.is_object()) << "the profile does not parse after the run ended";
    const auto damaged = monkey::damagedFile(run_.documents());
    ASSERT_EQ(damaged, "") << (through_exit ? "after the exit" : "after the kill");
    const int saved_score = saved.value("M.score", -1);
    // Every coin the game pays or charges is saved when it changes hands, so that even a run that ends
    // without a word keeps them.
    EXPECT_EQ(saved_score, score) << (through_exit ? "coins lost at exit" : "coins lost when killed");
    run_.boot(epoch, options_.seed + static_cast<std::uint32_t>(++restarts_), options_.device);
    ASSERT_TRUE(check("boot"));
    EXPECT_GE(run_.game().global.score, 0);
    EXPECT_EQ(run_.game().global.score, saved_score) << "the saved coins did not load";
    ledger_.start(run_.game());
  }

  MonkeyOptions options_;
  std::mt19937 random_;
  MonkeyGame run_;
  monkey::RightPlay right_;
  CoinLedger ledger_;
  double epoch_ = 1'700'000'000;
  int restarts_ = 0;
  std::string right_move_;
  std::vector<std::string> trail_;
  std::map<std::string, int> played_;   // actions on each scene
  std::map<std::string, int> visited_;  // actions on each scene and overlay
  std::map<std::string, int> kills_;    // kills in the middle of something, by where they landed
};

class MonkeyTest : public testing::TestWithParam<std::uint32_t> {};

TEST_P(MonkeyTest, AChildTappingEverywhereNeitherBreaksTheGameNorLosesCoins) {
  Monkey monkey({.seed = GetParam(), .actions = 1000, .plays_every_mini_game = true});
  monkey.play();
}

TEST_P(MonkeyTest, AKilledRunBootsAgainFromWhatItSaved) {
  Monkey monkey({.seed = GetParam() + 100, .actions = 600, .kill_every = 150, .kill_in_play = 4});
  monkey.play();
}

// A phone: its own back key, system bars and insets.
TEST(Monkey, OnAnAndroidPhone) {
  Monkey monkey({.seed = 7, .actions = 1000, .device = "android", .kill_every = 400, .kill_in_play = 4});
  monkey.play();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest, testing::Values(1u, 2u, 3u, 4u, 5u));

}  // namespace
