#pragma once
// The sorting conveyor played headless with a scripted finger: a fruit is taken where it rides and moved
// onto a crate, each move also written down as a line of a driver script.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "../GameHarness.h"
#include "engine/Engine.h"
#include "game/scripts/orchard/SortingScene.h"

namespace sorting_test {

using scripts::orchard::SortingScene;

inline engine::Point centre(const engine::DisplayObject& obj) {
  const auto b = obj.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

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
class Sorter {
 public:
  explicit Sorter(testing_support::EngineHarness& run) : run_(run) {}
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

  void touch(double x, double y) { note("touch", x, y), run_.touch(x, y); }
  void move(double x, double y) { note("move", x, y), run_.move(x, y); }
  void release(double x, double y) { note("release", x, y), run_.release(x, y); }
  void wait(double ms) {
    recorded += "wait " + std::to_string(static_cast<long>(ms)) + "\n";
    run_.wait(ms);
  }
  std::string recorded;  // the driver script of what the finger did

 private:
  void note(const char* command, double x, double y) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %.1f %.1f\n", command, x, y);
    recorded += line;
  }
  testing_support::EngineHarness& run_;
  engine::Point finger_;
};

class SortRun : public scripts_test::GameHarness {
 public:
  explicit SortRun(const std::string& item = "apple", std::uint64_t seed = 1) : GameHarness(options(seed)) {
    boot();
    enter(item);
  }
  static scripts_test::GameOptions options(std::uint64_t seed) {
    scripts_test::GameOptions o;
    o.engine.seed = seed;
    return o;
  }
  void enter(const std::string& item) {
    if (item.empty())
      game->global.vegeName.reset();
    else
      game->global.vegeName = item;
    engine().scenes().gotoScene(SortingScene::kName, {.effect = "crossFade", .time = 250});
    wait(300);
  }
  SortingScene& s() { return sorter.s(); }
  Sorter sorter{*this};
};

}  // namespace sorting_test
