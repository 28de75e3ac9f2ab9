#pragma once
// A garden stand-in that hosts the scarecrow view as the garden does: its scarecrow opens the view, Done
// dresses the scarecrow (or only closes the view when nothing is placed), the back key closes it, and
// the coin overlays' hooks are handed on. Driven by the driver's touches on the virtual clock.
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/scripts/Common.h"
#include "game/scripts/UseNowScene.h"
#include "game/scripts/green-house/GHCommon.h"
#include "game/scripts/vegetable/ScarecrowView.h"
#include "tests/game/scripts/GameHarness.h"

namespace dress_up_test {

using scripts::vegetable::Scarecrow;
using scripts::vegetable::ScarecrowView;

class DressUpScene : public scripts::KitScene {
 public:
  static constexpr const char* kName = "test.DressUp";
  explicit DressUpScene(game::Game& game) : KitScene(game), dressUp(game) {}

  void create(const engine::SceneEvent&) override {
    scripts::Common::createButtons(*this);
    scripts::Common::createCoinUi(*this);
    const auto& g = game.load_helper().geometry;
    progress = scripts::ProgressBar::create(*this, g, scripts::ProgressBar::kEmpty, g.left, g.bottom);
    scarecrow = Scarecrow::create(game.engine, *view);
    scarecrow->addTouchListener([this](const engine::TouchEvent& e) {
      if (e.phase == engine::TouchPhase::Began && !scarecrow->tapped && !dressUp.isOpen()) {
        scarecrow->tapped = true;
        dressUp.prepare({*this, unlockedItems});
      }
      return true;
    });
  }
  void show(const engine::SceneEvent& event) override {
    if (event.phase == engine::ScenePhase::Will) {
      unlockedItems.clear();
      game.global.scarecrowItems.clear();
    } else {
      backReady = true;
    }
  }
  void hide(const engine::SceneEvent& event) override {
    if (event.phase == engine::ScenePhase::Will) dressUp.destroy();
  }
  bool buttonListener(const scripts::ButtonEvent& event) override {
    if ((event.action == "done" || event.action == "exit-pop") && dressUp.isOpen()) {
      if (event.action == "done" && dressUp.numPlaced > 0) {
        scarecrow->done = true;
        dressUp.useScarecrow(*scarecrow);
        scarecrow->x = Scarecrow::kX;
        scarecrow->y = Scarecrow::kY;
        ++dressings;
      }
      close();
    }
    return true;
  }
  void onBackPressed() override {
    if (dressUp.isOpen()) close();
  }
  void onPurchaseItem(int index) override { dressUp.onPurchaseItem(index); }
  void resumeUi(bool flag) override {
    if (!flag) ++coinOverlaysShown;
    if (dressUp.isOpen()) dressUp.resumeUi(flag);
  }
  void close() {
    dressUp.destroy();
    scarecrow->tapped = false;
    if (progress) progress->show();
  }

  std::set<int> unlockedItems;
  std::shared_ptr<Scarecrow> scarecrow;
  ScarecrowView dressUp;
  int dressings = 0;
  int coinOverlaysShown = 0;  // each coin overlay that opens tells the scene beneath once
};

struct Point {
  double x = 0, y = 0;
};

class DressUpRun : public scripts_test::GameHarness {
 public:
  static constexpr double kFrame = 1000.0 / 60;
  // The showcase roll of the menu has ended by then.
  static constexpr double kSettleMs = 4000;

  explicit DressUpRun(scripts_test::GameOptions options = {}) : GameHarness(std::move(options)) {
    boot();
    auto owned = std::make_unique<DressUpScene>(*game);
    scene = owned.get();
    engine().scenes().add(DressUpScene::kName, std::move(owned));
    engine().scenes().gotoScene(DressUpScene::kName);
    wait(100);
  }

  ScarecrowView& view() { return scene->dressUp; }
  // A touch on the garden's scarecrow, then the menu's roll.
  void open() {
    const auto b = scene->scarecrow->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    wait(kSettleMs);
  }
  // Scrolls the column at once so that the row's cell lies at that height of the menu (as far as the
  // column's start allows), and answers the centre of its picture in content coordinates.
  Point showCell(int index, double place = 0.5) {
    auto& menu = *view().menu;
    const double pitch = scripts::DecorationMenu::kCellHeight + menu.spaceV;
    const double y = -((index - 1) * pitch + pitch / 2 - menu.view->height() * place);
    menu.scrollToPosition(std::min(0.0, y), 0);
    wait(kFrame);
    return cellCentre(index);
  }
  Point cellCentre(int index) {
    const auto b = cell(index)->sprite->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  std::shared_ptr<scripts::DecorationCell> cell(int index) {
    for (const auto& obj : view().menu->data)
      if (auto c = std::dynamic_pointer_cast<scripts::DecorationCell>(obj); c && c->index == index) return c;
    return nullptr;
  }
  // The finger that lays the piece of row `index` at panel point p: pieces ride (0, -20) from the finger
  // (item 12: (-80, -20)).
  static Point fingerFor(int index, Point p) {
    const double offsetX = index == ScarecrowView::kTwoPartItem ? ScarecrowView::kTwoPartOffsetX : 0;
    return {p.x - offsetX, p.y + 20};
  }
  // Touches the row's cell and slides 6 px sideways, which takes a piece out; answers the cell's point.
  Point takeOut(int index) {
    const Point c = showCell(index);
    touch(c.x, c.y);
    move(c.x + 6, c.y);
    return c;
  }
  // Takes a piece out of its cell and lets it go with the piece at panel point p.
  void dragOut(int index, Point p) {
    const Point to = fingerFor(index, p);
    const Point c = takeOut(index);
    move((c.x + to.x) / 2, (c.y + to.y) / 2);
    move(to.x, to.y);
    release(to.x, to.y);
    wait(700);
  }
  // A tap on the row's cell, then the coin shop's confirm button.
  void buyFromShop(int index) {
    const Point at = showCell(index);
    tap(at.x, at.y);
    wait(600);
    tapNode("confirm");
    wait(600);
  }
  // Presses the scene's Done and waits for its press animation and report.
  void pressDone() {
    const auto b = scene->doneButton->contentBounds();
    tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    wait(500);
  }
  std::string overlay() const { return game->engine.scenes().getSceneName("overlay"); }
  nlohmann::json node(const std::string& name) {
    return testing_support::find_node(dump()["root"], "name", name);
  }
  // Taps the middle of the first shown node of that name (the scene's own hidden buttons share names
  // with the overlays').
  void tapNode(const std::string& name) {
    const auto nodes = testing_support::shown_nodes(dump()["root"], "name", name);
    ASSERT_FALSE(nodes.empty()) << name;
    const auto [x, y] = testing_support::centre_of(nodes.front());
    tap(x, y);
  }
  // How many nodes of the display tree carry the name.
  int count(const std::string& name) {
    int n = 0;
    const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
      if (node.value("name", "") == name) ++n;
      if (node.contains("children"))
        for (const auto& child : node["children"]) walk(child);
    };
    walk(dump()["root"]);
    return n;
  }
  // The row indices in the slots, in restack order.
  std::vector<int> slotted() {
    std::vector<int> out;
    for (const char* type : {"cloth", "green", "paper", "bow", "butterfly"})
      if (auto it = view().slots().find(type); it != view().slots().end()) out.push_back(it->second->index);
    return out;
  }

  int shopOpenings() const { return scene->coinOverlaysShown; }

  DressUpScene* scene = nullptr;
};

}  // namespace dress_up_test
