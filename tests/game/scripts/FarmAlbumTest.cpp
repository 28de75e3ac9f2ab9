// The farm sticker album played headless from the hub's stickers button: silhouettes until bought, the
// coin shop opened for the tapped sticker, a purchase that shows at once and is in the player file at
// once, each kind of sticker playing and answering again only when its animation is done, and the
// landscape scrolling under a fixed sky.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/other/FarmPuzzleScene.h"
#include "support/TestPaths.h"

namespace {

using scripts::EarnMoreScene;
using scripts::UseNowScene;
using scripts::other::FarmPuzzleScene;
using scripts::other::Sticker;
using scripts_test::GameHarness;
using scripts_test::GameOptions;

GameOptions with(int score, nlohmann::json unlocked = nlohmann::json::object(),
                 std::string edition = "play") {
  GameOptions o;
  o.edition = std::move(edition);
  o.profile = {{"M.score", score}, {"M.farmUnlockedItems", std::move(unlocked)}};
  return o;
}

int number(const std::string& name) {
  const auto& table = scripts::other::farm_stickers();
  for (int i = 0; i < scripts::other::kStickerCount; ++i)
    if (table[i].name == name) return i + 1;
  return 0;
}

class AlbumRun : public GameHarness {
 public:
  explicit AlbumRun(GameOptions options = with(5)) : GameHarness(std::move(options)) {
    boot();
    game->global.bonusCollected = 1;
    tap(393, 240);  // play
    wait(1500);
    tap(-46, 60);  // the hub's stickers button
    wait(1200);
    album = dynamic_cast<FarmPuzzleScene*>(engine().scenes().current());
  }
  Sticker& sticker(const std::string& name) { return *album->items[number(name) - 1]; }
  // Scrolls the landscape with a finger until the sticker stands on the screen, then taps its middle.
  void tapSticker(const std::string& name) {
    auto& object = *sticker(name).object;
    const auto& g = toolkit().geometry;
    for (int tries = 0; tries < 4; ++tries) {
      const auto b = object.contentBounds();
      const double middle = (b.xMin + b.xMax) / 2;
      if (middle > g.left + 40 && middle < g.right - 40) break;
      const double by = std::min(400.0, std::abs(middle - 240));
      const double dir = middle > 240 ? -1 : 1;
      drag(240, 40, 240 + dir * by, 40, 400);
      wait(1500);  // the glide has settled
    }
    const auto b = object.contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  std::string overlay() const { return game->engine.scenes().getSceneName("overlay"); }
  bool played(const std::string& sound) const {
    return game->helper->AudioUtils.game_sounds.contains("sounds/" + sound + ".caf");
  }
  FarmPuzzleScene* album = nullptr;
};

TEST(FarmAlbum, AFreshInstallShowsEverySilhouetteAndATapOffersThatSticker) {
  struct Case {
    const char* sticker;
    const char* edition;
    nlohmann::json item;
  };
  const std::vector<Case> cases = {
      {"chicken",
       "play",
       {{"price", 1}, {"index", 3}, {"name", "chicken"}, {"bg", "images/UI/pop_up_unlock.png"}}},
      {"poultry_house",
       "play",
       {{"price", 38}, {"index", 17}, {"name", "poultryhouse"}, {"bg", "images/UI/pop_up_unlock.png"}}},
      {"stables",
       "play",
       {{"price", 48}, {"index", 19}, {"name", "stable"}, {"bg", "images/UI/pop_up_unlock.png"}}},
      {"hay",
       "tressolani",
       {{"price", 35}, {"index", 12}, {"name", "hay"}, {"bg", "images/UI/pop_up_unlock2.png"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sticker);
    AlbumRun run(with(5, nlohmann::json::object(), c.edition));
    ASSERT_NE(run.album, nullptr);
    ASSERT_EQ(run.album->items.size(), 22u);
    for (const auto& s : run.album->items)
      for (const auto& piece : s->silhouettes) EXPECT_TRUE(piece->isVisible) << s->record().name;
    run.tapSticker(c.sticker);
    run.wait(100);
    ASSERT_EQ(run.overlay(), UseNowScene::kName);
    auto* shop = dynamic_cast<UseNowScene*>(run.engine().scenes().overlay());
    const auto& item = shop->useNowItem;
    EXPECT_EQ(
        nlohmann::json({{"price", item.price}, {"index", item.index}, {"name", item.name}, {"bg", item.bg}}),
        c.item);
  }
}

TEST(FarmAlbum, BuyingShowsTheStickerAtOnceSavesItAndEveryLaterVisitKeepsIt) {
  AlbumRun run;
  run.tapSticker("chicken");
  run.wait(600);
  auto* shop = dynamic_cast<UseNowScene*>(run.engine().scenes().overlay());
  ASSERT_NE(shop, nullptr);
  const auto b = shop->confirm->contentBounds();
  run.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  run.wait(600);
  EXPECT_EQ(run.overlay(), "");
  EXPECT_EQ(run.game->global.score, 4);
  EXPECT_FALSE(run.sticker("chicken").silhouettes[0]->isVisible);
  EXPECT_EQ(run.album->coinUi->text->text(), "4");
  EXPECT_TRUE(run.played("puzzle_chicken"));
  EXPECT_TRUE(run.played("all_success_03"));
  // The coins and the unlock reach the file together.
  const auto file = run.profile_file();
  EXPECT_EQ(file["M.score"], 4);
  EXPECT_EQ(file["M.farmUnlockedItems"], nlohmann::json({{"3", true}}));

  run.key("back");
  run.wait(1000);
  run.tap(-46, 60);
  run.wait(1200);
  run.album = dynamic_cast<FarmPuzzleScene*>(run.engine().scenes().current());
  ASSERT_NE(run.album, nullptr);
  EXPECT_FALSE(run.sticker("chicken").silhouettes[0]->isVisible);
  EXPECT_TRUE(run.sticker("barn").silhouettes[0]->isVisible);
}

TEST(FarmAlbum, TooFewCoinsHandTheShopOverToEarnMore) {
  AlbumRun run;
  run.tapSticker("barn");
  run.wait(600);
  auto* shop = dynamic_cast<UseNowScene*>(run.engine().scenes().overlay());
  ASSERT_NE(shop, nullptr);
  const auto b = shop->confirm->contentBounds();
  run.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  run.wait(800);
  EXPECT_EQ(run.overlay(), EarnMoreScene::kName);
  EXPECT_EQ(run.game->global.score, 5);
  EXPECT_TRUE(run.sticker("barn").silhouettes[0]->isVisible);
  EXPECT_FALSE(run.game->global.farmUnlockedItems.contains("1"));
}

TEST(FarmAlbum, ABoughtStickerIgnoresTapsUntilItsAnimationIsDone) {
  struct Case {
    const char* sticker;
    double busyUntil;  // ms after the tap when it answers again, within a frame or two
    const char* sound;
  };
  // Two bounces take 900 ms; the cow rocks twice for 2500 ms, the mill turns twice for 5000 ms, an
  // animated sticker answers 3000 ms after its bounces.
  const std::vector<Case> cases = {{"pig", 900, "puzzle_pig"},
                                   {"cow", 5900, "puzzle_cow"},
                                   {"mill", 10900, nullptr},
                                   {"doghouse", 3900, "puzzle_dog"}};
  nlohmann::json all;
  for (int i = 1; i <= 22; ++i) all[std::to_string(i)] = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sticker);
    AlbumRun run(with(5, all));
    auto& s = run.sticker(c.sticker);
    EXPECT_FALSE(s.silhouettes[0]->isVisible);
    run.tapSticker(c.sticker);
    run.wait(50);
    EXPECT_FALSE(s.enableTap);
    if (c.sound) {
      EXPECT_TRUE(run.played(c.sound));
    }
    run.tapSticker(c.sticker);  // ignored while it plays
    run.wait(c.busyUntil - 150);
    EXPECT_FALSE(s.enableTap);
    run.wait(150);
    EXPECT_TRUE(s.enableTap);
    EXPECT_EQ(run.overlay(), "");
  }
}

TEST(FarmAlbum, EachKindOfStickerPlaysItsOwnMotion) {
  nlohmann::json all;
  for (int i = 1; i <= 22; ++i) all[std::to_string(i)] = true;
  AlbumRun run(with(5, all));
  auto& content = run.album->bg->content();

  // An animated sticker stands on its own sequence's first frame and plays it after the bounces.
  auto& ducks = dynamic_cast<engine::Sprite&>(*run.sticker("ducks").object);
  EXPECT_EQ(ducks.sequence(), "ducks");
  EXPECT_FALSE(ducks.isPlaying());
  run.tapSticker("ducks");
  run.wait(150);
  EXPECT_GT(ducks.xScale, 1.0);  // bouncing
  EXPECT_FALSE(ducks.isPlaying());
  run.wait(950);
  EXPECT_TRUE(ducks.isPlaying());

  // The cow's head rocks to one side and back.
  auto head = content.find("cow_head");
  run.tapSticker("cow");
  run.wait(900 + 1250);
  EXPECT_NEAR(std::abs(head->rotation), 10, 0.5);
  run.wait(1250 + 2600);
  EXPECT_NEAR(head->rotation, 0, 1e-6);

  // The mill's blades turn and stop upright.
  auto blades = content.find("mill_1");
  run.tapSticker("mill");
  run.wait(900 + 2500);
  EXPECT_GT(blades->rotation, 100);
  run.wait(7600);
  EXPECT_EQ(blades->rotation, 0);
}

TEST(FarmAlbum, TheLandscapeScrollsUnderAFixedSkyWhileTheCloudsDriftAndWrap) {
  AlbumRun run;
  auto* album = run.album;
  const auto sun = album->view->find("sun")->contentBounds();
  const auto barn = run.sticker("barn").object->contentBounds();
  run.drag(400, 100, 100, 100, 500);
  run.wait(1500);
  EXPECT_LT(run.sticker("barn").object->contentBounds().xMin, barn.xMin - 200);
  EXPECT_EQ(album->view->find("sun")->contentBounds().xMin, sun.xMin);
  // Scrolled as far as it goes, the landscape's right end meets the screen's right edge.
  run.drag(400, 100, 0, 100, 300);
  run.wait(1500);
  const auto& g = run.toolkit().geometry;
  EXPECT_NEAR(album->bg->getContentPosition().x, g.screenW - FarmPuzzleScene::kLandscapeWidth, 1e-6);

  // One direction for all clouds, 1 to 10 px a second each.
  const double sign = album->clouds[0].speed > 0 ? 1 : -1;
  for (const auto& cloud : album->clouds) {
    EXPECT_GE(cloud.speed * sign, 1);
    EXPECT_LE(cloud.speed * sign, 10);
  }
  auto& cloud = album->clouds[0];
  const double half = cloud.image->width() / 2;
  cloud.image->x = sign > 0 ? g.right + half - 0.01 : g.left - half + 0.01;
  run.wait(20);  // one frame
  EXPECT_NEAR(cloud.image->x, sign > 0 ? g.left - half : g.right + half, 0.5);
}

TEST(FarmAlbum, TheBackKeyAndTheHomeButtonReturnToTheHub) {
  for (bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back key" : "home button");
    AlbumRun run;
    if (byKey) {
      run.key("back");
    } else {
      const auto b = run.album->homeButton->contentBounds();
      run.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    }
    run.wait(1000);
    EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  }
}

TEST(FarmAlbum, DriverScriptBuysAStickerWithTheProfilesCoinsAndPlaysIt) {
  GameHarness run(with(3));
  run.boot();
  testing_support::TempDir out;
  std::ifstream in(std::string(PLANTIVO_FIXTURES_DIR) + "/album/buy_sticker.script");
  std::string script{std::istreambuf_iterator<char>(in), {}};
  script = std::regex_replace(script, std::regex("\\$\\{OUT\\}"), out.path().string());
  const auto error = run.script(script);
  ASSERT_FALSE(error) << *error;
  const auto read = [&](const char* name) {
    std::ifstream file(out.path() / name);
    return nlohmann::json::parse(file, nullptr, false);
  };
  EXPECT_EQ(read("shop.json")["overlay"], UseNowScene::kName);
  EXPECT_EQ(read("bought.json")["overlay"], "");
  EXPECT_EQ(read("earn-more.json")["overlay"], EarnMoreScene::kName);
  // The chicken cost 1 of the 3 coins; the file holds the unlock and the coins left at once.
  EXPECT_EQ(run.game->global.score, 2);
  EXPECT_EQ(run.profile_file()["M.score"], 2);
  EXPECT_EQ(run.profile_file()["M.farmUnlockedItems"], nlohmann::json({{"3", true}}));
  auto* album = dynamic_cast<FarmPuzzleScene*>(run.engine().scenes().current());
  ASSERT_NE(album, nullptr);
  EXPECT_TRUE(album->items[0]->silhouettes[0]->isVisible);
}

}  // namespace
