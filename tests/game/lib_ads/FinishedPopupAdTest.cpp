#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/scripts/Global.h"
#include "game/shell/lib_ui.h"

namespace ads_test {
namespace {

class FinishedPopupAd : public AdsFixture {};

// The order road's end with ads on: the finished popup asks the core and waits for the interstitial. The
// coin is owed by then: it is saved before the ad shows (a run killed under the ad keeps it) and its
// flight after the close pays nothing more.
TEST_F(FinishedPopupAd, SavesTheCoinBeforeTheInterstitialAndShowsItAfterTheClose) {
  auto& house = network("zelmor");
  cache(document({house_hook("21", 1, {{"s", 1}})}));
  core();
  wait(1000 + 7000 + 200);  // started; the first walk has loaded the house ad
  ASSERT_TRUE(core().is_interstitial_available());
  game().load_helper();  // the profile, as start-up loads it
  const int score = game().global.score;

  shell::PopupRequest request;
  request.type = "finished";
  request.group = &engine().stage().root();
  auto popup = std::dynamic_pointer_cast<shell::FinishedPopup>(shell::new_popup(game(), request));
  ASSERT_TRUE(popup);
  EXPECT_EQ(closes, 0);  // the popup waits instead of closing at once
  EXPECT_FALSE(popup->button.image->isVisible);

  wait(990);
  EXPECT_EQ(house.count("show_interstitial"), 0);
  wait(30);
  ASSERT_EQ(house.count("show_interstitial"), 1);  // 1000 ms after the check
  EXPECT_EQ(house.shown_hooks.back()["pid"], "21");
  EXPECT_TRUE(house.showing);

  wait(3000);  // the ad stays up; the coin is in the profile, not yet on its way
  EXPECT_FALSE(popup->coin_started);
  EXPECT_EQ(game().global.score, score + 1);
  EXPECT_EQ(game().utils.loadTable("orvanta-01.json").value_or(json())["M.score"], score + 1);

  house.close();
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(popup->coin_started);
  EXPECT_TRUE(popup->button.image->isVisible);
  wait(1 + 1500 + 500 + 100);
  EXPECT_EQ(game().global.score, score + 1);
  EXPECT_FALSE(popup->blocked);
  wait(3000);  // the 6000 ms fallback was cancelled: still one coin
  EXPECT_EQ(game().global.score, score + 1);
  popup->destroy();
}

}  // namespace
}  // namespace ads_test
