// The garden shed's twenty tools: what each picture shows, its size, and the convex polygons of its body
// "tool_<n>" in "physics.item", in the picture's coordinates around its centre. The tool images are
// drawn from these polygons, so a tool's body always matches what the player sees.
#include <string>

#include "game/TrunelLib/data/BodyTables.h"

namespace TrunelLib::data {
namespace {

// Pairs a tool's public record (number, description, width, height) with the shapes that only the
// physics side needs. The shapes fit the size given in the record: the flower pot is 40 by 36, so
// its x values run from -20 to 20 and its y values from -18 to 18. A change to one has to be
// matched in the other.
struct ToolOutline {
  ShedTool tool;
  // Each inner list is one convex polygon as x, y pairs, so it must hold an even number of values;
  // y grows downward. An outline with hollows is split into convex pieces. The hand fork shows
  // why: its three tines are separate polygons starting at y = 4, which leaves the gaps from -6 to
  // -2 and from 2 to 6 open instead of filling them.
  std::vector<std::vector<double>> polygons;
};

// The one table behind both public functions, so the list of tools and their bodies can't drift
// apart. Being a local static, it is built on the first call and not during program start-up, so
// it is ready whichever caller comes first, and the returned reference stays valid afterwards.
const std::vector<ToolOutline>& outlines() {
  // Row order is the order shed_tools() reports. The number at the start of a row becomes part of
  // the body's key, so it must be unique: a second row with the same number would add its polygons
  // to the first one's body.
  static const std::vector<ToolOutline> all = {
      {{1, "a watering can", 54, 42},
       {
           {-14, -6.5, 16, -6.5, 17.5, 19.5, 1.5, 21, -15.5, 19.5},
           {-14.5, 3.5, -14.5, 13, -24.5, -6.5, -27, -13, -22.5, -14},
           {14.4954261779785, -13.5537757873535, 21.5, -10, 26, -2.5, 25.5, 6, 17, 10.5, 15, -3},
           {-9, -6.5, -7.5, -14, 0.5, -17.5, 8.5, -14, 10, -6.5},
       }},
      {{2, "a garden hose on its reel", 64, 58},
       {
           {-14, -29, 6, -29, 8, -25, 6, -21, -14, -21, -16, -25},
           {8, -6, 27, -10.5, 30.5, -6.5, 29, -2, 10, 2},
           {4, 12, 14, 10, 22, 17, 24, 25, 20, 28.5, 11, 22},
           {15, 6, 4, 17, -12, 17, -23, 6, -23, -10, -12, -21, 4, -21, 15, -10},
           {21, 22.5, 30, 24.5, 29.5, 28.5, 20.5, 28},
           {-24, 0, -19, 2, -22, 29, -28, 29},
           {27, -10.5, 31.5, -13.5, 30.5, -6.5},
       }},
      {{3, "a hand saw", 66, 28},
       {
           {-33, -2.5, 12, -9.5, 12, 9, -33, 3.5},
           {12, -14, 29, -14, 33, -8, 33, 11, 28, 14, 12, 14},
       }},
      {{4, "a hand trowel", 22, 48},
       {
           {-3, -24, 3, -24, 3.5, -6, -3.5, -6},
           {-10.5, -6, 10.5, -6, 9, 8, 0, 24, -9, 8},
       }},
      {{5, "a flower pot", 40, 36},
       {
           {-20, -18, 20, -18, 20, -10, -20, -10},
           {-17, -10, 17, -10, 13, 18, -13, 18},
       }},
      {{6, "a spray bottle", 26, 44},
       {
           {-11, -4, 11, -4, 12, 20, 10, 22, -10, 22, -12, 20},
           {-6, -22, 7, -22, 13, -17.5, 6, -4, -6, -4},
       }},
      {{7, "a sack of seeds", 44, 52},
       {
           {-16, -14, 16, -14, 21, -4, 22, 16, 17, 26, -17, 26, -22, 16, -21, -4},
           {-8, -26, 8, -26, 5, -14, -5, -14},
       }},
      {{8, "pruning shears", 28, 34},
       {
           {-3, -17, 4, -17, 6, -3, 0, 0.5, -6, -3},
           {-6, -3, 0, 0.5, -8, 17, -14, 14.5},
           {0, 0.5, 6, -3, 14, 14.5, 8, 17},
       }},
      {{9, "a pair of gardening gloves", 40, 34},
       {
           {-20, -9, -4, -12, 1, 4, -3, 17, -16, 17, -20, 6},
           {0, -14, 13, -17, 20, -6, 18, 10, 9, 15, 2, 8},
       }},
      {{10, "a spade", 30, 98},
       {
           {-9, -49, 9, -49, 9, -42, -9, -42},
           {-2.5, -42, 2.5, -42, 2.5, 8, -2.5, 8},
           {-14, 8, 14, 8, 15, 30, 9, 43, 0, 49, -9, 43, -15, 30},
       }},
      {{11, "a hand fork", 22, 56},
       {
           {-3.5, -28, 3.5, -28, 4, -6, -4, -6},
           {-10, -6, 10, -6, 9.5, 4, -9.5, 4},
           {-9.5, 4, -6, 4, -7, 27, -9, 28},
           {-2, 4, 2, 4, 1, 28, -1, 28},
           {6, 4, 9.5, 4, 9, 28, 7, 27},
       }},
      {{12, "a hammer", 36, 42},
       {
           {-18, -21, 14, -21, 18, -15, 18, -11, -18, -11},
           {-3, -11, 3, -11, 3.5, 21, -3.5, 21},
       }},
      {{13, "a paint brush", 20, 58},
       {
           {-2.5, -29, 2.5, -29, 3, 2, -3, 2},
           {-6, 2, 6, 2, 6, 10, -6, 10},
           {-7, 10, 7, 10, 9, 26, 6, 29, -6, 29, -9, 26},
       }},
      {{14, "a hand hoe", 24, 48},
       {
           {-3, -24, 3, -24, 3.5, 8, -3.5, 8},
           {-12, 14, -4, 8, 4, 8, 12, 14, 12, 18, -12, 24},
       }},
      {{15, "a ball of twine", 36, 32},
       {
           {14.5, 4.5, 5.5, 13, -7.5, 13, -16.5, 4.5, -16.5, -6.5, -7.5, -15, 5.5, -15, 14.5, -6.5},
           {10, 8, 18, 13, 17, 16, 8.5, 11.5},
       }},
      {{16, "a seed packet", 30, 40},
       {
           {-15, -20, 15, -20, 15, 20, -15, 20},
       }},
      {{17, "a rake", 36, 102},
       {
           {-2.5, -51, 2.5, -51, 2.5, 35, -2.5, 35},
           {-18, 35, 18, 35, 18, 41, -18, 41},
           {-17, 41, 17, 41, 17, 51, -17, 51},
       }},
      {{18, "a bucket", 48, 50},
       {
           {-21, -10, 21, -10, 16, 25, -16, 25},
           {-24, -16, 24, -16, 24, -10, -24, -10},
           {-20, -16, -12, -23.5, 0, -25, 12, -23.5, 20, -16},
       }},
      {{19, "a bottle of plant food", 28, 44},
       {
           {-5, -22, 5, -22, 5, -15, -5, -15},
           {-6, -15, 6, -15, 13, -6, -13, -6},
           {-13, -6, 13, -6, 14, 20, 12, 22, -12, 22, -14, 20},
       }},
      {{20, "a hatchet", 40, 52},
       {
           {-3, -26, 3, -26, 3.5, 26, -3.5, 26},
           {3, -22, 17, -25, 20, -20, 20, -6, 17, -3.5, 3, -10},
       }},
  };
  return all;
}

}  // namespace

std::span<const ShedTool> shed_tools() {
  // A span owns nothing, so the records need storage that outlives the call. They are copied out
  // of the outlines once because a span needs them side by side, while in the table each is
  // followed by its polygons.
  static const std::vector<ShedTool> tools = [] {
    std::vector<ShedTool> list;
    for (const ToolOutline& outline : outlines()) list.push_back(outline.tool);
    return list;
  }();
  return tools;
}

Bodies shed_tool_bodies() {
  // The tools pile up on each other, rest against the walls (category 1) and on the floor (category 4),
  // and pass through the running mouse (category 2).
  const CollisionFilter tools{.categoryBits = 1, .maskBits = 5, .groupIndex = 0};
  // Built afresh on each call and handed over by value, so a caller may change its copy without
  // touching the table. The mask 5 above is 1 + 4, which leaves out the mouse's 2.
  Bodies bodies;
  for (const ToolOutline& outline : outlines()) {
    // Indexing creates the empty entry on first use, so tool 3 starts "tool_3" with no fixtures.
    // The reference stays good through the inner loop, which adds no further keys.
    std::vector<Fixture>& fixtures = bodies["tool_" + std::to_string(outline.tool.number)];
    // One fixture per polygon, all in the same body: the watering can gets four that move as one.
    // Density 2, friction 1 and bounce 0 are the same for all tools, so they differ in mass only
    // through their shapes.
    for (const std::vector<double>& polygon : outline.polygons)
      fixtures.push_back(polygon_fixture(polygon, 2, 1, 0, tools));
  }
  return bodies;
}

}  // namespace TrunelLib::data
