// A greenhouse order of each crop played by the driver from committed scripts, as a child plays it: the
// planting, fertilising, filling, staking and the valve from fixed points; the pipe puzzle's board and the
// snails, which each visit draws at random, as driver commands written from what the screen shows.
// GREENHOUSE_SHOTS=DIR keeps the screenshots of every step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "GreenhouseHarness.h"
#include "support/TestPaths.h"

namespace {

using greenhouse_test::GreenhouseRun;
using greenhouse_test::PlantScene02;
namespace Levels = greenhouse_test::Levels;

std::string fixture(const std::string& name, const std::string& out) {
  std::ifstream in(std::string(PLANTIVO_FIXTURES_DIR) + "/greenhouse/" + name);
  std::string script{std::istreambuf_iterator<char>(in), {}};
  return std::regex_replace(script, std::regex("\\$\\{OUT\\}"), out);
}

// Every piece from its menu point to its cell, the valve last; the finger 50 below the piece.
std::string puzzleScript(const Levels::Level& level, const std::string& out) {
  std::ostringstream s;
  const auto place = [&](int type, int column, int row) {
    const auto& from = level.menuPoints()[static_cast<std::size_t>(type)];
    const auto to = Levels::grid2content(column, row);
    s << "touch " << from.x << " " << from.y << "\nmove " << to.x << " " << to.y + 50 << "\nrelease " << to.x
      << " " << to.y + 50 << "\nwait 20\n";
  };
  for (int row = 1; row <= Levels::kRows; ++row)
    for (int column = 1; column <= Levels::kColumns; ++column)
      if (const int type = level.at(column, row).type; type != Levels::kNone) place(type, column, row);
  place(Levels::kValve, level.valve.x, level.valve.y);
  s << "screenshot " << out << "/6b-puzzle-solved.png\n";
  return s.str();
}

TEST(GreenhouseScript, EachCropIsPlayedFromPlantingToThePaidCoin) {
  for (const char* item : {"tomato", "cucumber", "pepper", "aubergine", "peas"}) {
    SCOPED_TRACE(item);
    GreenhouseRun run(item, 7);
    auto& g = run.g();
    testing_support::TempDir temp;
    std::string out = temp.path().string();
    if (const char* keep = std::getenv("GREENHOUSE_SHOTS")) {
      out = std::string(keep) + "/" + item;
      std::filesystem::create_directories(out);
    }
    const int score = run.game->global.score;

    auto error = run.script(fixture("to_puzzle.script", out));
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(g.step, PlantScene02::kWater);
    for (const auto& hole : g.holes) {
      EXPECT_TRUE(hole.planted && hole.plantedStick);
      EXPECT_EQ(hole.soilPhase, 2);
      EXPECT_TRUE(hole.plant1);
    }
    auto* puzzle = run.puzzle();
    ASSERT_TRUE(puzzle);

    error = run.script(puzzleScript(*puzzle->levelData, out));
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(puzzle->planted, puzzle->levelData->placements());
    EXPECT_TRUE(run.game->global.irrigationFixed);

    error = run.script(fixture("watering.script", out));
    ASSERT_FALSE(error) << *error;
    ASSERT_EQ(g.step, PlantScene02::kSnail);
    for (const auto& crop : g.plantedTrees) EXPECT_TRUE(crop->isRipe);

    std::ostringstream snails;
    for (const auto& s : g.snails) {
      const auto c = GreenhouseRun::centre(*s->image);
      snails << "tap " << c.x << " " << c.y << "\nwait 200\n";
    }
    error = run.script(snails.str());
    ASSERT_FALSE(error) << *error;
    EXPECT_TRUE(g.harvestReady);

    error = run.script(fixture("harvest.script", out));
    ASSERT_FALSE(error) << *error;
    EXPECT_EQ(run.game->global.score, score + 1);
  }
}

}  // namespace
