// A whole game built, played into the hub and ended in every store edition: the game's modules end in
// the reverse of the order they were built in, each while what it holds of the others is still there,
// and then the engine ends under what the game left on it.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "game/TrunelLib/Helper.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/scripts/skeleton_customer.h"
#include "game/shell/Main.h"
#include "game/shell/settings.h"

namespace {

using scripts_test::GameHarness;
using scripts_test::GameOptions;

TEST(GameLifetime, EveryEditionPlaysIntoTheHubAndEnds) {
  for (const auto& edition : shell::editions()) {
    SCOPED_TRACE(edition);
    GameOptions options;
    options.edition = edition;
    {
      GameHarness run(options);
      run.boot();
      run.tap(393, 240);
      run.wait(3000);  // the hub with its daily bonus showing, the ad core started
      ASSERT_EQ(run.scene(), "scripts.TakeAnOrderScene");
      EXPECT_TRUE(run.game->helper);
      EXPECT_TRUE(run.game->main);
      EXPECT_TRUE(run.game->skeleton_customer);
      EXPECT_TRUE(run.game->lib_cmp);
      EXPECT_TRUE(dynamic_cast<lib_ads::LibAdsV2*>(run.game->lib_ads.get()));
      run.game.reset();
    }
  }
}

}  // namespace
