// The hub's cross-promotion icon: its rotation by the entries' display times, its answers to the remote
// configuration, and the next hub visit going on from where the last one left it.
#include <gtest/gtest.h>

#include "CrosspromoHarness.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_icon_button.h"

namespace {

using crosspromo_test::CrossRun;
using crosspromo_test::seed_crosspromo;
using services::CrosspromoIconButton;

// The entry (from 1) whose icon shows, 0 for none.
int shown_icon(const CrosspromoIconButton& button) {
  int shown = 0;
  for (int i = 1; button.items.contains("crosspromo_icon_" + std::to_string(i)); ++i)
    if (button.items.at("crosspromo_icon_" + std::to_string(i)).object->isVisible) shown = shown ? -1 : i;
  return shown;
}

struct IconRun : CrossRun {
  IconRun() : CrossRun({.debug = false}) {
    game->zelmor_settings["show_crosspromo_icon"] = true;
    seed_crosspromo(*this, "cdn.invalid");
  }
  services::LibCrosspromoIcon& module() { return game->load_lib_crosspromo_icon(); }
};

TEST(CrosspromoButton, EachIconStaysForItsOwnEntrysDisplayTime) {
  IconRun run;
  auto button = run.module().new_crosspromo_button({{"icon_scale", 1.25}});
  ASSERT_TRUE(button->group()->isVisible);
  // Pony 10 s, duck 20 s, snail 30 s, then the pony again.
  const std::pair<double, int> steps[] = {{9900, 1}, {200, 2}, {19800, 2}, {200, 3}, {29800, 3}, {200, 1}};
  for (const auto& [ms, icon] : steps) {
    run.wait(ms);
    EXPECT_EQ(shown_icon(*button), icon) << "at " << run.engine().clock().nowMs();
  }
  // The icon is the entry's size times the scale.
  EXPECT_DOUBLE_EQ(button->items["crosspromo_icon_1"].object->width(), 34 * 1.25);
  button->destroy();
}

TEST(CrosspromoButton, TheRemoteConfigurationHidesAShownButtonAndShowsOneItHeldBack) {
  IconRun run;
  auto& settings = run.game->zelmor_settings;
  auto& events = run.engine().events();
  auto button = run.module().new_crosspromo_button();
  ASSERT_TRUE(button->group()->isVisible);
  run.wait(1000);

  // Switched off, even by a failed configuration: it shrinks for 150 ms and hides; the rotation goes on.
  settings["show_crosspromo_icon"] = false;
  events.dispatchEvent("remote_config_event", {{"status", "error"}});
  run.wait(134);
  EXPECT_TRUE(button->group()->isVisible);
  EXPECT_LT(button->group()->xScale, 0.2);
  run.wait(33);
  EXPECT_FALSE(button->group()->isVisible);
  run.wait(9000);
  EXPECT_EQ(shown_icon(*button), 2);
  // Switched on again: this button stays hidden, as it has shown once.
  settings["show_crosspromo_icon"] = true;
  events.dispatchEvent("remote_config_event", {{"status", "refresh"}});
  run.wait(300);
  EXPECT_FALSE(button->group()->isVisible);
  button->destroy();

  // The next visit, before the configuration has said anything: built hidden and held back ...
  settings.erase("show_crosspromo_icon");
  button = run.module().new_crosspromo_button();
  EXPECT_FALSE(button->group()->isVisible);
  EXPECT_TRUE(button->can_be_visible);
  // ... it goes on with the icon after the last one shown, and pops in once the key is on.
  EXPECT_EQ(shown_icon(*button), 0);
  settings["show_crosspromo_icon"] = true;
  events.dispatchEvent("remote_config_event", {{"status", "refresh"}});
  EXPECT_TRUE(button->group()->isVisible);
  EXPECT_EQ(shown_icon(*button), 3);
  run.wait(17);
  EXPECT_LT(button->group()->xScale, 0.5);
  run.wait(300);
  EXPECT_DOUBLE_EQ(button->group()->xScale, 1);
  button->destroy();

  // A later visit of the same run shows at once, without the pop-in, and moves on again.
  button = run.module().new_crosspromo_button();
  EXPECT_TRUE(button->group()->isVisible);
  EXPECT_DOUBLE_EQ(button->group()->xScale, 1);
  EXPECT_EQ(shown_icon(*button), 1);
  button->destroy();
}

}  // namespace
