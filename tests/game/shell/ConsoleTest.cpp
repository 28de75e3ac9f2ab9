/*
 * Exercises the on-screen console through its life cycle: start, print or info, then stop. Printed
 * lines become text objects stacked from the bottom edge, and older ones are dropped once they no
 * longer fit the height given at start. The tests read the text objects back and check their
 * content, order and geometry, including a wrapped line that still counts as one entry.
 */
#include <gtest/gtest.h>

#include <map>

#include "ShellTestRun.h"
#include "engine/text/SystemFonts.h"
#include "game/shell/console.h"

using shell_test::RunOptions;
using shell_test::ShellRun;

TEST(Console, LinesStackUpFromTheBottomAndScrollOff) {
  ShellRun run(RunOptions{.debug = true});
  auto& console = run.game->console;
  console.print("before start");  // ignored while stopped
  console.start({.height = 60, .font_size = 8});
  EXPECT_TRUE(console.enabled);
  EXPECT_TRUE(console.lines().empty());
  for (int i = 0; i < 40; ++i) console.print("line " + std::to_string(i));
  const auto& lines = console.lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_LT(lines.size(), 40u);  // the oldest have left at the top
  EXPECT_EQ(lines.back()->text(), "> line 39");
  EXPECT_EQ(lines.back()->fillColor(), (engine::Color{0, 1, 0, 1}));
  // The bold system font, a face of the pack: wider than the same line in the regular one.
  EXPECT_EQ(lines.back()->font(), engine::kBoldSystemFont);
  // Measures the same text at the same size without asking for a font, so the face is the only
  // thing that can make the widths differ.
  engine::TextOptions regular;
  regular.text = lines.back()->text();
  regular.fontSize = 8;
  EXPECT_GT(lines.back()->width(), run.engine().stage().newText(nullptr, regular)->width());
  auto& screen = run.engine().screen();
  // The visible bottom lies below the content area when the origin is negative: a height of 320
  // and an origin of -20 would give 340.
  const double bottom = screen.contentHeight() - screen.screenOriginY();
  const auto last = lines.back()->contentBounds();
  EXPECT_NEAR(last.yMax, bottom, 0.5);
  for (const auto& l : lines) EXPECT_GE(l->contentBounds().yMin, bottom - 60 - 0.5);
  // Each line starts where the one above it ends. The loop begins at 1 because the top line has no
  // predecessor.
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_NEAR(lines[i]->y, lines[i - 1]->y + lines[i - 1]->height(), 0.01);

  console.stop();
  EXPECT_FALSE(console.enabled);
  EXPECT_TRUE(console.lines().empty());
  EXPECT_EQ(console.group(), nullptr);
}

// The 404 characters take several rows but stay one entry, so the next line must be placed by the
// wrapped height, not by a fixed row height.
TEST(Console, ALongLineWrapsAsOneLine) {
  ShellRun run(RunOptions{.debug = true});
  auto& console = run.game->console;
  console.start({.terminal = true});
  console.print(std::string(400, 'w') + " end");
  console.print("next");
  ASSERT_EQ(console.lines().size(), 2u);
  const auto& wrapped = console.lines()[0];
  EXPECT_GT(wrapped->wrapWidth(), 0);
  EXPECT_NEAR(console.lines()[1]->y, wrapped->y + wrapped->height(), 0.01);
  EXPECT_TRUE(run.printed("> (1700000000): next"));
}

TEST(Console, InfoListsTheSystemInformationBetweenItsRules) {
  ShellRun run(RunOptions{.debug = true, .device = "android"});
  auto& console = run.game->console;
  const auto items = run.engine().system().infoItems(run.engine().screen());
  console.info(items);  // stopped: nothing
  // Tall enough, with small enough type, that no line scrolls off. All 28 must stay: 26 items and
  // the two rules.
  console.start({.height = 2000, .font_size = 4});
  console.info(items);
  const auto& lines = console.lines();
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines.front()->text(), "> -- SYS INFO " + std::string(45, '-'));
  EXPECT_EQ(lines.back()->text(), "> " + std::string(57, '-'));
  std::map<std::string, std::string> shown;
  // Skips the rules at both ends, drops the leading "> " and splits at the first ": ", so ">
  // platformName: android" is stored as "platformName" with "android". A repeated name would make
  // the map smaller than 26.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string t = lines[i]->text().substr(2);
    shown[t.substr(0, t.find(": "))] = t.substr(t.find(": ") + 2);
  }
  EXPECT_EQ(shown.size(), 26u);
  EXPECT_EQ(shown["platformName"], "android");
  EXPECT_EQ(shown["androidAppVersionCode"], "136");
  EXPECT_EQ(shown["androidDisplayApproximateDpi"], "420");
  EXPECT_EQ(shown["environment"], "device");
  EXPECT_EQ(shown["iosIdentifierForVendor"], "");
}
