// The valve and its pipe puzzle, played by touch: every board is mended by exactly its placements, the
// rules of a placement, the back key and the exit button, and the valve's watering timeline.
#include <gtest/gtest.h>

#include "GreenhouseHarness.h"

namespace {

using greenhouse_test::GreenhouseRun;
using greenhouse_test::NewIrrigationScene;
using greenhouse_test::PlantScene02;
using greenhouse_test::Levels::CellPos;
namespace Levels = greenhouse_test::Levels;

// The greenhouse up to the valve, and the puzzle opened by it until it shows the board asked for.
NewIrrigationScene& openBoard(GreenhouseRun& run, int level) {
  run.wait(1000);  // the staking step's bar has slid out
  for (int tries = 0; tries < 60; ++tries) {
    run.tapValve();
    run.wait(300);
    auto* p = run.puzzle();
    if (!p) break;
    if (p->levelIndex == level) return *p;
    run.key("back");
    run.wait(300);
  }
  ADD_FAILURE() << "level " << level << " never showed";
  return *run.puzzle();
}

int placedImages(NewIrrigationScene& p) {
  int n = 0;
  for (const auto& child : p.view->children())
    if (child->name == "placed_pipe" || child->name == "placed_valve") ++n;
  return n;
}

TEST(PipePuzzle, EveryBoardIsMendedByExactlyItsPlacementsInAnyOrder) {
  const int placements[] = {23, 23, 24, 25, 25};
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    GreenhouseRun run("tomato", static_cast<std::uint64_t>(level));
    run.playToWatering();
    auto& p = openBoard(run, level);
    const auto& board = *p.levelData;
    EXPECT_EQ(static_cast<int>(p.slots.size()), placements[level - 1]);
    EXPECT_EQ(static_cast<int>(p.tools.size()), placements[level - 1]);
    // Boards 2 and 4 have no crosses and keep their elbows and valve at their own menu points.
    const bool own = level == 2 || level == 4;
    int elbows = 0, crosses = 0;
    for (const auto& piece : p.tools) {
      if (piece->typeIndex == Levels::kCross) ++crosses;
      if (piece->typeIndex == Levels::kElbow) {
        ++elbows;
        EXPECT_EQ(piece->image->x, own ? 408 : 388);
      }
      if (piece->typeIndex == Levels::kValve) {
        EXPECT_EQ(piece->image->y, own ? 141 : 136);
      }
    }
    EXPECT_GT(elbows, 0);
    EXPECT_EQ(crosses == 0, own);

    // The cells from the last to the first; the valve first on odd boards, last on even ones.
    std::vector<CellPos> cells;
    for (int row = Levels::kRows; row >= 1; --row)
      for (int column = Levels::kColumns; column >= 1; --column)
        if (board.at(column, row).type != Levels::kNone) cells.push_back({column, row});
    if (level % 2) run.place(Levels::kValve, board.valve);
    for (const auto& cell : cells) {
      EXPECT_FALSE(run.game->global.irrigationFixed);
      run.place(board.at(cell.x, cell.y).type, cell);
    }
    if (level % 2 == 0) {
      EXPECT_EQ(p.planted, placements[level - 1] - 1);
      EXPECT_FALSE(run.game->global.irrigationFixed);
      // Until the valve is set, its place shows over the pipe of its cell.
      std::string topmost;
      for (const auto& child : p.view->children())
        if (child->name == "placed_pipe" || child->name == "valve_silhouette") topmost = child->name;
      EXPECT_EQ(topmost, "valve_silhouette");
      run.place(Levels::kValve, board.valve);
    }
    EXPECT_EQ(p.planted, placements[level - 1]);
    EXPECT_EQ(placedImages(p), placements[level - 1]);
    EXPECT_TRUE(run.game->global.irrigationFixed);
    // Whichever came first, the valve lies over its cell's pipe.
    ASSERT_TRUE(p.valve);
    EXPECT_EQ(p.valve->parent()->children().back()->name, "placed_valve");
    // Each placed piece lies turned as its cell says.
    for (const auto& child : p.view->children())
      if (child->name == "placed_pipe") {
        const auto cell = Levels::content2gridLT(child->x, child->y);
        EXPECT_EQ(child->rotation, board.at(cell.x, cell.y).rotation);
      }
    // The greenhouse is told at once; its bar grows to half from 1500 ms on; the overlay closes after 1000.
    EXPECT_DOUBLE_EQ(run.g().brokenIrrigation.image->x, 108);
    run.wait(900);
    EXPECT_EQ(run.puzzle(), &p);
    run.wait(200);
    EXPECT_FALSE(run.puzzle());
    run.wait(1000);
    EXPECT_NEAR(run.g().progress->value(), 0.5, 1e-6);
  }
}

TEST(PipePuzzle, APieceGoesHomeUnlessItLandsOnAFreeCellOfItsType) {
  // Board 1: elbows at (1, 1) and (6, 1), a straight at (2, 1), a cross at (4, 2), nothing at (3, 3), the
  // valve over (6, 4).
  struct Drop {
    int type;
    double fingerX, fingerY;  // where the finger lets go (the piece rides 50 above it)
    bool placed;
  };
  const auto at = [](int column, int row) {
    const auto p = Levels::grid2content(column, row);
    return std::pair{p.x, p.y + 50};
  };
  struct Case {
    const char* name;
    std::vector<Drop> drops;
  };
  const Case cases[] = {
      {"its own cell", {{Levels::kElbow, at(1, 1).first, at(1, 1).second, true}}},
      {"another type's cell", {{Levels::kElbow, at(2, 1).first, at(2, 1).second, false}}},
      {"an empty cell", {{Levels::kElbow, at(3, 3).first, at(3, 3).second, false}}},
      {"an occupied cell",
       {{Levels::kElbow, at(1, 1).first, at(1, 1).second, true},
        {Levels::kElbow, at(1, 1).first, at(1, 1).second, false}}},
      {"off the grid", {{Levels::kElbow, 10, 300, false}, {Levels::kStraight, 380, 150, false}}},
      {"on the grid's left edge", {{Levels::kElbow, 23, at(1, 1).second, false}}},
      {"just inside the cell's corner", {{Levels::kElbow, 23.5, 67.5 + 50, true}}},
      {"the valve off its cell", {{Levels::kValve, at(5, 4).first, at(5, 4).second, false}}},
      {"the valve on its cell", {{Levels::kValve, at(6, 4).first, at(6, 4).second, true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GreenhouseRun run("pepper", 1);
    run.playToWatering();
    auto& p = openBoard(run, 1);
    int placed = 0;
    for (const auto& d : c.drops) {
      const auto& home = p.levelData->menuPoints()[static_cast<std::size_t>(d.type)];
      const auto piece = p.trySelectPipe(home.x, home.y);
      ASSERT_TRUE(piece);
      const std::size_t menu = p.tools.size();
      run.touch(home.x, home.y);
      run.move(d.fingerX, d.fingerY);
      run.release(d.fingerX, d.fingerY);
      run.wait(600);
      if (d.placed) ++placed;
      EXPECT_EQ(p.planted, placed);
      EXPECT_EQ(placedImages(p), placed);
      EXPECT_EQ(p.tools.size(), menu - (d.placed ? 1 : 0));
      // An unplaced piece is back on its menu point, unturned.
      if (!d.placed) {
        EXPECT_DOUBLE_EQ(piece->image->x, home.x);
        EXPECT_DOUBLE_EQ(piece->image->y, home.y);
        EXPECT_DOUBLE_EQ(piece->image->rotation, 0);
        EXPECT_TRUE(piece->image->isVisible);
      }
    }
  }
}

TEST(PipePuzzle, ADraggedPieceTurnsOverAFreeCellItFitsAndKeepsTheTurn) {
  GreenhouseRun run("pepper", 1);
  run.playToWatering();
  auto& p = openBoard(run, 1);
  const auto& home = p.levelData->menuPoints()[Levels::kElbow];
  const auto piece = p.trySelectPipe(home.x, home.y);
  run.touch(home.x, home.y);
  EXPECT_DOUBLE_EQ(piece->image->y, home.y - 50);
  const auto over = [&](int column, int row) {
    const auto q = Levels::grid2content(column, row);
    run.move(q.x, q.y + 50);
    return piece->image->rotation;
  };
  EXPECT_EQ(over(2, 1), 0);    // a straight's cell
  EXPECT_EQ(over(6, 1), 90);   // an elbow's at 90
  EXPECT_EQ(over(3, 3), 90);   // kept over an empty cell
  EXPECT_EQ(over(1, 4), -90);  // another elbow's
  run.release(300, 300);
  run.wait(150);
  EXPECT_DOUBLE_EQ(piece->image->rotation, 0);
  // A touch on no piece drags nothing; the exit button still answers afterwards.
  run.tap(200, 200);
  EXPECT_FALSE(p.currentPipe);
  run.tap(438, 89);
  run.wait(600);
  EXPECT_FALSE(run.puzzle());
}

TEST(PipePuzzle, ClosedUnsolvedItLeavesTheIrrigationBrokenAndTheValveOpensAFreshOne) {
  GreenhouseRun run("peas", 3);
  run.playToWatering();
  auto& g = run.g();
  for (const char* way : {"back key", "exit button"}) {
    SCOPED_TRACE(way);
    run.wait(3000);
    run.tapValve();
    run.wait(300);
    auto* p = run.puzzle();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->planted, 0);
    EXPECT_EQ(p->tools.size(), p->slots.size());
    const auto& board = *p->levelData;
    for (int column = 1; column <= Levels::kColumns; ++column)
      if (board.at(column, 1).type != Levels::kNone) run.place(board.at(column, 1).type, {column, 1});
    EXPECT_GT(p->planted, 0);
    if (std::string(way) == "back key")
      run.key("back");
    else
      run.tap(438, 89);
    run.wait(600);
    EXPECT_FALSE(run.puzzle());
    EXPECT_FALSE(g.popup);  // the key went to the overlay, not to the greenhouse
    EXPECT_FALSE(run.game->global.irrigationFixed);
    EXPECT_DOUBLE_EQ(g.brokenIrrigation.image->x, 98);
    EXPECT_TRUE(g.valve->hintTimer.active());
    EXPECT_FALSE(g.valve->tapped);
  }
}

TEST(PipePuzzle, TheMendedValveWatersOnceAlongItsTimeline) {
  GreenhouseRun run("tomato", 2);
  run.playToWatering();
  auto& g = run.g();
  auto& audio = run.engine().audio();
  run.tapValve();
  run.wait(300);
  run.solvePuzzle();
  run.wait(1100);
  ASSERT_TRUE(run.game->global.irrigationFixed);
  run.tapValve();
  EXPECT_TRUE(g.valve->tapped);
  EXPECT_FALSE(g.valve->hintTimer.active());
  EXPECT_EQ(g.valve->sprite->sequence(), "open");
  // At ms after the opening tap.
  struct Moment {
    double ms;
    bool water;  // jets shown and the loop on channel 2
    int growPhase;
    bool full;  // the bar at 1
    const char* sequence;
    const char* step;
  };
  const Moment moments[] = {
      {2900, false, 1, false, "open", PlantScene02::kWater},
      {3100, true, 1, false, "open", PlantScene02::kWater},
      {4100, true, 2, false, "open", PlantScene02::kWater},
      {5900, true, 2, false, "open", PlantScene02::kWater},
      {6700, true, 2, true, "close", PlantScene02::kWater},
      {8100, true, 3, true, "close", PlantScene02::kWater},
      {8900, true, 3, true, "close", PlantScene02::kWater},
      {9100, false, 3, true, "close", PlantScene02::kWater},
      {11900, false, 3, true, "close", PlantScene02::kWater},
      {12100, false, 3, true, "close", PlantScene02::kSnail},
  };
  double now = 0;
  bool tappedAgain = false;
  for (const auto& m : moments) {
    SCOPED_TRACE(m.ms);
    run.wait(m.ms - now);
    now = m.ms;
    for (const auto& jet : g.jets) EXPECT_EQ(jet->isVisible, m.water);
    EXPECT_EQ(audio.isChannelPlaying(2), m.water || (m.ms > 3000 && m.ms < 12000));
    for (const auto& crop : g.plantedTrees) EXPECT_EQ(crop->growPhase, m.growPhase);
    EXPECT_EQ(g.progress->value() > 0.999, m.full);
    EXPECT_EQ(g.valve->sprite->sequence(), m.sequence);
    EXPECT_EQ(g.step, m.step);
    // A later tap on the valve changes nothing.
    if (!tappedAgain) {
      run.tapValve();
      tappedAgain = true;
      EXPECT_FALSE(run.puzzle());
    }
  }
  EXPECT_FALSE(audio.isChannelPlaying(2));
  for (const auto& crop : g.plantedTrees) EXPECT_TRUE(crop->isRipe);
}

TEST(PipePuzzle, LeavingDuringTheWateringStopsItsLoopAndNothingOfTheVisitFiresLater) {
  GreenhouseRun run;
  run.playToWatering();
  run.tapValve();
  run.wait(300);
  run.solvePuzzle();
  run.wait(1100);
  run.tapValve();
  run.wait(4000);
  ASSERT_TRUE(run.engine().audio().isChannelPlaying(2));
  run.key("back");
  run.tap(275, 213);
  run.wait(1000);
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
  run.wait(15000);
  EXPECT_EQ(run.scene(), "scripts.TakeAnOrderScene");
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
  EXPECT_EQ(run.g().step, PlantScene02::kWater);
}

}  // namespace
