#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

TEST(Log, MutedLinesNeverReachTheTapAndOnceKeysPrintOnce) {
  engine::Log log;
  std::vector<std::string> seen;
  log.set_tap([&](std::string_view l) { seen.emplace_back(l); });
  log.print("a");
  log.print_once("k", "b");
  log.print_once("k", "b again");
  log.set_muted(true);
  log.print("hidden");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}
