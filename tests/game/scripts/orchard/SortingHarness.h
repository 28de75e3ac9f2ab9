#pragma once
// The sorting conveyor played headless with a scripted finger: a fruit is taken where it rides and moved
// onto a crate, each move also written down as a line of a driver script.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/scripts/orchard/SortingScene.h"
#include "tests/game/scripts/GameHarness.h"

namespace sorting_test {

using scripts::orchard::SortingScene;

using scripts_test::centre;

// A fruit's or a leaf's picture.
inline bool beltPicture(const engine::Image& image) {
  return image.path.find("/scene_3_2/fruit_") != std::string::npos ||
         image.path.find("/scene_3_2/leaf") != std::string::npos;
}

// Every fruit and leaf of the scene's view, wherever it is, in drawing order.
inline std::vector<std::shared_ptr<engine::Image>> beltObjects(const SortingScene& s) {
  std::vector<std::shared_ptr<engine::Image>> out;
  for (const auto& child : s.view->children())
    if (auto image = std::dynamic_pointer_cast<engine::Image>(child); image && beltPicture(*image))
      out.push_back(image);
  return out;
}

// Plays the conveyor of whatever scene is current (entered directly or through the orchard's Next).
class Sorter : public scripts_test::RecordingFinger {
 public:
  explicit Sorter(testing_support::EngineHarness& run) : RecordingFinger(run) {}
  SortingScene& s() { return *dynamic_cast<SortingScene*>(run_.engine().scenes().current()); }

  // The fruits and leaves riding the belt, on screen, from the left.
  std::vector<std::shared_ptr<engine::Image>> riding() {
    std::vector<std::shared_ptr<engine::Image>> out;
    const auto& g = s().geometry();
    for (const auto& image : beltObjects(s())) {
      if (image->name == "fruit" || image->y > SortingScene::kFruitY + 20) continue;  // in a crate or thrown
      const auto c = centre(*image);
      if (c.x > g.left + 30 && c.x < g.right - 30) out.push_back(image);
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->x < b->x; });
    return out;
  }
  // The first fruit of that belt name ("" good, "_r" or "_w" spoiled, "leaf") on screen, waiting for
  // one up to ms.
  std::shared_ptr<engine::Image> waitFor(const std::function<bool(const std::string&)>& wanted,
                                         double ms = 20000) {
    for (double t = 0; t <= ms; t += 100) {
      for (const auto& f : riding())
        if (wanted(f->name)) return f;
      wait(100);
    }
    return nullptr;
  }
  static bool spoiled(const std::string& name) { return name == "_r" || name == "_w"; }
  static bool good(const std::string& name) { return name.empty(); }

  // Takes the fruit and moves it onto the crate's zone in one move; the fruit is judged on the move.
  void drop(const engine::DisplayObject& fruit, double crateX, bool letGo = true) {
    const auto c = centre(fruit);
    touch(c.x, c.y);
    finger_ = {crateX, SortingScene::kCrateY};
    move(finger_.x, finger_.y);
    if (letGo) release(finger_.x, finger_.y);
  }
  // Sorts fruit after fruit, each into its own crate, until the score reaches `points`.
  void sortUntil(int points, double ms = 120000) {
    for (double t = 0; s().score < points && t < ms; t += 50) {
      const auto fruits = riding();
      const auto it =
          std::find_if(fruits.begin(), fruits.end(), [](const auto& f) { return f->name != "leaf"; });
      if (it == fruits.end()) {
        wait(50);
        continue;
      }
      drop(**it, good((*it)->name) ? SortingScene::kGoodCrateX : SortingScene::kBadCrateX);
      wait(50);
    }
  }

 private:
  engine::Point finger_;
};

class SortRun : public scripts_test::GameHarness {
 public:
  explicit SortRun(const std::string& item = "apple", std::uint64_t seed = 1) : GameHarness(seeded(seed)) {
    boot();
    enterMiniGame(SortingScene::kName, item);
  }
  SortingScene& s() { return sorter.s(); }
  Sorter sorter{*this};
};

}  // namespace sorting_test
