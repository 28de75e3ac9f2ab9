// The pipe boards as data: each is one network of pipes whose only loose end is on the valve cell, so
// placing every pipe and the valve mends it; and the conversions between cells and points at the
// cells' edges.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/scripts/green-house/Levels.h"

namespace {

namespace L = scripts::green_house::Levels;

// What one board is expected to hold. The count includes the valve on top of the pipe in its cell,
// so 23 means 22 pipes and the valve.
struct Board {
  int placements;
  unsigned looseSide;  // the valve cell's side that leads nowhere
};

TEST(PipeLevels, EachBoardIsOneNetworkWithItsOnlyLooseEndAtTheValve) {
  const Board boards[] = {{23, L::kDown}, {23, L::kRight}, {24, L::kRight}, {25, L::kUp}, {25, L::kRight}};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE("level " + std::to_string(n + 1));
    const auto& level = L::levels[static_cast<std::size_t>(n)];
    EXPECT_EQ(level.placements(), boards[n].placements);
    ASSERT_NE(level.at(level.valve.x, level.valve.y).type, L::kNone);

    // One way out of a cell: the side it leaves by, the side the neighbour must open to meet it,
    // and the move in columns and rows. Rows grow downwards, so up is dy -1.
    struct Step {
      unsigned side, opposite;
      int dx, dy;
    };
    const Step steps[] = {{L::kUp, L::kDown, 0, -1},
                          {L::kRight, L::kLeft, 1, 0},
                          {L::kDown, L::kUp, 0, 1},
                          {L::kLeft, L::kRight, -1, 0}};
    int pipes = 0, looseEnds = 0;
    std::set<std::pair<int, int>> seen;
    // Cells reached but not yet walked on from. Nothing is popped while the grid is being scanned,
    // so only the first pipe found is put in as the start.
    std::vector<std::pair<int, int>> todo;
    for (int r = 1; r <= L::kRows; ++r)
      for (int c = 1; c <= L::kColumns; ++c) {
        const auto sides = L::openSides(level.at(c, r));
        if (level.at(c, r).type == L::kNone) continue;
        ++pipes;
        if (todo.empty()) todo.push_back({c, r}), seen.insert({c, r});
        for (const auto& s : steps) {
          if (!(sides & s.side)) continue;
          const int nc = c + s.dx, nr = r + s.dy;
          // Both cells must open towards each other. onGrid comes first, so at() is asked only
          // about cells of the grid. On board 1 the valve cell (6, 4) opens down to row 5, which
          // is off the grid and so counts as loose.
          const bool meets = L::onGrid({nc, nr}) && (L::openSides(level.at(nc, nr)) & s.opposite);
          if (meets) continue;
          ++looseEnds;
          EXPECT_EQ((L::CellPos{c, r}), level.valve);
          EXPECT_EQ(s.side, boards[n].looseSide);
        }
      }
    EXPECT_EQ(looseEnds, 1);
    // Every pipe is reached from the first one through sides that meet.
    while (!todo.empty()) {
      const auto [c, r] = todo.back();
      todo.pop_back();
      const auto sides = L::openSides(level.at(c, r));
      for (const auto& s : steps) {
        const int nc = c + s.dx, nr = r + s.dy;
        // The insert succeeds only for a cell not seen before, so a ring of pipes is walked once
        // and the loop ends.
        if ((sides & s.side) && L::onGrid({nc, nr}) && (L::openSides(level.at(nc, nr)) & s.opposite) &&
            seen.insert({nc, nr}).second)
          todo.push_back({nc, nr});
      }
    }
    // The loose end count alone would let a separate closed ring of pipes pass; comparing the
    // cells reached with all the pipes catches it.
    EXPECT_EQ(static_cast<int>(seen.size()), pipes);
  }
}

TEST(PipeLevels, BoardsWithoutCrossesKeepTheirElbowsAndValveElsewhereInTheMenu) {
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE("level " + std::to_string(n + 1));
    const auto& level = L::levels[static_cast<std::size_t>(n)];
    bool crosses = false;
    for (const auto& row : level.design)
      for (const auto& cell : row) crosses = crosses || cell.type == L::kCross;
    const auto& menu = level.menuPoints();
    // n counts from 0, so these are boards 2 and 4.
    const bool own = n == 1 || n == 3;
    EXPECT_EQ(crosses, !own);
    EXPECT_EQ(menu[L::kElbow].x, own ? 408 : 388);
    EXPECT_EQ(menu[L::kElbow].y, own ? 179 : 129);
    EXPECT_EQ(menu[L::kValve].x, own ? 415 : 436);
    EXPECT_EQ(menu[L::kValve].y, own ? 141 : 136);
    EXPECT_EQ(menu[L::kStraight].y, own ? 234 : 238);
  }
}

TEST(PipeLevels, TurnsAreClockwise) {
  struct Case {
    L::Cell cell;
    unsigned sides;
  };
  // An elbow at 0 opens right and down; a quarter turn clockwise takes right to down and down to
  // left. Negative turns go the other way, and a cross opens on all four sides at any turn.
  const Case cases[] = {
      {{L::kElbow, 0}, L::kRight | L::kDown},
      {{L::kElbow, 90}, L::kDown | L::kLeft},
      {{L::kElbow, 180}, L::kLeft | L::kUp},
      {{L::kElbow, -90}, L::kUp | L::kRight},
      {{L::kStraight, 90}, L::kUp | L::kDown},
      {{L::kTee, 180}, L::kLeft | L::kRight | L::kUp},
      {{L::kTee, -90}, L::kUp | L::kDown | L::kRight},
      {{L::kCross, 90}, 0xF},
      {{L::kNone, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell.type) + "/" + std::to_string(c.cell.rotation));
    EXPECT_EQ(L::openSides(c.cell), c.sides);
  }
}

TEST(PipeLevels, GridConversionsAtTheCellEdges) {
  EXPECT_EQ(L::grid2content(1, 1).x, 51);
  EXPECT_EQ(L::grid2content(1, 1).y, 95);
  EXPECT_EQ(L::grid2content(6, 4).x, 331);
  EXPECT_EQ(L::grid2content(6, 4).y, 263);
  // Cells off the grid are not clamped: with a pitch of 56, column 0 lies at 51 - 56 = -5 and row
  // -1 at 95 - 112 = -17.
  EXPECT_EQ(L::grid2content(0, -1).x, -5);
  EXPECT_EQ(L::grid2content(0, -1).y, -17);

  struct Case {
    double x, y;
    L::CellPos lt, plain;
  };
  // The expected cells follow from the distance to the corner (23, 67) divided by 56, rounded up
  // for lt and down for plain. For x = 80 that is 57 / 56, giving column 2 and column 1.
  const Case cases[] = {
      {23, 67, {0, 0}, {-0, -0}},      // the grid's top-left corner: off the grid
      {23.01, 67.01, {1, 1}, {0, 0}},  // just inside it
      {79, 123, {1, 1}, {1, 1}},       // the right and bottom edges of cell (1, 1)
      {80, 124, {2, 2}, {1, 1}},
      {51, 95, {1, 1}, {0, 0}},        // the centre of (1, 1) is the corner of the plain grid
      {359, 291, {6, 4}, {6, 4}},      // the grid's bottom-right corner
      {359.5, 291.5, {7, 5}, {6, 4}},  // beyond it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(L::content2gridLT(c.x, c.y), c.lt);
    EXPECT_EQ(L::content2grid(c.x, c.y), c.plain);
  }
  EXPECT_FALSE(L::onGrid(L::content2gridLT(23, 67)));
  EXPECT_TRUE(L::onGrid(L::content2gridLT(359, 291)));
  // One coordinate outside is enough: y = 200 falls in row 3, but x = 359.5 gives column 7.
  EXPECT_FALSE(L::onGrid(L::content2gridLT(359.5, 200)));
}

}  // namespace
