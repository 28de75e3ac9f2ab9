// The garden shed played headless: the level's invariants over many visits, snapping only onto a tool's
// own slot (edges included), the cupboard closing, and the tenth tool leading to the finished popup.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <set>

#include "GameHarness.h"
#include "engine/Engine.h"
#include "game/scripts/TakeAnOrderScene.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/other/GardenShedScene.h"
#include "game/shell/lib_ui.h"

namespace {

using scripts::other::GardenShedScene;
using scripts::other::ShedSlot;
using scripts_test::GameHarness;
using scripts_test::GameOptions;

class ShedRun : public GameHarness {
 public:
  explicit ShedRun(std::uint64_t seed) : GameHarness(options(seed)) {
    boot();
    engine().scenes().gotoScene(GardenShedScene::kName);
    shed = dynamic_cast<GardenShedScene*>(engine().scenes().current());
    wait(3000);  // the tools have fallen
  }
  static GameOptions options(std::uint64_t seed) {
    GameOptions o;
    o.engine.seed = seed;
    return o;
  }
  // Picks the tool up at its centre and lets it go with its anchor at (x, y).
  void dropAt(GardenShedScene::Tool& tool, double x, double y) {
    tool.group->toFront();
    touch(tool.group->x, tool.group->y);
    move(x, y + 20);
    release(x, y + 20);
    wait(50);
  }
  // Every loose tool onto its slot, the cupboard's last, so that the doors close with the last of them.
  void placeAll() {
    auto tools = loose();
    std::stable_partition(tools.begin(), tools.end(), [](auto* t) { return !t->isCupboardItem; });
    for (auto* t : tools) {
      const auto& slot = shed->layout().slots[t->index - 1];
      dropAt(*t, slot.x, slot.y);
    }
  }
  std::vector<GardenShedScene::Tool*> loose() {
    std::vector<GardenShedScene::Tool*> out;
    for (auto& t : shed->items)
      if (t->itemObj) out.push_back(t.get());
    return out;
  }
  GardenShedScene* shed = nullptr;
};

TEST(GardenShed, EveryVisitHasTenLooseToolsThreeToFivePlacedAndCountsItsCupboard) {
  std::set<int> layouts;
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ShedRun run(seed);
    ASSERT_NE(run.shed, nullptr);
    layouts.insert(run.shed->layoutIndex);
    const auto loose = run.loose();
    EXPECT_EQ(loose.size(), 10u);
    const int placed = static_cast<int>(run.shed->items.size()) - 10;
    EXPECT_GE(placed, 3);
    EXPECT_LE(placed, 5);
    int looseCupboard = 0;
    for (auto* t : loose) looseCupboard += t->isCupboardItem;
    EXPECT_EQ(run.shed->numCupboardItems, looseCupboard);
    for (std::size_t i = 1; i < run.shed->items.size(); ++i)
      EXPECT_LT(run.shed->items[i - 1]->index, run.shed->items[i]->index);
    for (auto* t : loose) {  // they fell onto the floor and rest inside the screen
      EXPECT_GT(t->group->y, 150) << t->name;
      EXPECT_LT(t->group->y, 330) << t->name;
    }
  }
  EXPECT_EQ(layouts.size(), 3u);
}

TEST(GardenShed, TheCupboardListsOfTheThreeLayouts) {
  const auto layouts = scripts::other::shed_layouts();
  EXPECT_EQ(layouts[0].cupboardList, (std::vector<int>{1, 5, 6, 9, 15, 16}));
  EXPECT_EQ(layouts[1].cupboardList, (std::vector<int>{1, 5, 15, 16, 19}));
  EXPECT_EQ(layouts[2].cupboardList, (std::vector<int>{5, 15, 16, 19}));
}

TEST(GardenShed, TheSlotRectangleCountsItsEdges) {
  const ShedSlot slot{.x = 100, .y = 50, .width = 40, .height = 20};
  struct Case {
    double x, y;
    bool fits;
  };
  const std::vector<Case> cases = {{100, 50, true},    {80, 50, true},  {120, 60, true}, {79.9, 50, false},
                                   {100, 60.1, false}, {120, 40, true}, {121, 40, false}};
  for (const auto& c : cases)
    EXPECT_EQ(GardenShedScene::fitsSlot(slot, c.x, c.y), c.fits) << c.x << "," << c.y;
}

TEST(GardenShed, AToolSnapsOnlyOntoItsOwnSilhouette) {
  ShedRun run(3);
  auto loose = run.loose();
  auto& tool = *loose[0];
  auto& other = run.shed->layout().slots[loose[1]->index - 1];
  const auto own = run.shed->layout().slots[tool.index - 1];
  run.dropAt(tool, other.x, other.y);
  EXPECT_FALSE(tool.placed);
  EXPECT_EQ(run.shed->placeCount, 0);
  run.wait(2000);                                  // it fell again
  run.dropAt(tool, own.x + own.width / 2, own.y);  // on the edge of its own slot
  EXPECT_TRUE(tool.placed);
  EXPECT_NEAR(tool.group->x, own.x, 1e-6);
  EXPECT_NEAR(tool.group->y, own.y, 1e-6);
  EXPECT_FALSE(tool.silhouette->isVisible);
  EXPECT_TRUE(tool.shadow->isVisible);
  EXPECT_EQ(run.shed->placeCount, 1);
  run.wait(600);
  EXPECT_NEAR(run.shed->progress->value(), 0.1, 1e-6);
  // A placed tool answers no more.
  run.touch(tool.group->x, tool.group->y);
  run.move(tool.group->x + 50, tool.group->y + 50);
  run.release(tool.group->x + 50, tool.group->y + 50);
  EXPECT_NEAR(tool.group->x, own.x, 1e-6);
}

// Whether the object is part of the open popup.
bool inPopup(const GardenShedScene& shed, const engine::DisplayObject* object) {
  for (auto* o = object; o; o = o->parent())
    if (o == shed.popup->group().get()) return true;
  return false;
}

TEST(GardenShed, AnExitPopupOpenedDuringADragStaysAboveEverything) {
  for (const bool ontoItsSlot : {true, false}) {
    SCOPED_TRACE(ontoItsSlot ? "dropped onto its slot" : "dropped elsewhere");
    ShedRun run(4);
    auto& tool = *run.loose()[0];
    const auto& slot = run.shed->layout().slots[tool.index - 1];
    run.touch(tool.group->x, tool.group->y);
    run.move(tool.group->x + 5, tool.group->y - 30);
    ASSERT_TRUE(run.key("back"));
    ASSERT_TRUE(run.shed->popup);
    const double x = ontoItsSlot ? slot.x : 240, y = ontoItsSlot ? slot.y + 20 : 200;
    run.move(x, y);
    run.release(x, y);
    run.wait(100);
    EXPECT_EQ(run.shed->view->children().back(), run.shed->popup->group());
    // Whatever lies under a tool, the mouse or a button, the popup is hit first.
    std::vector<engine::DisplayObject*> objects = {run.shed->homeButton.get(), run.shed->mouse.get()};
    for (auto* t : run.loose()) objects.push_back(t->group.get());
    const auto& g = run.toolkit().geometry;
    for (auto* object : objects) {
      const auto c = object->localToContent(0, 0);
      if (c.x < g.left || c.x > g.right) continue;  // the mouse off the screen
      const auto hits = run.engine().input().hits(c.x, c.y);
      ASSERT_FALSE(hits.empty());
      EXPECT_TRUE(inPopup(*run.shed, hits.front())) << object->name << " at " << c.x << ", " << c.y;
    }
  }
}

// The opaque part of an image of the view, in content coordinates.
engine::Bounds opaqueBounds(const engine::Image& image) {
  SDL_Surface* loaded = IMG_Load(image.resolved.c_str());
  EXPECT_NE(loaded, nullptr) << image.resolved;
  if (!loaded) return {};
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if ((static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] >> 24) > 128) {
        x0 = std::min(x0, x), x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y), y1 = std::max(y1, y + 1);
      }
  const double kx = image.width() / s->w, ky = image.height() / s->h;
  SDL_FreeSurface(s);
  const auto b = image.contentBounds();
  return {b.xMin + x0 * kx, b.yMin + y0 * ky, b.xMin + x1 * kx, b.yMin + y1 * ky};
}

TEST(GardenShed, TheClosedDoorsMeetAndCoverTheCupboardsTools) {
  std::set<int> seen;
  for (std::uint64_t seed = 1; seen.size() < 3 && seed < 20; ++seed) {
    ShedRun run(seed);
    if (!seen.insert(run.shed->layoutIndex).second) continue;
    SCOPED_TRACE("layout " + std::to_string(run.shed->layoutIndex + 1));
    const auto image = [&](const char* name) {
      return opaqueBounds(static_cast<engine::Image&>(*run.shed->view->find(name)));
    };
    const auto left = image("cupboard_door_r_c"), right = image("cupboard_door_l_c");
    const auto cupboard = image("cupboard_bg");
    EXPECT_NEAR(left.xMax, right.xMin, 1);  // no gap between them
    EXPECT_NEAR(left.yMin, right.yMin, 1);
    EXPECT_NEAR(left.yMax, right.yMax, 1);
    EXPECT_NEAR(left.xMin, cupboard.xMin, 1);  // flush with the cupboard's sides and top
    EXPECT_NEAR(right.xMax, cupboard.xMax, 1);
    EXPECT_NEAR(left.yMin, cupboard.yMin, 1);
    EXPECT_LT(left.yMax, cupboard.yMax);  // the drawer base shows below them
    for (int n : run.shed->layout().cupboardList) {
      const auto& slot = run.shed->layout().slots[n - 1];
      EXPECT_TRUE(slot.x > left.xMin && slot.x < right.xMax && slot.y > left.yMin && slot.y < left.yMax)
          << "tool " << n;
    }
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST(GardenShed, TheCupboardClosesWithItsLastLooseToolAndTenPlacedFinish) {
  for (std::uint64_t seed : {1, 2, 5}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ShedRun run(seed);
    auto loose = run.loose();
    // Cupboard tools last, so that the doors close with the last of them.
    std::stable_partition(loose.begin(), loose.end(), [](auto* t) { return !t->isCupboardItem; });
    const auto doorsClosed = [&] {
      return run.shed->view->find("cupboard_door_l_c")->alpha == 1 &&
             !run.shed->view->find("cupboard_door_l_o")->isVisible;
    };
    for (auto* t : loose) {
      EXPECT_FALSE(doorsClosed());
      const auto& slot = run.shed->layout().slots[t->index - 1];
      run.dropAt(*t, slot.x, slot.y);
      ASSERT_TRUE(t->placed) << t->name;
    }
    EXPECT_EQ(run.shed->placeCount, 10);
    if (run.shed->numCupboardItems > 0) {
      EXPECT_TRUE(doorsClosed());
      for (auto& t : run.shed->items)
        if (t->isCupboardItem) {
          EXPECT_EQ(t->group->alpha, 0) << t->name;
        }
    } else {
      EXPECT_FALSE(doorsClosed());
    }
    run.wait(1100);
    EXPECT_TRUE(run.shed->popup);
    EXPECT_FALSE(run.shed->homeButton->isVisible);
  }
}

// Leaving the shed ends what it started, from the moment it starts to hide: the finished popup due after
// the tenth tool never opens, and the mouse's squeak stays off while the shed fades out.
TEST(GardenShed, WhatTheShedStartedEndsWhenItLeaves) {
  ShedRun run(1);
  run.placeAll();
  ASSERT_EQ(run.shed->placeCount, 10);
  run.shed->mouse->x = run.toolkit().geometry.centerX;
  run.wait(50);
  ASSERT_TRUE(run.engine().audio().isChannelPlaying(2));
  run.engine().scenes().gotoScene(scripts::TakeAnOrderScene::kName, {.effect = "crossFade", .time = 250});
  run.wait(100);  // in the cross-fade
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
  run.wait(1500);
  EXPECT_FALSE(run.shed->popup);
  EXPECT_FALSE(run.engine().audio().isChannelPlaying(2));
  EXPECT_FALSE(run.shed->view);
}

}  // namespace
