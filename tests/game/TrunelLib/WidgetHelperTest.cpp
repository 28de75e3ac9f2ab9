// The scroll layout: where each added object goes in the grid, horizontal and vertical layouts, the scroll
// area growing with the content, and the view scrolling under a finger and bouncing back from its ends.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ToolkitHarness.h"
#include "game/TrunelLib/WidgetHelper.h"

namespace TrunelLib {
namespace {

class WidgetHelperTest : public ::testing::Test {
 protected:
  std::shared_ptr<engine::Rect> cell(double w = 50, double h = 40) {
    return h_.engine.stage().newRect(nullptr, 0, 0, w, h);
  }
  testing::ToolkitHarness h_;
};

TEST_F(WidgetHelperTest, GridPlacesEachObjectAtTheCentreOfItsCell) {
  struct Placed {
    double x, y;
  };
  struct Case {
    const char* name;
    ScrollLayoutOptions options;
    std::vector<Placed> centres;
  };
  const std::vector<Case> cases = {
      {"defaults: two columns of 145 x 212", {}, {{74, 107.5}, {222, 107.5}, {74, 322.5}, {222, 322.5}}},
      {"the bouquet menu",
       {.col = 1, .cellWidth = 90, .cellHeight = 64, .spaceV = 4},
       {{46.5, 34}, {46.5, 102}, {46.5, 170}}},
      {"the scarecrow menu",
       {.col = 1, .cellWidth = 90, .cellHeight = 64, .spaceV = 14},
       {{46.5, 39}, {46.5, 117}}},
      {"three columns",
       {.col = 3, .cellWidth = 10, .cellHeight = 10, .spaceH = 0, .spaceV = 0},
       {{5, 5}, {15, 5}, {25, 5}, {5, 15}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto layout = WidgetHelper(h_.engine).newScrollLayout(10, 20, 300, 200, c.options);
    for (std::size_t i = 0; i < c.centres.size(); ++i) {
      const auto object = cell();
      object->anchorX = object->anchorY = 0;  // the grid centres it whatever it was
      EXPECT_EQ(layout->add(object), static_cast<int>(i + 1));
      EXPECT_DOUBLE_EQ(object->x, c.centres[i].x) << i;
      EXPECT_DOUBLE_EQ(object->y, c.centres[i].y) << i;
      EXPECT_EQ(object->anchorX, 0.5);
      EXPECT_EQ(object->data()["gridIndex"], i + 1);
      EXPECT_EQ(object->parent(), layout->content.get());
    }
    EXPECT_EQ(layout->data.size(), c.centres.size());
  }
  EXPECT_EQ(h_.printedCount("add sprite: 148, 215, 3"), 1);
}

TEST_F(WidgetHelperTest, HorizontalAndVerticalLayoutsLineObjectsUp) {
  const auto row = ScrollLayout::create(h_.engine, 0, 0, 300, 100, {.spaceH = 5, .layout = "horizontal"});
  std::vector<double> lefts;
  for (double w : {30.0, 50.0, 20.0}) {
    const auto object = cell(w);
    object->y = 33;
    EXPECT_EQ(row->add(object), 0);
    lefts.push_back(object->x);
    EXPECT_EQ(object->y, 33);
    EXPECT_FALSE(object->data().contains("gridIndex"));
  }
  EXPECT_EQ(lefts, (std::vector<double>{5, 40, 95}));
  EXPECT_EQ(row->contentX, 115);

  const auto column = ScrollLayout::create(h_.engine, 0, 0, 100, 300, {.spaceV = 2, .layout = "vertical"});
  std::vector<double> tops;
  for (double h : {10.0, 30.0}) {
    const auto object = cell(50, h);
    column->add(object);
    tops.push_back(object->y);
  }
  EXPECT_EQ(tops, (std::vector<double>{2, 14}));
  EXPECT_EQ(column->contentY, 44);
}

TEST_F(WidgetHelperTest, ScrollsUnderTheFingerAndBouncesBackFromItsEnds) {
  std::vector<std::string> phases;
  // A one-column menu 200 high at (100, 50) holding five cells of 64 + 4: 338 of content down to the
  // last cell's bottom, so it scrolls from 0 to -138.
  const auto menu = ScrollLayout::create(h_.engine, 100, 50, 90, 200,
                                         {.col = 1,
                                          .cellWidth = 90,
                                          .cellHeight = 64,
                                          .spaceV = 4,
                                          .horizontalScrollDisabled = true,
                                          .scrollListener = [&](const ScrollEvent& e) {
                                            if (phases.empty() || phases.back() != e.phase)
                                              phases.push_back(e.phase);
                                          }});
  for (int i = 0; i < 5; ++i) menu->add(cell(90, 64));

  h_.touch(140, 200);
  h_.dragTo(140, 200, 160, 100, 200);
  EXPECT_DOUBLE_EQ(menu->content->y, -100);
  EXPECT_DOUBLE_EQ(menu->content->x, 0);  // horizontal scrolling is off
  h_.wait(200);                           // the finger rests before it lifts: nothing is thrown
  h_.release(160, 100);
  h_.wait(500);
  EXPECT_DOUBLE_EQ(menu->content->y, -100);  // within its ends it stays

  h_.touch(140, 200);
  h_.dragTo(140, 200, 140, 100, 300);  // 100 more: 62 beyond the end, followed at half of that
  EXPECT_DOUBLE_EQ(menu->content->y, -169);
  h_.release(140, 100);
  h_.wait(engine::ScrollView::kSpringBackMs + 50);
  EXPECT_DOUBLE_EQ(menu->content->y, -138);
  // The spring back reports its moves too.
  EXPECT_EQ(phases,
            (std::vector<std::string>{"began", "moved", "ended", "began", "moved", "ended", "moved"}));

  menu->scrollToPosition(0, 300);
  h_.wait(400);
  EXPECT_DOUBLE_EQ(menu->content->y, 0);

  // A flick within the ends carries the content on after the finger lifts, down to the end at most.
  h_.touch(140, 200);
  h_.dragTo(140, 200, 140, 170, 100);
  const double lifted = menu->content->y;
  h_.release(140, 170);
  h_.wait(1500);
  EXPECT_LT(menu->content->y, lifted - 10);
  EXPECT_GE(menu->content->y, -138);
}

TEST_F(WidgetHelperTest, TheScrollAreaGrowsWithTheContentFromTheViewsSize) {
  const auto menu = ScrollLayout::create(h_.engine, 0, 0, 100, 100,
                                         {.col = 1, .cellWidth = 100, .cellHeight = 40, .spaceV = 0});
  menu->add(cell(100, 40));
  // Content shorter than the view: it springs back to the top.
  h_.touch(50, 50);
  h_.dragTo(50, 50, 50, 10, 100);
  h_.wait(200);
  h_.release(50, 10);
  h_.wait(engine::ScrollView::kSpringBackMs + 50);
  EXPECT_DOUBLE_EQ(menu->content->y, 0);

  for (int i = 0; i < 4; ++i) menu->add(cell(100, 40));  // 200 of content
  h_.touch(50, 90);
  h_.dragTo(50, 90, 50, 10, 100);
  h_.wait(200);
  h_.release(50, 10);
  h_.wait(engine::ScrollView::kSpringBackMs + 50);
  EXPECT_DOUBLE_EQ(menu->content->y, -80);

  // The game's menus hide the scroll bars: only the background and the content remain in the view.
  const auto bare = ScrollLayout::create(h_.engine, 0, 0, 100, 100, {.hideScrollBar = true});
  EXPECT_EQ(bare->view->children().size(), 2u);
  EXPECT_GT(menu->view->children().size(), 2u);
}

TEST_F(WidgetHelperTest, ATouchOnAnItemCanBeHandedToTheView) {
  const auto menu =
      ScrollLayout::create(h_.engine, 0, 0, 100, 100, {.col = 1, .cellWidth = 100, .cellHeight = 100});
  const auto item = cell(100, 100);
  menu->add(item);
  menu->add(cell(100, 100));
  item->addTouchListener([&](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Moved && std::abs(e.y - e.yStart) > 10) menu->takeFocus(e);
    return true;
  });
  h_.touch(50, 90);
  h_.move(50, 80);
  h_.move(50, 60);  // the item hands the touch over here
  h_.move(50, 30);
  EXPECT_DOUBLE_EQ(menu->content->y, -30);
  h_.release(50, 30);
}

TEST_F(WidgetHelperTest, TheTwoWidgetButtonsReportTheirActionWhenTheyAct) {
  WidgetHelper widgets(h_.engine);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_EQ(IMG_SavePNG(s, (h_.res.path() / "up.png").c_str()), 0);
  ASSERT_EQ(IMG_SavePNG(s, (h_.res.path() / "down.png").c_str()), 0);
  SDL_FreeSurface(s);
  std::vector<nlohmann::json> heard;
  auto images =
      widgets.newButton2Images("up.png", "down.png", [&](const nlohmann::json& e) { heard.push_back(e); });
  images->data()["action"] = "play";
  images->x = 100;
  images->y = 100;
  EXPECT_EQ(images->defaultImage()->width(), 40);
  EXPECT_EQ(images->defaultImage()->height(), 20);
  h_.touch(100, 100);
  EXPECT_TRUE(images->overImage()->isVisible);
  EXPECT_TRUE(heard.empty());  // it acts when the touch ends
  h_.release(100, 100);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]["action"], "play");

  heard.clear();
  auto rounded = widgets.newRoundedRectButton(120, 40, 8, {0, 0.5, 1, 1}, {0, 0, 0, 1}, 16, {1, 1, 1, 1},
                                              "Go", [&](const nlohmann::json& e) { heard.push_back(e); });
  rounded->data()["action"] = "go";
  rounded->x = 300;
  rounded->y = 200;
  EXPECT_EQ(rounded->plate()->strokeWidth, 4);
  EXPECT_EQ(rounded->label()->text(), "Go");
  h_.touch(300, 200);  // it acts when pressed
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0]["action"], "go");
  h_.release(300, 200);
  EXPECT_EQ(heard.size(), 1u);
}

TEST(WidgetHelperTextField, IsCentredAndTallerWithASmallerFontOnAndroid) {
  for (const std::string device : {"ios", "android"}) {
    SCOPED_TRACE(device);
    testing_support::TempDir docs;
    engine::EngineConfig config{.headless = true, .documents = docs.path(), .device = device};
    engine::Engine engine(config);
    auto field = WidgetHelper(engine).newTextField(200, 100, 150, 30, 18);
    const bool android = device == "android";
    EXPECT_EQ(field->x, 200);
    EXPECT_EQ(field->y, 100);
    EXPECT_EQ(field->height(), android ? 40 : 30);
    EXPECT_EQ(static_cast<engine::Text&>(*field->find("text")).fontSize(), android ? 14 : 18);
  }
}

}  // namespace
}  // namespace TrunelLib
