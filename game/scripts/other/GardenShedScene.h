// The garden shed, the mini-game of the rake order: ten loose tools tumble in under physics and the
// player drags each onto its own silhouette on the wall or in the cupboard; the cupboard closes when its
// tools are in, a mouse runs across the floor and a spider hides when tapped. The tenth tool in opens
// the finished popup, which pays the coin.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/TrunelLib/kids-kit/Item.h"
#include "game/scripts/Common.h"

namespace scripts {
class ProgressBar;
}

namespace scripts::other {

struct ShedSlot {
  double x = 0, y = 0;
  double sx = 2, sy = 2;  // shadow offset
  std::optional<engine::Point> nail;
  double rotation = 0;
  double width = 0, height = 0;  // recorded when the slot's tool is built
};

struct ShedLayout {
  std::array<ShedSlot, 20> slots;  // tool n at n - 1
  engine::Point boxes, cupboard, window, workbench, barrel;
  struct Web {
    engine::Point at;
    double scale = 1;
    bool behind = false;
  };
  std::array<Web, 5> webs;
  engine::Point spiderStart, spiderHome;
  std::vector<int> cupboardList;
  bool inCupboard(int n) const;
};

// The three layouts of the shed.
std::array<ShedLayout, 3> shed_layouts();

class GardenShedScene : public KitScene {
 public:
  static constexpr const char* kName = "scripts.other.GardenShedScene";
  static constexpr int kLooseTools = 10;

  struct Tool {
    int index = 0;
    std::string name;
    bool isCupboardItem = false;
    bool placed = false;
    bool collisionSoundPlayed = false;
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Image> image, shadow, silhouette;
    std::shared_ptr<TrunelLib::kids_kit::Item> itemObj;  // loose tools only
  };

  explicit GardenShedScene(game::Game& game);
  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void onBackPressed() override;
  bool buttonListener(const ButtonEvent& event) override;
  void gameOver() override;

  void createBackground();
  void createMouse();
  void createSpider();
  void createRandomLevel();
  Tool& createItem(int n, bool placed);
  void itemsToFront();
  void closeIt();
  void respawn();
  void jump();
  void home();
  void enter();

  // Where a released tool snaps: inside its own slot's rectangle, edges included.
  static bool fitsSlot(const ShedSlot& slot, double x, double y);

  std::string item = "rake";
  int layoutIndex = 0;  // 0..2
  std::vector<std::unique_ptr<Tool>> items;
  int numCupboardItems = 0, numCupboardItemsSolved = 0, placeCount = 0;
  std::shared_ptr<engine::Sprite> mouse, spider;
  std::shared_ptr<engine::Image> cupboard;
  std::shared_ptr<engine::Rect> ground;
  std::unique_ptr<engine::Physics> physics;
  ShedLayout& layout() { return layouts_[layoutIndex]; }

 private:
  void onTouched(Tool& tool, double x, double y);
  void onMoved(Tool& tool);
  void onReleased(Tool& tool);
  void addToolBody(Tool& tool);
  void playSound(const std::string& name, int channel = 0, int loops = 0);
  std::array<ShedLayout, 3> layouts_;
  std::array<std::shared_ptr<engine::Image>, 4> doors_;  // open left, open right, closed left, closed right
};

}  // namespace scripts::other
