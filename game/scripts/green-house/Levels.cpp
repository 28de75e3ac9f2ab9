/*
 * Holds the puzzle boards as constant tables and does the arithmetic between grid cells and screen
 * points. The functions count columns and rows from 1, while the design arrays count from 0, and
 * Level::at bridges the two. A board gives the type and rotation wanted in each cell, and may
 * bring its own menu points in place of the default ones.
 */
#include "game/scripts/green-house/Levels.h"

#include <cmath>

namespace scripts::green_house::Levels {

namespace {

using Row = std::array<Cell, kColumns>;

// Levels 2 and 4 have no crosses: their elbow stack takes the cross's place.
constexpr MenuPoints kNoCrossPipes = {engine::Point{0, 0}, {408, 179}, {415, 191},
                                      {415, 234},          {415, 268}, {415, 141}};

}  // namespace

const MenuPoints pipes = {engine::Point{0, 0}, {388, 129}, {415, 191}, {415, 238}, {415, 268}, {436, 136}};

// On each board the valve's cell also holds a straight pipe, so that cell takes two placements. On
// the first board the valve is at (6, 4), which holds {3, 90}.
const std::array<Level, 5> levels = {
    Level{.design = {Row{{{1, 0}, {3, 0}, {3, 0}, {4, 0}, {3, 0}, {1, 90}}},
                     Row{{{4, -90}, {4, 0}, {3, 0}, {2, 0}, {1, 90}, {3, -90}}},
                     Row{{{3, 90}, {3, 90}, {0, 0}, {3, 90}, {1, -90}, {4, 90}}},
                     Row{{{1, -90}, {4, 180}, {3, 0}, {1, 180}, {0, 0}, {3, 90}}}},
          .valve = {6, 4}},
    Level{.design = {Row{{{0, 0}, {1, 0}, {3, 0}, {4, 0}, {4, 0}, {1, 90}}},
                     Row{{{1, 0}, {4, 180}, {1, 90}, {1, -90}, {1, 180}, {3, -90}}},
                     Row{{{3, 90}, {0, 0}, {4, -90}, {1, 90}, {1, 0}, {1, 180}}},
                     Row{{{1, -90}, {3, 0}, {4, 180}, {1, 180}, {1, -90}, {3, 0}}}},
          .valve = {6, 4},
          .pipes = kNoCrossPipes},
    Level{.design = {Row{{{1, 0}, {3, 0}, {3, 0}, {4, 0}, {3, 0}, {3, 0}}},
                     Row{{{1, -90}, {3, 0}, {3, 0}, {2, 0}, {1, 90}, {0, 0}}},
                     Row{{{1, 0}, {3, 0}, {1, 90}, {1, -90}, {2, 0}, {1, 90}}},
                     Row{{{1, -90}, {3, 0}, {4, 180}, {3, 0}, {4, 180}, {1, 180}}}},
          .valve = {6, 1}},
    Level{.design = {Row{{{1, 0}, {4, 0}, {1, 90}, {1, 0}, {1, 90}, {3, 90}}},
                     Row{{{3, 90}, {3, 90}, {3, 90}, {3, 90}, {3, 90}, {3, 90}}},
                     Row{{{3, 90}, {3, 90}, {1, -90}, {4, 90}, {3, 90}, {3, 90}}},
                     Row{{{1, -90}, {4, 180}, {3, 0}, {1, 180}, {1, -90}, {1, 180}}}},
          .valve = {6, 1},
          .pipes = kNoCrossPipes},
    Level{.design = {Row{{{1, 0}, {3, 0}, {4, 0}, {3, 0}, {4, 0}, {1, 90}}},
                     Row{{{3, 90}, {1, 0}, {2, 0}, {1, 90}, {1, -90}, {4, 90}}},
                     Row{{{4, -90}, {2, 0}, {1, 180}, {3, 90}, {1, 0}, {1, 180}}},
                     Row{{{1, -90}, {4, 180}, {3, 0}, {4, 180}, {4, 180}, {3, 0}}}},
          .valve = {6, 4}},
};

// The qualifier is needed: inside Level, plain pipes is the optional member, which hides the
// default points. The reference may point into this Level, so it must not outlive it.
const MenuPoints& Level::menuPoints() const { return this->pipes ? *this->pipes : Levels::pipes; }

// The first board has 24 cells, two of them empty, so it needs 22 pipes and the valve: 23.
int Level::placements() const {
  int count = 1;  // the valve
  for (const auto& row : design)
    for (const auto& cell : row)
      if (cell.type != kNone) ++count;
  return count;
}

unsigned openSides(const Cell& cell) {
  unsigned sides = 0;
  switch (cell.type) {
    case kElbow:
      sides = kRight | kDown;
      break;
    case kCross:
      sides = kUp | kRight | kDown | kLeft;
      break;
    case kStraight:
      sides = kLeft | kRight;
      break;
    case kTee:
      sides = kLeft | kRight | kDown;
      break;
    default:
      return 0;
  }
  // A quarter turn clockwise takes up to right, right to down, down to left and left to up.
  const int quarters = ((cell.rotation / 90) % 4 + 4) % 4;
  // The four bits rotate left, the top one coming back in at the bottom. An elbow at -90 makes
  // three quarters: 6 (right, down) becomes 12, then 9, then 3, which is up and right.
  for (int i = 0; i < quarters; ++i) sides = ((sides << 1) | (sides >> 3)) & 0xF;
  return sides;
}

engine::Point grid2content(int column, int row) {
  return {playFieldX + cellWidth * (column - 1), playFieldY + cellHeight * (row - 1)};
}

// Adding half a cell moves the edge from the centre to the left and top: x from just over 23 up to
// 79 gives column 1, and 23 itself gives 0.
CellPos content2gridLT(double x, double y) {
  return {static_cast<int>(std::ceil((x - playFieldX + cellWidth / 2) / cellWidth)),
          static_cast<int>(std::ceil((y - playFieldY + cellHeight / 2) / cellHeight))};
}

// Here x = 51 gives column 0, and just over 51 up to 107 gives column 1.
CellPos content2grid(double x, double y) {
  return {static_cast<int>(std::ceil((x - playFieldX) / cellWidth)),
          static_cast<int>(std::ceil((y - playFieldY) / cellHeight))};
}

// Level::at does not check its arguments, so a converted point has to pass this test first.
bool onGrid(const CellPos& cell) {
  return cell.x >= 1 && cell.x <= kColumns && cell.y >= 1 && cell.y <= kRows;
}

}  // namespace scripts::green_house::Levels
