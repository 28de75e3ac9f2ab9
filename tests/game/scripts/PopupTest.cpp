#include <gtest/gtest.h>

#include "GameHarness.h"
#include "game/scripts/Common.h"
#include "game/shell/ads_core.h"
#include "game/shell/lib_ui.h"

namespace {

using scripts_test::GameHarness;

// An ad core that answers as told and records its show requests.
class FakeAds : public shell::AdsCoreStandIn {
 public:
  bool will_show = false;
  std::vector<std::string> shown;
  bool check_will_show_interstitial(const std::string&) override { return will_show; }
  bool show_interstitial(const std::string& hook) override {
    shown.push_back(hook);
    return will_show;
  }
};

class TestScene : public scripts::KitScene {
 public:
  using KitScene::KitScene;
  bool buttonListener(const scripts::ButtonEvent& e) override {
    reports.push_back({game.engine.clock().nowMs(), e.action});
    return true;
  }
  std::vector<std::pair<double, std::string>> reports;
};

struct PopupRun {
  GameHarness run;
  FakeAds* ads = nullptr;
  TestScene* scene = nullptr;
  std::shared_ptr<shell::Popup> popup;
  int callbacks = 0;
  std::optional<bool> answer;

  PopupRun() {
    run.toolkit();
    auto fake = std::make_unique<FakeAds>();
    ads = fake.get();
    run.game->lib_ads = std::move(fake);
    auto owned = std::make_unique<TestScene>(*run.game);
    scene = owned.get();
    run.engine().scenes().add("test.Scene", std::move(owned));
    run.engine().scenes().gotoScene("test.Scene");
  }
  void open(const std::string& type) {
    shell::PopupRequest request;
    request.type = type;
    request.scene = scene;
    request.x = 240;
    request.y = 160;
    request.group = scene->view.get();
    request.item_name = "tulips";
    request.callback = [this](bool confirmed) {
      ++callbacks;
      answer = confirmed;
      popup->destroy();
    };
    popup = shell::new_popup(*run.game, request);
  }
  shell::FinishedPopup& finished() { return static_cast<shell::FinishedPopup&>(*popup); }
  int score() const { return run.game->global.score; }
};

// Done sits at (240, 223): the popup's centre and 63 below.
constexpr double kDoneX = 240, kDoneY = 223;

TEST(FinishedPopup, WithoutAnInterstitialPaysOneCoinAboutTwoSecondsLaterAndThenAnswersDone) {
  PopupRun p;
  p.open("finished");
  EXPECT_TRUE(p.finished().button.image->isVisible);
  p.run.wait(1000);
  p.run.tap(kDoneX, kDoneY);  // the coin is still flying: nothing
  EXPECT_EQ(p.callbacks, 0);
  EXPECT_EQ(p.score(), 5);
  p.run.wait(1100);
  EXPECT_EQ(p.score(), 6);
  EXPECT_EQ(p.run.profile_file()["M.score"], 6);  // saved as paid: a run killed now keeps it
  EXPECT_FALSE(p.finished().blocked);
  p.run.tap(kDoneX, kDoneY);
  p.run.wait(500);
  EXPECT_EQ(p.callbacks, 1);
  EXPECT_EQ(p.score(), 6);
  EXPECT_TRUE(p.ads->shown.empty());
}

TEST(FinishedPopup, WithAnInterstitialWaitsForItsCloseOrTheFallback) {
  struct Case {
    const char* what;
    std::optional<double> close_at;  // ms after creation
  };
  const Case cases[] = {
      {"closes at 3000", 3000.0}, {"never closes", std::nullopt}, {"closes at 7000", 7000.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PopupRun p;
    p.ads->will_show = true;
    p.open("finished");
    EXPECT_FALSE(p.finished().button.image->isVisible);
    p.run.wait(1050);
    EXPECT_EQ(p.ads->shown, std::vector<std::string>{"minigame_finished"});
    const double reveal = c.close_at && *c.close_at < 6000 ? *c.close_at : 6000;
    if (c.close_at && *c.close_at < 6000) {
      p.run.wait(*c.close_at - 1050);
      p.run.engine().events().dispatchEvent("interstitialClose");
    } else {
      p.run.wait(6000 - 1050);
    }
    p.run.wait(50);
    EXPECT_TRUE(p.finished().button.image->isVisible);
    p.run.wait(2100);
    EXPECT_EQ(p.score(), 6);
    if (c.close_at && *c.close_at >= 6000) {
      p.run.wait(*c.close_at - reveal - 2150);
      p.run.engine().events().dispatchEvent("interstitialClose");
      p.run.wait(2500);
    }
    EXPECT_EQ(p.score(), 6);  // exactly one coin
  }
}

// A modal layer holding the keys at the reveal delays the coin until it lets go; Done never stays dead.
TEST(FinishedPopup, AHeldKeyFlagDelaysTheCoinUntilItIsReleased) {
  PopupRun p;
  p.ads->will_show = true;
  p.open("finished");
  p.run.wait(2000);
  p.run.game->KEY_EVENT_BLOCKED = true;  // a house ad still open when the interstitial reports its close
  p.run.engine().events().dispatchEvent("interstitialClose");
  p.run.wait(8000);         // past the fallback, which the close cancelled
  EXPECT_EQ(p.score(), 6);  // saved before the interstitial was asked for
  EXPECT_FALSE(p.finished().coin_started);
  EXPECT_TRUE(p.finished().blocked);
  p.run.game->KEY_EVENT_BLOCKED = false;
  p.run.wait(2300);
  EXPECT_TRUE(p.finished().coin_started);
  EXPECT_FALSE(p.finished().blocked);
  EXPECT_EQ(p.score(), 6);
  p.run.engine().events().dispatchEvent("interstitialClose");
  p.run.wait(2500);
  EXPECT_EQ(p.score(), 6);
  p.run.tap(kDoneX, kDoneY);
  p.run.wait(500);
  EXPECT_EQ(p.callbacks, 1);
}

TEST(FinishedPopup, BackKeyActsAsDoneOnlyOnceTheCoinHasLanded) {
  PopupRun p;
  p.open("finished");
  p.run.wait(500);
  p.popup->onBackButtonPressed();
  p.run.wait(500);
  EXPECT_EQ(p.callbacks, 0);
  p.run.wait(1500);
  p.popup->onBackButtonPressed();
  p.run.wait(500);
  EXPECT_EQ(p.callbacks, 1);
}

TEST(ExitPopup, CancelDimConfirmAndBackKey) {
  struct Case {
    const char* what;
    double x, y;  // where the finger lifts; NaN: the back key
    std::optional<bool> answer;
    bool asks_for_ad;
  };
  const Case cases[] = {
      {"cancel", 205, 213, false, false},       {"confirm", 275, 213, true, true},
      {"the dim", 20, 20, false, false},        {"the frame", 240, 130, std::nullopt, false},
      {"the back key", NAN, NAN, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PopupRun p;
    p.open("exit");
    if (std::isnan(c.x))
      p.popup->onBackButtonPressed();
    else
      p.run.tap(c.x, c.y);
    p.run.wait(600);
    EXPECT_EQ(p.answer, c.answer);
    EXPECT_EQ(!p.ads->shown.empty(), c.asks_for_ad);
  }
}

TEST(ExitPopup, DraggingOffTheButtonBeforeLiftingDoesNotAct) {
  PopupRun p;
  p.open("exit");
  p.run.touch(275, 213);
  p.run.move(320, 213);
  p.run.release(320, 213);
  p.run.wait(600);
  EXPECT_FALSE(p.answer);
  EXPECT_EQ(p.callbacks, 0);
}

TEST(ExitPopup, ATouchIsAnsweredOnlyByWhatItBeganOn) {
  struct Case {
    const char* what;
    double x1, y1, x2, y2;
    std::optional<bool> answer;
  };
  // The frame spans 110..370 x 69..251; the cancel button sits at (205, 213).
  const std::vector<Case> cases = {
      {"frame, slid off onto the dim", 140, 160, 20, 20, std::nullopt},
      {"frame, slid onto the cancel button", 140, 160, 205, 213, std::nullopt},
      {"dim, slid onto the frame", 20, 20, 140, 160, false},
      {"dim, lifted where it began", 20, 20, 22, 21, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PopupRun p;
    p.open("exit");
    p.run.touch(c.x1, c.y1);
    p.run.move(c.x2, c.y2);
    p.run.release(c.x2, c.y2);
    p.run.wait(600);
    EXPECT_EQ(p.answer, c.answer);
    EXPECT_EQ(p.callbacks, c.answer ? 1 : 0);
  }
}

TEST(ExitPopup, ShowsThePictureOfTheOrder) {
  PopupRun p;
  p.open("exit");
  EXPECT_FALSE(
      testing_support::find_node(p.run.dump()["root"], "image", "images/scene_1/icon_tulip.png").is_null());
}

TEST(KitButton, ReportsAbout401MsAfterTheTouchAndOnlyOnceUntilReArmed) {
  PopupRun p;
  auto single = scripts::Common::createButton(*p.scene, "images/UI/button_next.png", "next", 100, 100);
  auto multi = scripts::Common::createButton(*p.scene, "images/UI/button_done.png", "done", 300, 100,
                                             {.multiTaps = true});
  p.run.touch(100, 100);
  p.run.move(200, 250);  // sliding off still reports
  p.run.release(200, 250);
  p.run.wait(380);
  EXPECT_TRUE(p.scene->reports.empty());
  p.run.wait(60);
  ASSERT_EQ(p.scene->reports.size(), 1u);
  EXPECT_NEAR(p.scene->reports[0].first, 401, 20);
  EXPECT_TRUE(p.scene->bubbleSelected);
  p.run.tap(100, 100);
  p.run.wait(600);
  EXPECT_EQ(p.scene->reports.size(), 1u);  // still clicked
  single->clicked = false;
  p.run.tap(100, 100);
  p.run.wait(600);
  EXPECT_EQ(p.scene->reports.size(), 2u);
  p.run.tap(300, 100);
  p.run.wait(600);
  p.run.tap(300, 100);
  p.run.wait(600);
  EXPECT_EQ(p.scene->reports.size(), 4u);
  EXPECT_EQ(p.scene->reports.back().second, "done");
}

TEST(CoinCounter, ShowsTheScoreAndKeepsItsBarWidth) {
  PopupRun p;
  p.run.game->global.score = 9;
  auto counter = scripts::Common::createCoinUi(*p.scene);
  EXPECT_EQ(counter->text->text(), "9");
  const double bar = counter->child(0)->width();
  p.run.game->global.score = 10;
  scripts::Common::updateCoinUi(*p.run.game);
  EXPECT_EQ(counter->text->text(), "10");
  EXPECT_EQ(counter->child(0)->width(), bar);
  EXPECT_EQ(p.scene->coinUi, counter);
}

}  // namespace
