// The coin shop, the earn-more overlay and the daily bonus over a recording scene, driven by taps, the
// back key and the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "game/scripts/Common.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/other/DailyBonusScene.h"

namespace {

using scripts::EarnMoreScene;
using scripts::UseNowScene;
using scripts::other::DailyBonusScene;
using scripts_test::GameHarness;
using scripts_test::GameOptions;
using testing_support::find_node;

// The scene beneath the overlays: it keeps a counter and records what the overlays tell it.
class HostScene : public scripts::KitScene {
 public:
  using KitScene::KitScene;
  // Gives the host the coin counter whose text the bonus tests read.
  void create(const engine::SceneEvent&) override { scripts::Common::createCoinUi(*this); }
  void onPurchaseItem(int index) override { purchased.push_back(index); }
  void resumeUi(bool flag) override { resumed.push_back(flag); }
  std::vector<int> purchased;
  std::vector<bool> resumed;
};

// Boots the game with the host as current scene, so each overlay opens above a scene whose calls
// can be read back.
class OverlayRun : public GameHarness {
 public:
  explicit OverlayRun(std::string edition = "play") : GameHarness(options(std::move(edition))) {
    boot();
    auto owned = std::make_unique<HostScene>(*game);
    // Taken before the move below hands the scene over to the scene manager, which owns it from
    // then on; host is only a view of it.
    host = owned.get();
    engine().scenes().add("host", std::move(owned));
    engine().scenes().gotoScene("host");
    wait(100);
  }
  static GameOptions options(std::string edition) {
    GameOptions o;
    o.edition = std::move(edition);
    return o;
  }
  // By default the shop offers bow_01 as item 2 for 15 coins; tests that depend on another price
  // or index pass their own record.
  void openShop(nlohmann::json params = {{"useNowItem", {{"name", "bow_01"}, {"index", 2}, {"price", 15}}}}) {
    engine().scenes().showOverlay(UseNowScene::kName, {.params = std::move(params), .isModal = true});
    wait(500);  // popped in
  }
  std::string overlay() const { return engine_overlay(); }
  std::string engine_overlay() const { return game->engine.scenes().getSceneName("overlay"); }
  nlohmann::json node(const std::string& name) { return find_node(dump()["root"], "name", name); }
  void tapNode(const std::string& name) {
    const auto n = node(name);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without the tap.
    ASSERT_FALSE(n.is_null()) << name;
    const auto& b = n["bounds"];
    tap((b["xMin"].get<double>() + b["xMax"].get<double>()) / 2,
        (b["yMin"].get<double>() + b["yMax"].get<double>()) / 2);
  }
  HostScene* host = nullptr;
};

// A purchase needs at least the price: 15 coins for 15 leaves 0, while 14 leaves the coins alone
// and brings up earn-more. On tressolani the shop itself stays open instead.
TEST(CoinShop, TheCoinsHeldDecideBetweenBuyingAndEarningMore) {
  struct Case {
    const char* name;
    const char* edition;
    int score, price;
    int scoreAfter;
    bool bought;
    std::string overlayAfter;  // "" when closed
  };
  const std::vector<Case> cases = {
      {"enough", "play", 20, 15, 5, true, ""},
      {"exactly enough leaves 0", "play", 15, 15, 0, true, ""},
      {"one too few opens earn-more", "play", 14, 15, 14, false, EarnMoreScene::kName},
      {"too few on tressolani stays open", "tressolani", 3, 5, 3, false, UseNowScene::kName},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OverlayRun run(c.edition);
    run.game->global.score = c.score;
    run.openShop({{"useNowItem", {{"name", "bow_01"}, {"index", 4}, {"price", c.price}}}});
    run.tapNode("confirm");
    run.wait(600);
    EXPECT_EQ(run.game->global.score, c.scoreAfter);
    if (c.bought) {
      EXPECT_EQ(run.profile_file()["M.score"], c.scoreAfter);  // the price is saved as taken
    }
    // The host hears the index from the record, here 4, exactly once for a purchase and not at all
    // for a refusal.
    EXPECT_EQ(run.host->purchased, c.bought ? std::vector<int>{4} : std::vector<int>{});
    EXPECT_EQ(run.overlay(), c.overlayAfter);
  }
}

// One coin against a price of 15, so each press is refused and only bounces the counter. Presses
// that built on each other would push the peak above 1.05 or leave the scale off 1.
TEST(CoinShop, OnTressolaniEveryConfirmBouncesTheCounterWithoutOverlap) {
  OverlayRun run("tressolani");
  run.game->global.score = 1;
  run.openShop();
  auto* shop = dynamic_cast<UseNowScene*>(run.engine().scenes().overlay());
  ASSERT_NE(shop, nullptr);
  for (int press = 0; press < 3; ++press) {
    run.tapNode("confirm");
    // Starts afresh for each press, then follows the scale through 60 frames, one second in all,
    // to catch the top of the bounce.
    double highest = 0;
    for (int frame = 0; frame < 60; ++frame) {
      run.wait(1000.0 / 60);
      highest = std::max(highest, shop->coinUi->xScale);
    }
    EXPECT_NEAR(highest, 1.05, 0.01) << "press " << press;
    EXPECT_NEAR(shop->coinUi->xScale, 1.0, 1e-6);
  }
  EXPECT_EQ(run.overlay(), UseNowScene::kName);
  EXPECT_EQ(run.game->global.score, 1);
}

// An empty record must fall back to item 3 at 15 coins.
TEST(CoinShop, WithoutARecordItOffersTheThirdBowForFifteen) {
  OverlayRun run;
  run.openShop(nlohmann::json::object());
  EXPECT_EQ(run.node("item")["image"], "images/UI/use_bow_03.png");
  EXPECT_EQ(run.node("price")["text"], "15");
  // Set with the shop already open, so the purchase goes through only if the confirm looks at the
  // coins held at that moment.
  run.game->global.score = 15;
  run.tapNode("confirm");
  run.wait(600);
  EXPECT_EQ(run.host->purchased, std::vector<int>{3});
}

// With 50 coins the purchase is affordable, so only the dismissal can stop it. The two times fall
// on either side of the end of the button's animation: 100 ms is in the middle of it, 400 ms is
// after it but before its report.
TEST(CoinShop, AConfirmStillAnimatingWhenTheShopIsDismissedBuysNothing) {
  struct Case {
    const char* name;
    bool byBackKey;
    double pressedFor;  // ms between the press and the dismissal
  };
  const std::vector<Case> cases = {
      {"backdrop tap while it shrinks", false, 100},
      {"back key while it shrinks", true, 100},
      // The spring-back has ended; its report is due on the next frame.
      {"backdrop tap just before the report", false, 400},
      {"back key just before the report", true, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OverlayRun run;
    run.game->global.score = 50;
    run.openShop();
    run.tapNode("confirm");
    run.wait(c.pressedFor);
    if (c.byBackKey)
      run.key("back");
    else
      run.tap(5, 5);  // the backdrop, beside the popup
    // Long enough for a late report to arrive, so a purchase made after the dismissal would show
    // up below.
    run.wait(1000);
    EXPECT_EQ(run.overlay(), "");
    EXPECT_EQ(run.game->global.score, 50);
    EXPECT_TRUE(run.host->purchased.empty());
  }
}

TEST(CoinShop, ATapOnThePopupKeepsItOpenATapBesideClosesIt) {
  OverlayRun run;
  run.openShop();
  run.tapNode("popup");
  run.wait(100);
  EXPECT_EQ(run.overlay(), UseNowScene::kName);
  run.tap(5, 5);
  run.wait(100);
  EXPECT_EQ(run.overlay(), "");
}

// The host hears false when an overlay opens and true when it closes. With 1 coin the shop closes
// before earn-more opens, so the pairs come one after the other and do not nest.
TEST(CoinShop, TheSceneBeneathHearsResumeUiAroundEachOverlay) {
  struct Case {
    const char* name;
    int score;
    std::vector<bool> heard;
  };
  const std::vector<Case> cases = {
      {"bought", 20, {false, true}},
      {"too few: shop, then earn-more closed by its button", 1, {false, true, false, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OverlayRun run;
    run.game->global.score = c.score;
    run.openShop();
    run.tapNode("confirm");
    run.wait(1000);
    // Entered only by the case with too few coins; the bought one has no overlay left by now.
    if (run.overlay() == EarnMoreScene::kName) {
      run.tapNode("close");
      run.wait(1000);
    }
    EXPECT_EQ(run.overlay(), "");
    EXPECT_EQ(run.host->resumed, c.heard);
  }
}

// --- the daily bonus ---------------------------------------------------------------------------------

class BonusRun : public OverlayRun {
 public:
  // Both values are set before the overlay is shown, so that it opens on the wanted day. The score
  // is left at its starting 5, on which the totals in the tests below rest.
  void openBonus(int day, int collected = 0) {
    game->global.currentBonus = day;
    game->global.bonusCollected = collected;
    engine().scenes().showOverlay(DailyBonusScene::kName, {.isModal = true});
    wait(500);
  }
  // Entry d - 1 tells whether day d shows its check mark.
  std::vector<bool> checks() {
    std::vector<bool> out;
    for (int d = 1; d <= 7; ++d) {
      const auto day = node("day_" + std::to_string(d));
      out.push_back(find_node(day, "name", "check")["visible"].get<bool>());
    }
    return out;
  }
};

// Days before today carry a mark on opening, and collecting adds today's. For day 4 the first
// three are marked, then the fourth, and 5 coins are paid.
TEST(DailyBonus, EachStreakDayShowsItsMarksAndPaysItsAmount) {
  struct Case {
    int day;
    int amount;
  };
  const std::vector<Case> cases = {{1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 7}, {6, 9}, {7, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.day));
    BonusRun run;
    run.openBonus(c.day);
    std::vector<bool> before(7, false);
    for (int d = 1; d < c.day; ++d) before[d - 1] = true;
    EXPECT_EQ(run.checks(), before);
    for (int d = 1; d <= 7; ++d) {
      const auto day = run.node("day_" + std::to_string(d));
      // The days stand 56 apart from x = 72, which puts day 7 at 408.
      EXPECT_NEAR(day["x"].get<double>(), 72 + 56 * (d - 1), 1e-6);
      EXPECT_EQ(find_node(day, "name", "amount")["text"], std::to_string(DailyBonusScene::amount(d)));
    }
    const int score = run.game->global.score;
    run.tapNode("day_" + std::to_string(c.day));
    run.wait(100);
    // Saved at once, the coins with the mark; the counter counts them when the coin lands.
    EXPECT_EQ(run.profile_file()["M.bonusCollected"], 1);
    EXPECT_EQ(run.profile_file()["M.score"], score + c.amount);
    // The counter lags behind the file on purpose: on day 4 the file already says 10 while the
    // counter still shows 5, until the coin lands within the next second.
    EXPECT_EQ(run.host->coinUi->text->text(), std::to_string(score));
    before[c.day - 1] = true;
    EXPECT_EQ(run.checks(), before);
    run.wait(1000);
    EXPECT_EQ(run.game->global.score, score + c.amount);
    EXPECT_EQ(run.overlay(), "");
    EXPECT_EQ(run.host->coinUi->text->text(), std::to_string(score + c.amount));
  }
}

// Day 4 pays 5 on top of the starting 5, so a collected bonus makes 10. Buttons of other days take
// the tap without paying, although the popup around them collects.
TEST(DailyBonus, OnlyTodaysButtonTheBackdropOrThePopupCollect) {
  struct Case {
    const char* name;
    std::string tapped;
    bool collects;
  };
  const std::vector<Case> cases = {
      {"another day's button", "day_2", false},
      {"a later day", "day_6", false},
      {"the popup", "popup", true},
      {"the backdrop", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BonusRun run;
    run.openBonus(4);
    // An empty name stands for the backdrop, which is tapped at a point beside the popup.
    if (c.tapped.empty())
      run.tap(5, 5);
    else
      run.tapNode(c.tapped);
    run.wait(1200);
    EXPECT_EQ(run.game->global.score, c.collects ? 10 : 5);
    EXPECT_EQ(run.game->global.bonusCollected, c.collects ? 1 : 0);
  }
}

// 5 coins and day 3's 3 make 8. The total is checked right after the key, with no wait between, so
// the back key must settle the payment itself; the check after 1500 ms shows that the landing coin
// does not add it again.
TEST(DailyBonus, TheBackKeyDuringTheCoinsFlightPaysTheDayOnce) {
  BonusRun run;
  run.openBonus(3);
  run.tapNode("day_3");
  run.wait(300);
  run.tapNode("day_3");  // a second tap during the flight pays nothing more
  run.key("back");
  EXPECT_EQ(run.game->global.score, 8);
  run.wait(1500);
  EXPECT_EQ(run.game->global.score, 8);
  EXPECT_EQ(run.overlay(), "");
}

TEST(DailyBonus, ARunEndedWhileTheCoinFliesKeepsTheDaysCoinsOnTheNextStart) {
  BonusRun run;
  run.openBonus(4);
  run.tapNode("day_4");
  run.wait(300);  // the coin is still in the air when the run is killed: no suspend, no exit
  // The second run gets nothing but the first one's profile file, so a payment kept only in memory
  // until the landing would be missing here.
  scripts_test::GameHarness next({.profile = run.profile_file()});
  next.toolkit();
  EXPECT_EQ(next.game->global.score, 10);
  EXPECT_EQ(next.game->global.bonusCollected, 1);  // the same day: not offered again
}

// Leaving without collecting pays nothing and leaves bonusCollected at 0, so the day still counts
// as uncollected.
TEST(DailyBonus, TheBackKeyBeforeCollectingPutsTheBonusOff) {
  BonusRun run;
  run.openBonus(2);
  run.key("back");
  run.wait(500);
  EXPECT_EQ(run.overlay(), "");
  EXPECT_EQ(run.game->global.score, 5);
  EXPECT_EQ(run.game->global.bonusCollected, 0);
}

TEST(DailyBonus, TressolaniCarriesTheSecondPictureAndATitle) {
  for (const char* edition : {"play", "tressolani"}) {
    SCOPED_TRACE(edition);
    const bool t = std::string(edition) == "tressolani";
    BonusRun run;
    // BonusRun takes no edition and always boots as play, so the platform is switched in the
    // settings, before the overlay is built from them.
    run.game->zelmor_settings["targetPlatform"] = edition;
    run.openBonus(1);
    EXPECT_EQ(run.node("popup")["image"],
              t ? "images/UI/pop_up-daily_bonus2.png" : "images/UI/pop_up-daily_bonus.png");
    // The title node exists only on tressolani; elsewhere the lookup must come back null.
    EXPECT_EQ(run.node("title").is_null(), !t);
  }
}

}  // namespace
