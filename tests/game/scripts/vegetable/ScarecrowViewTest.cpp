// The scarecrow view's own part: its slots and stacking, the two-part item on its grip, the hand-over of
// the dressing to the garden's scarecrow and back, the panel's place, and the result overlay call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DressUpHarness.h"

namespace {

using dress_up_test::DressUpRun;
using dress_up_test::DressUpScene;
using dress_up_test::Point;
using dress_up_test::ScarecrowView;

scripts_test::GameOptions freeEdition() {
  scripts_test::GameOptions o;
  o.edition = "amazon";  // no ads: every piece free
  return o;
}

// One free piece of each type but the gloves (which are sold).
constexpr int kShirt = 1, kOtherShirt = 3, kDungarees = 7, kPatch = 9, kHat = 13, kGloves = 12;

int indexIn(const engine::Group& group, const engine::DisplayObject* child) {
  for (std::size_t i = 0; i < group.numChildren(); ++i)
    if (group.child(i).get() == child) return static_cast<int>(i);
  return -1;
}

TEST(ScarecrowView, EachTypeSnapsIntoItsSlotStackedInTypeOrder) {
  DressUpRun run(freeEdition());
  run.open();
  // Dropped hat first, shirt last: the restack still draws the shirt lowest.
  for (int row : {kHat, kPatch, kDungarees, kShirt}) run.dragOut(row, {135, 194});
  EXPECT_EQ(run.slotted(), (std::vector<int>{kShirt, kDungarees, kPatch, kHat}));
  EXPECT_EQ(run.view().numPlaced, 4);
  const auto& slots = run.view().slots();
  struct Slot {
    const char* type;
    double x, y;
  };
  // The dungarees' row shifts nothing; the patch's row moves it 12 px left.
  for (const Slot& s : {Slot{"cloth", 134, 127}, Slot{"green", 134, 127}, Slot{"paper", 141, 154},
                        Slot{"butterfly", 132, 83}}) {
    SCOPED_TRACE(s.type);
    EXPECT_DOUBLE_EQ(slots.at(s.type)->image->x, s.x);
    EXPECT_DOUBLE_EQ(slots.at(s.type)->image->y, s.y);
  }
  const auto& panel = *run.view().panel();
  const auto at = [&](const engine::ObjectPtr& obj) { return indexIn(panel, obj.get()); };
  const auto& dungarees = *slots.at("green");
  // Dim, background, the dungarees' back, the bare scarecrow, then the pieces by type.
  EXPECT_EQ(panel.child(0)->name, "dim");
  EXPECT_EQ(panel.child(1)->name, "background");
  EXPECT_EQ(panel.child(2), dungarees.attachment);
  EXPECT_LT(at(run.view().flower), at(slots.at("cloth")->image));
  EXPECT_LT(at(slots.at("cloth")->image), at(dungarees.image));
  EXPECT_LT(at(dungarees.image), at(slots.at("paper")->image));
  EXPECT_LT(at(slots.at("paper")->image), at(slots.at("butterfly")->image));
  EXPECT_DOUBLE_EQ(dungarees.attachment->x, dungarees.image->x);
  EXPECT_DOUBLE_EQ(dungarees.attachment->y, dungarees.image->y);
}

TEST(ScarecrowView, TheGlovesAreGrabbedAnywhereAlongTheirGripAndSnapInTheWidenedRectangle) {
  struct Case {
    const char* name;
    double px;  // of the left glove, from the widened rectangle's left edge
    bool snaps;
  };
  const std::vector<Case> cases = {
      {"on the widened left edge, 20 px beyond the scarecrow", 0, true},
      {"one pixel beyond it", -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DressUpRun run(freeEdition());
    run.open();
    const double left = 135 - (run.view().flower->width() + 40) / 2;
    run.dragOut(kGloves, {left + c.px, 150});
    EXPECT_EQ(run.view().slots().contains("bow"), c.snaps);
  }

  // Placed, they can be taken by the far end of the grip, by the right glove.
  DressUpRun run(freeEdition());
  run.open();
  run.dragOut(kGloves, {135, 194});
  const auto gloves = run.view().slots().at("bow");
  EXPECT_DOUBLE_EQ(gloves->image->x, 45);
  EXPECT_DOUBLE_EQ(gloves->image->y, 147);
  EXPECT_DOUBLE_EQ(gloves->attachment->x, 223);
  EXPECT_DOUBLE_EQ(gloves->attachment->y, 145);
  const auto grip = gloves->touchObj->contentBounds();
  const Point end{grip.xMax - 5, (grip.yMin + grip.yMax) / 2};
  EXPECT_GT(end.x, gloves->attachment->contentBounds().xMin);
  run.drag(end.x, end.y, 5, 10, 300);  // far off to the left
  run.wait(700);
  EXPECT_FALSE(run.view().slots().contains("bow"));
  EXPECT_DOUBLE_EQ(gloves->attachment->alpha, 0.001);
}

TEST(ScarecrowView, DoneHandsTheDressingToTheGardenAndAReopenedViewShowsItAgain) {
  DressUpRun run(freeEdition());
  run.open();
  for (int row : {kHat, kShirt, kGloves, kDungarees}) run.dragOut(row, {135, 194});
  run.pressDone();
  EXPECT_FALSE(run.view().isOpen());
  auto& figure = *run.scene->scarecrow;
  EXPECT_EQ(run.game->global.scarecrowItems, (std::vector<int>{kShirt, kDungarees, kGloves, kHat}));
  EXPECT_EQ(figure.numPlaced, 4);
  // Drawn from the bottom up: the dungarees' back, the bare scarecrow, the pieces, the right glove
  // right after the left one.
  std::vector<std::string> drawn;
  for (const auto& child : figure.children())
    drawn.push_back(
        static_cast<const engine::Image&>(*child).path.substr(std::string("images/scene_2_2/").size()));
  EXPECT_EQ(drawn,
            (std::vector<std::string>{"clothes_8_back.png", "base.png", "clothes_1.png", "clothes_8.png",
                                      "clothes_12.png", "clothes_13.png", "clothes_14.png"}));
  // Standing on its feet at (201, 201), at the garden's scale.
  const auto b = figure.contentBounds();
  EXPECT_NEAR(b.yMax, 201, 0.5);
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 201, 0.5);
  EXPECT_DOUBLE_EQ(figure.xScale, 0.38);

  // The pieces on the garden's scarecrow take no touches: a touch on it opens the view again.
  run.open();
  ASSERT_TRUE(run.view().isOpen());
  EXPECT_EQ(run.slotted(), (std::vector<int>{kShirt, kDungarees, kGloves, kHat}));
  EXPECT_EQ(run.view().numPlaced, 4);
  for (int row = 1; row <= 16; ++row) EXPECT_FALSE(run.cell(row)->behavior) << row;
  run.dragOut(kOtherShirt, {135, 194});
  run.pressDone();
  EXPECT_EQ(run.game->global.scarecrowItems, (std::vector<int>{kOtherShirt, kDungarees, kGloves, kHat}));
  EXPECT_EQ(run.scene->dressings, 2);
}

TEST(ScarecrowView, DoneWithNothingPlacedLeavesTheGardensScarecrowAsItWas) {
  DressUpRun run(freeEdition());
  run.open();
  run.dragOut(kHat, {135, 194});
  run.pressDone();
  const auto dressed = run.scene->scarecrow->children();

  run.open();
  const auto hat = run.view().slots().at("butterfly");
  const auto b = hat->image->contentBounds();
  run.drag((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, 10, 300, 300);
  run.wait(700);
  EXPECT_EQ(run.view().numPlaced, 0);
  run.pressDone();
  EXPECT_FALSE(run.view().isOpen());
  EXPECT_EQ(run.scene->scarecrow->children(), dressed);
  EXPECT_EQ(run.scene->scarecrow->numPlaced, 1);
  EXPECT_EQ(run.game->global.scarecrowItems, std::vector<int>{kHat});
  EXPECT_EQ(run.scene->dressings, 1);
}

TEST(ScarecrowView, ThePanelSitsCentredWithTheAdsOffsetAndThirtyPixelsHigherWithout) {
  for (const bool banners : {true, false}) {
    SCOPED_TRACE(banners ? "with banners" : "without");
    DressUpRun run;
    run.game->zelmor_settings["banners_disabled"] = !banners;
    const double ads = run.game->global.adsOffset();
    ASSERT_DOUBLE_EQ(ads, banners ? 60 : 0);
    run.open();
    const auto base = run.view().flower->contentBounds();
    EXPECT_NEAR((base.yMin + base.yMax) / 2, 194 - 30 + ads / 2, 1e-6);
    EXPECT_NEAR((base.xMin + base.xMax) / 2, 135, 1e-6);
    EXPECT_DOUBLE_EQ(run.scene->doneButton->x, 432);
    EXPECT_DOUBLE_EQ(run.scene->doneButton->y, 61 + ads / 2);
    EXPECT_TRUE(run.scene->doneButton->isVisible);
    EXPECT_FALSE(run.scene->homeButton->isVisible);
    EXPECT_FALSE(run.scene->coinUi->isVisible);
  }
}

TEST(ScarecrowView, GameOverEmptiesTheSecondBarOpensTheResultOverlayAndCleansUp) {
  DressUpRun run(freeEdition());
  class Result : public scripts::KitScene {
   public:
    using KitScene::KitScene;
    void create(const engine::SceneEvent& event) override { params = event.params; }
    nlohmann::json params;
  };
  auto& scenes = run.engine().scenes();
  Result* result = nullptr;
  if (!scenes.has(ScarecrowView::kResultScene)) {
    auto owned = std::make_unique<Result>(*run.game);
    result = owned.get();
    scenes.add(ScarecrowView::kResultScene, std::move(owned));
  }
  run.open();
  run.view().gameOver();
  run.wait(50);
  EXPECT_EQ(run.overlay(), "");
  run.wait(100);
  EXPECT_EQ(run.overlay(), ScarecrowView::kResultScene);
  if (result) {
    EXPECT_EQ(result->params, (nlohmann::json{{"state", "win"}}));
  }
  EXPECT_EQ(run.view().menu, nullptr);
  EXPECT_FALSE(run.scene->doneButton->isVisible);
  EXPECT_TRUE(run.scene->homeButton->isVisible);
}

}  // namespace
