/*
 * Checks which printed lines reach the log's tap: a repeated key passes only its first text, and
 * muting stops later lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

TEST(Log, MutedLinesNeverReachTheTapAndOnceKeysPrintOnce) {
  engine::Log log;
  std::vector<std::string> seen;
  log.setTap([&](std::string_view l) { seen.emplace_back(l); });
  log.print("a");
  log.printOnce("k", "b");
  log.printOnce("k", "b again");
  log.setMuted(true);
  log.print("hidden");
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}
