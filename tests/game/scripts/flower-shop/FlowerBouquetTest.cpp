// The bouquet step: its rows, its slots and their order, Done's visibility, the coin shop's unlocks that
// last the run, and the end through the finished popup.
#include <gtest/gtest.h>

#include "FlowerHarness.h"
#include "game/shell/lib_ui.h"

namespace {

using flower_test::FlowerRun;
using scripts::flower_shop::FlowerBouquetView;

std::shared_ptr<scripts::DecorationPiece> slot(FlowerRun& run, const std::string& type) {
  const auto& slots = run.s().bouquetView().slots();
  const auto it = slots.find(type);
  return it == slots.end() ? nullptr : it->second;
}

TEST(FlowerBouquet, TwentyRowsInFourTypesTheirPricedHalfLocked) {
  struct Row {
    const char* name;
    const char* type;
    int price;
  };
  const std::vector<Row> expected = {
      {"menu_paper_decor_04", "paper", 0},
      {"menu_paper_decor_05", "paper", 5},
      {"menu_paper_decor_03", "paper", 0},
      {"menu_paper_decor_01", "paper", 5},
      {"menu_paper_decor_02", "paper", 0},
      {"menu_green_decor_01", "green", 5},
      {"menu_green_decor_03", "green", 0},
      {"menu_green_decor_02", "green", 5},
      {"menu_green_decor_04", "green", 0},
      {"menu_green_decor_05", "green", 5},
      {"menu_butterfly_02", "butterfly", 0},
      {"menu_butterfly_01", "butterfly", 5},
      {"menu_butterfly_03", "butterfly", 0},
      {"menu_butterfly_04", "butterfly", 5},
      {"menu_butterfly_05", "butterfly", 0},
      {"menu_bow_04", "bow", 5},
      {"menu_bow_02", "bow", 0},
      {"menu_bow_01", "bow", 5},
      {"menu_bow_03", "bow", 0},
      {"menu_bow_05", "bow", 5},
  };
  const auto rows = FlowerBouquetView::decorations();
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(rows[i].name, expected[i].name);
    EXPECT_EQ(rows[i].itemType, expected[i].type);
    EXPECT_EQ(rows[i].price, expected[i].price);
    EXPECT_EQ(rows[i].locked, expected[i].price != 0);
  }
  for (const auto& [item, picture] :
       std::vector<std::pair<const char*, const char*>>{{"rose", "flowers_04"},
                                                        {"violet", "flowers_02"},
                                                        {"daisy", "flowers_01"},
                                                        {"tulips", "flowers_03"},
                                                        {"orchid", "flowers_05"}})
    EXPECT_EQ(FlowerBouquetView::bouquetPicture(item), std::string("images/scene_4_2/") + picture + ".png");
}

TEST(FlowerBouquet, EachTypeSnapsIntoItsSlotFromAnywhereOverTheBouquetInItsOrder) {
  FlowerRun run("daisy");
  run.openBouquet();
  auto& s = run.s();
  auto& view = s.bouquetView();
  ASSERT_TRUE(view.flower);
  EXPECT_EQ(view.flower->x, 135);
  EXPECT_EQ(view.flower->y, 181);
  EXPECT_FALSE(s.doneButton->isVisible);
  const auto b = view.flower->contentBounds();
  struct Case {
    int row;
    const char* type;
    engine::Point dropAt, slotAt;
  };
  // Let go near the bouquet's corners, well away from the slots.
  for (const Case c : {Case{7, "green", {b.xMin + 10, b.yMin + 3}, {134, 180}},
                       Case{1, "paper", {b.xMax - 3, b.yMax - 3}, {134, 180}},
                       Case{17, "bow", {b.xMin + 10, b.yMax - 3}, {134, 270}},
                       Case{11, "butterfly", {b.xMax - 3, b.yMin + 3}, {179, 195}}}) {
    SCOPED_TRACE(c.type);
    run.decorate(c.row, c.dropAt);
    const auto piece = slot(run, c.type);
    ASSERT_TRUE(piece);
    EXPECT_EQ(piece->image->x, c.slotAt.x);
    EXPECT_EQ(piece->image->y, c.slotAt.y);
    EXPECT_TRUE(s.doneButton->isVisible);
  }
  EXPECT_EQ(view.placedCount, 4);
  EXPECT_EQ(std::abs(slot(run, "butterfly")->image->rotation), 30);
  // Drawn green, paper, bow, butterfly from the bottom, whatever the order of placing; the bouquet below.
  auto depth = [&](const engine::ObjectPtr& o) {
    for (std::size_t i = 0; i < s.view->numChildren(); ++i)
      if (s.view->child(i) == o) return i;
    return s.view->numChildren();
  };
  EXPECT_LT(depth(view.flower), depth(slot(run, "green")->image));
  EXPECT_LT(depth(slot(run, "green")->image), depth(slot(run, "paper")->image));
  EXPECT_LT(depth(slot(run, "paper")->image), depth(slot(run, "bow")->image));
  EXPECT_LT(depth(slot(run, "bow")->image), depth(slot(run, "butterfly")->image));
}

TEST(FlowerBouquet, APieceStaysUnderTheFingerThatTookItOutAndIsJudgedWhereItShows) {
  FlowerRun run;
  run.openBouquet();
  const auto b = run.s().bouquetView().flower->contentBounds();
  struct Case {
    int row;
    const char* piece;
    double firstMove;
  };
  for (const Case c : {Case{1, "paper_decor_04", 30}, Case{3, "paper_decor_03", 6}}) {
    SCOPED_TRACE(c.piece);
    const auto cell = run.showCell(c.row);
    run.touch(cell.x, cell.y);
    run.move(cell.x - c.firstMove, cell.y);
    run.move(200, 150);
    const auto shown =
        testing_support::centre_of(testing_support::find_node(run.dump()["root"], "name", c.piece));
    EXPECT_DOUBLE_EQ(shown.first, 200);
    EXPECT_DOUBLE_EQ(shown.second, 150);
    // Let go just inside the bouquet's left edge: the piece there snaps into its slot.
    const engine::Point inside{b.xMin + 2, (b.yMin + b.yMax) / 2};
    run.move(inside.x, inside.y);
    run.release(inside.x, inside.y);
    run.wait(700);
    const auto placed = slot(run, "paper");
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->image->name, c.piece);
  }
}

TEST(FlowerBouquet, ASecondPieceOfATypeReplacesTheFirstAndDoneFollowsTheCount) {
  FlowerRun run;
  run.openBouquet();
  auto& s = run.s();
  run.decorate(1);
  const auto first = slot(run, "paper");
  run.decorate(3);
  const auto second = slot(run, "paper");
  ASSERT_TRUE(second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->image->removed());
  EXPECT_EQ(s.bouquetView().placedCount, 1);
  // Dragged off the bouquet it vanishes in a puff; with nothing left Done hides again.
  run.touch(134, 180);
  run.move(140, 180);
  run.move(300, 40);
  run.release(300, 40);
  run.wait(700);
  EXPECT_EQ(s.bouquetView().placedCount, 0);
  EXPECT_FALSE(s.doneButton->isVisible);
  // A butterfly tilts anew at every placing, also when dropped back on.
  std::set<double> tilts;
  run.decorate(11);
  for (int i = 0; i < 12; ++i) {
    run.touch(179, 195);
    run.move(185, 195);
    run.move(140, 170);
    run.release(140, 170);
    run.wait(100);
    tilts.insert(slot(run, "butterfly")->image->rotation);
  }
  EXPECT_EQ(tilts, (std::set<double>{-30, 30}));
}

TEST(FlowerBouquet, ADecorationBoughtWithCoinsStaysUnlockedForTheRun) {
  FlowerRun run;
  run.openBouquet();
  auto& s = run.s();
  const int coins = run.game->global.score;
  // A locked row gives no piece; a tap opens the coin shop, which sells it.
  run.decorate(2);
  EXPECT_FALSE(slot(run, "paper"));
  run.wait(300);
  run.engine().scenes().hideOverlay();
  run.wait(600);
  run.buy(2);
  EXPECT_EQ(run.game->global.score, coins - 5);
  EXPECT_FALSE(s.bouquetView().rows()[1].locked);
  run.decorate(2);
  ASSERT_TRUE(slot(run, "paper"));
  EXPECT_EQ(slot(run, "paper")->image->name, "paper_decor_05");
  // A purchase report outside the bouquet changes nothing.
  run.engine().scenes().gotoScene("scripts.TakeAnOrderScene", {});
  run.wait(300);
  run.enter("rose");
  s.onPurchaseItem(4);
  EXPECT_TRUE(s.bouquetView().rows()[3].locked);
  // The next visit of the run shows no lock on the row bought; a new run locks it again.
  run.openBouquet();
  const auto cell = [&](int index) {
    for (const auto& obj : s.bouquetView().menu->data)
      if (auto c = std::dynamic_pointer_cast<scripts::DecorationCell>(obj); c && c->index == index) return c;
    return std::shared_ptr<scripts::DecorationCell>();
  };
  EXPECT_FALSE(cell(2)->lockVisible());
  EXPECT_TRUE(cell(4)->lockVisible());
  FlowerRun again;
  again.openBouquet();
  EXPECT_TRUE(again.s().bouquetView().rows()[1].locked);
}

TEST(FlowerBouquet, DoneOpensTheFinishedPopup100MsLaterOnceAndItPaysOneCoin) {
  FlowerRun run;
  run.openBouquet();
  auto& s = run.s();
  const int coins = run.game->global.score;
  run.decorate(5);
  run.tapObject(*s.doneButton);
  // The button's press (about 400 ms), then 100 ms more.
  run.wait(400);
  EXPECT_EQ(s.popup, nullptr);
  run.wait(150);
  ASSERT_NE(dynamic_cast<shell::FinishedPopup*>(s.popup.get()), nullptr);
  EXPECT_FALSE(s.doneButton->isVisible);
  EXPECT_FALSE(s.homeButton->isVisible);
  run.wait(4000);
  EXPECT_EQ(run.game->global.score, coins + 1);
  // The popup's Done leads to the hub; the coin was paid once.
  run.tap(240, 223);
  run.wait(1000);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_EQ(run.game->global.score, coins + 1);
}

// A locked row touched between Done's press and the finished popup opens no coin shop: the bouquet is
// finished, so a piece bought then could never be used, and the coins would be gone.
TEST(FlowerBouquet, AfterDoneALockedRowSellsNothing) {
  FlowerRun run;
  run.openBouquet();
  auto& s = run.s();
  const int coins = run.game->global.score;
  run.decorate(5);
  run.tapObject(*s.doneButton);
  const auto locked = run.showCell(2);
  run.tap(locked.x, locked.y);
  run.wait(300);
  EXPECT_TRUE(run.engine().scenes().getSceneName("overlay").empty());
  run.wait(300);
  ASSERT_NE(dynamic_cast<shell::FinishedPopup*>(s.popup.get()), nullptr);
  run.wait(4000);
  EXPECT_EQ(run.game->global.score, coins + 1);
}

}  // namespace
