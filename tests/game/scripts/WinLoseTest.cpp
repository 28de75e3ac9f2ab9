// The result overlay opened over a recording scene, as the album's and the scarecrow's gameOver would
// open it: its three forms, the next button handing a step to the scene beneath, the back key ignored,
// and the characters that nothing creates in the game.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "engine/particles/Particles.h"
#include "game/scripts/WinLoseScene.h"
#include "game/scripts/other/FarmPuzzleScene.h"
#include "game/scripts/skeleton_gardener.h"

namespace {

using scripts::WinLoseScene;
using scripts_test::GameHarness;

// Plays the scene beneath the overlay. It only records: each step handed down lands in steps, and
// a tap that gets past the overlay raises taps, so a test can tell exactly what reached it.
class HostScene : public scripts::KitScene {
 public:
  using KitScene::KitScene;
  void create(const engine::SceneEvent&) override {
    auto bg = engine().stage().newRect(view.get(), 240, 160, 704, 360);
    bg->addTapListener([this](const engine::TapEvent&) {
      ++taps;
      return true;
    });
  }
  void prepareStep(const std::string& step, std::optional<double>) override { steps.push_back(step); }
  std::vector<std::string> steps;
  int taps = 0;
};

class OverlayRun : public GameHarness {
 public:
  OverlayRun() {
    boot();
    game->global.bonusCollected = 1;  // the hub opens no bonus over the end of a road
    auto owned = std::make_unique<HostScene>(*game);
    // The scene manager takes ownership in the add below, so the raw pointer has to be read before
    // the move; it must not be used once the manager drops the scene.
    host = owned.get();
    engine().scenes().add("host", std::move(owned));
    engine().scenes().gotoScene("host");
    wait(100);
  }
  // Opens the overlay modally and gives it 50 ms to come up before looking it up. The cast leaves
  // overlay null when nothing, or another scene, is showing. The pointer is not refreshed when the
  // overlay closes, so ask overlayName() after that.
  void open(nlohmann::json params = nlohmann::json::object()) {
    engine().scenes().showOverlay(WinLoseScene::kName, {.params = std::move(params), .isModal = true});
    wait(50);
    overlay = dynamic_cast<WinLoseScene*>(engine().scenes().overlay());
  }
  std::string overlayName() const { return game->engine.scenes().getSceneName("overlay"); }
  void tapObject(const engine::DisplayObject& object) {
    const auto b = object.contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  HostScene* host = nullptr;
  WinLoseScene* overlay = nullptr;
};

// The finished popup's Done and the exit popup's buttons, around the content centre.
constexpr double kDoneX = 240, kDoneY = 223;
constexpr double kCancelX = 205, kConfirmX = 275, kExitButtonsY = 213;

TEST(ResultOverlay, WithoutParametersItWinsPaysTheCoinAndDoneLeadsToTheHub) {
  OverlayRun run;
  run.open();
  ASSERT_NE(run.overlay, nullptr);
  EXPECT_EQ(run.overlay->params.state, "win");
  EXPECT_TRUE(run.overlay->popup);
  EXPECT_TRUE(run.game->particles().getEmitter("E1"));
  EXPECT_TRUE(run.game->helper->AudioUtils.game_sounds.contains("sounds/all_success_03.caf"));
  run.wait(2500);  // no interstitial: the coin is paid and has landed
  // A booted run holds 5 coins, the count the lose case still finds at its end, so 6 means exactly
  // one was paid.
  EXPECT_EQ(run.game->global.score, 6);
  run.tap(kDoneX, kDoneY);
  run.wait(1500);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_EQ(run.overlayName(), "");
}

// Its screen view goes under the name of the scene it ends, the current one beneath it.
TEST(ResultOverlay, LogsItsScreenViewUnderTheCurrentScenesName) {
  OverlayRun run;
  std::vector<std::string> screens;
  // Listens before open(), because the view is logged while the overlay comes up. Events without a
  // log_name fall back to an empty string and are skipped.
  run.engine().events().addEventListener("analytics_event", [&](const nlohmann::json& e) {
    if (e.value("log_name", "") == "screen_view") screens.push_back(e["log_params"].value("screen_name", ""));
  });
  run.open();
  EXPECT_EQ(screens, std::vector<std::string>{"host"});
}

TEST(ResultOverlay, LoseAsksToExitAndOnlyAConfirmationLeaves) {
  OverlayRun run;
  run.open({{"state", "lose"}});
  EXPECT_FALSE(run.overlay->nextButton->isVisible);
  // Cancel keeps the overlay up with its popup still answering: the confirm tap a second later
  // needs no reopening.
  run.tap(kCancelX, kExitButtonsY);
  run.wait(1000);
  EXPECT_EQ(run.overlayName(), WinLoseScene::kName);
  EXPECT_EQ(run.scene(), "host");
  run.tap(kConfirmX, kExitButtonsY);
  run.wait(1500);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_EQ(run.game->global.score, 5);
}

// A nextStep goes to the host's prepareStep and the host stays current; a nextScene changes the
// scene and leaves the host's steps empty.
TEST(ResultOverlay, NormalShowsNextWhichHandsTheStepBeneathOrGoesOn) {
  struct Case {
    nlohmann::json params;
    std::vector<std::string> steps;
    std::string sceneAfter;
  };
  const std::vector<Case> cases = {
      {{{"state", "normal"}, {"nextStep", "water"}}, {"water"}, "host"},
      {{{"state", "normal"}, {"nextScene", "scripts.FirstScreenScene"}}, {}, "scripts.FirstScreenScene"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.params.dump());
    // A fresh run for each case, so neither recorded steps nor a changed scene carries over.
    OverlayRun run;
    run.open(c.params);
    // Next comes in late: still hidden 50 ms after opening, shown by 550 ms.
    EXPECT_FALSE(run.overlay->nextButton->isVisible);
    run.wait(500);
    ASSERT_TRUE(run.overlay->nextButton->isVisible);
    EXPECT_FALSE(run.overlay->popup);
    run.tapObject(*run.overlay->nextButton);
    run.wait(1500);
    // Reads the host even after the second case has left it, which relies on the scene manager
    // keeping scenes it has left.
    EXPECT_EQ(run.host->steps, c.steps);
    EXPECT_EQ(run.scene(), c.sceneAfter);
    EXPECT_EQ(run.overlayName(), "");
  }
}

TEST(ResultOverlay, TheBackKeyDoesNothingAndNothingBeneathCanBeTouched) {
  for (const char* state : {"win", "lose", "normal"}) {
    SCOPED_TRACE(state);
    OverlayRun run;
    run.open({{"state", state}});
    // Lets the form finish appearing first; the normal one shows its next button only after a
    // delay. The tap at (10, 10) then lands clear of the buttons.
    run.wait(600);
    run.key("back");
    run.tap(10, 10);
    run.wait(600);
    EXPECT_EQ(run.overlayName(), WinLoseScene::kName);
    EXPECT_EQ(run.scene(), "host");
    EXPECT_EQ(run.host->taps, 0);
  }
}

TEST(ResultOverlay, TheAlbumsGameOverOpensItASecondLater) {
  GameHarness run;
  run.boot();
  run.engine().scenes().gotoScene(scripts::other::FarmPuzzleScene::kName);
  run.wait(100);
  auto* album = dynamic_cast<scripts::other::FarmPuzzleScene*>(run.engine().scenes().current());
  ASSERT_NE(album, nullptr);
  album->gameOver();
  // Brackets the delay: nothing at 900 ms, open by 1100 ms.
  run.wait(900);
  EXPECT_EQ(run.engine().scenes().getSceneName("overlay"), "");
  run.wait(200);
  EXPECT_EQ(run.engine().scenes().getSceneName("overlay"), WinLoseScene::kName);
}

TEST(ResultOverlay, TheCharactersNothingCreatesCheerByMoodAndLeaveWithTheOverlay) {
  struct Case {
    const char* state;
    const char* startPrefix;
    const char* idlePrefix;
  };
  const std::vector<Case> cases = {{"win", "win_0", "idle_happy_0"},
                                   {"lose", "lose_0", "idle_sad_0"},
                                   {"normal", "well_done_0", "idle_normal_0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    OverlayRun run;
    run.open({{"state", c.state}});
    run.overlay->createGardener();
    run.overlay->createCustomer();
    // Held outside the overlay, because the last checks look at the characters after it has been
    // hidden.
    auto gardener = run.overlay->gardener;
    ASSERT_TRUE(gardener);
    // rfind with position 0 matches only at the very start, so this is a prefix test: any numbered
    // variant of the mood's animation passes.
    EXPECT_EQ(gardener->animationStart.rfind(c.startPrefix, 0), 0u) << gardener->animationStart;
    EXPECT_EQ(gardener->state->current(0), gardener->animationStart);
    EXPECT_FALSE(gardener->skeleton->group()->removed());
    run.wait(2500);  // the start animation has ended: an idle of the mood follows
    const auto now = gardener->state->current(0).value_or("");
    EXPECT_EQ(now.rfind(c.idlePrefix, 0), 0u) << now;
    const auto customer = run.overlay->customer;
    ASSERT_TRUE(customer);
    // Only a win fills the basket; lose and normal both leave it empty.
    EXPECT_EQ(customer->basket.value_or(""), std::string(c.state) == "win" ? "basket_apple" : "basket_empty");
    run.engine().scenes().hideOverlay();
    run.wait(100);
    EXPECT_TRUE(gardener->skeleton->group()->removed());
    EXPECT_TRUE(customer->skeleton->group()->removed());
  }
}

}  // namespace
