#include <gtest/gtest.h>

#include "ShellTestRun.h"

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
  auto& screen = run.engine().screen();
  const double bottom = screen.contentHeight() - screen.screenOriginY();
  const auto last = lines.back()->contentBounds();
  EXPECT_NEAR(last.yMax, bottom, 0.5);
  for (const auto& l : lines) EXPECT_GE(l->contentBounds().yMin, bottom - 60 - 0.5);
  for (std::size_t i = 1; i < lines.size(); ++i)
    EXPECT_NEAR(lines[i]->y, lines[i - 1]->y + lines[i - 1]->height(), 0.01);

  console.stop();
  EXPECT_FALSE(console.enabled);
  EXPECT_TRUE(console.lines().empty());
  EXPECT_EQ(console.group(), nullptr);
}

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
