// The five boards of the irrigation pipe puzzle and the geometry of its grid: 6 columns by 4 rows of
// 56 x 56 cells, and the conversions between cells and screen points.
#pragma once

#include <array>
#include <optional>
#include <utility>

#include "engine/Display.h"

namespace scripts::green_house::Levels {

constexpr double cellWidth = 56;
constexpr double cellHeight = 56;
constexpr double playFieldX = 51;  // the centre of cell (1, 1)
constexpr double playFieldY = 95;
constexpr int kColumns = 6;
constexpr int kRows = 4;

// Piece types; a cell holds 0 (nothing) or a pipe 1..4, and the valve sits over one cell's pipe.
enum PieceType : int { kNone = 0, kElbow = 1, kCross = 2, kStraight = 3, kTee = 4, kValve = 5 };

struct Cell {
  int type = kNone;
  int rotation = 0;  // degrees clockwise: -90, 0, 90 or 180
};

struct CellPos {
  int x = 0;  // column, from 1
  int y = 0;  // row, from 1
  bool operator==(const CellPos&) const = default;
};

// Where the pieces of each type wait in the menu, by type 1..5 (index 0 unused).
using MenuPoints = std::array<engine::Point, 6>;

struct Level {
  std::array<std::array<Cell, kColumns>, kRows> design;  // by row, then column
  CellPos valve;
  std::optional<MenuPoints> pipes;  // absent: the default menu points

  const Cell& at(int column, int row) const { return design[row - 1][column - 1]; }
  const MenuPoints& menuPoints() const;
  // The pipes plus the valve: the placements that solve the board.
  int placements() const;
};

extern const MenuPoints pipes;  // the default menu points
extern const std::array<Level, 5> levels;

// The sides a pipe is open on, as a bit set of kUp, kRight, kDown, kLeft, turned clockwise by rotation.
enum Side : unsigned { kUp = 1, kRight = 2, kDown = 4, kLeft = 8 };
unsigned openSides(const Cell& cell);

// The centre of the cell; any whole numbers are accepted.
engine::Point grid2content(int column, int row);
// The cell whose 56 x 56 square around its centre holds the point; a point on the left or top edge of
// a square belongs to the cell before it. Off the grid outside 1..6 x 1..4: the caller checks.
CellPos content2gridLT(double x, double y);
// The cell counting (51, 95) as the top-left corner of cell (1, 1).
CellPos content2grid(double x, double y);
bool onGrid(const CellPos& cell);

}  // namespace scripts::green_house::Levels
