#pragma once
// The orchard played headless with a scripted finger: each step done as a child would, by taking the
// tool where it rests and moving the finger until the tool's working point lies on the zone.
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "game/scripts/orchard/HitMoleView.h"
#include "game/scripts/orchard/OrchardScene.h"
#include "tests/game/scripts/GameHarness.h"

namespace orchard_test {

using scripts::orchard::HitMoleView;
using scripts::orchard::OrchardScene;

using scripts_test::centre;

// Where a position detector's point test looks: the corner of the object's content bounds plus its own
// (unscaled) size times its anchor.
inline engine::Point anchorPoint(const engine::DisplayObject& obj) {
  const auto b = obj.contentBounds();
  return {b.xMin + obj.width() * obj.anchorX, b.yMin + obj.height() * obj.anchorY};
}

// The orchard of whatever run it is given, played as a child would; every command of the finger is also
// written down as a line of a driver script.
class OrchardPlayer : public scripts_test::RecordingFinger {
 public:
  explicit OrchardPlayer(testing_support::EngineHarness& run) : RecordingFinger(run) {}
  OrchardScene& o() {
    return *dynamic_cast<OrchardScene*>(run_.engine().scenes().getScene(OrchardScene::kName));
  }

  // --- the finger ---
  void pick(const engine::DisplayObject& tool) {
    finger_ = centre(tool);
    touch(finger_.x, finger_.y);
  }
  // Moves the finger until the point `at` gives lies on p, then holds it there for ms.
  void bring(const std::function<engine::Point()>& at, engine::Point p, double ms = 100) {
    const auto a = at();
    finger_.x += p.x - a.x;
    finger_.y += p.y - a.y;
    move(finger_.x, finger_.y);
    wait(ms);
  }
  void letGo() { release(finger_.x, finger_.y); }

  // --- the steps ---
  engine::Point load() { return anchorPoint(*o().shovelLoad.image); }
  engine::Point holePoint() { return {o().geometry().centerX, OrchardScene::kHoleY}; }
  engine::Point heapPoint() { return {OrchardScene::kHeapX, OrchardScene::kHeapY}; }
  // The step asked for starts 1000 ms later and its tool slides in over 1000 ms.
  void waitForTool() { wait(2100); }
  void dig() {
    pick(*o().shovel->group);
    for (int i = 0; i < 3; ++i) {
      bring([this] { return load(); }, holePoint());
      bring([this] { return load(); }, heapPoint());
    }
    letGo();
  }
  void plant() {
    pick(*o().sapling->group);
    bring([this] { return anchorPoint(*o().sapling->group); }, holePoint());
    letGo();
  }
  void fill() {
    pick(*o().shovel->group);
    for (int i = 0; i < 3; ++i) {
      bring([this] { return load(); }, heapPoint());
      bring([this] { return load(); }, holePoint());
    }
    letGo();
  }
  void tapCloud() {
    const auto c = centre(*o().blackCloud);
    tap(c.x, c.y);
  }
  engine::Point nozzle() { return anchorPoint(*o().spray.nozzleMist); }
  void sprayAll() {
    pick(*o().spray.sprite);
    for (const auto& p : OrchardScene::kDirtPoints) bring([this] { return nozzle(); }, p);
    letGo();
  }
  engine::Point blade() { return centre(*o().mower.blade); }
  // The blade over each tuft's row point: its zone reaches it whatever the tuft's offset.
  void mowAll() {
    pick(*o().mower.group);
    for (const auto& t : OrchardScene::kTuftRows) bring([this] { return blade(); }, {t.x, t.y - 4});
    letGo();
  }
  // Taps every hill every 250 ms for ms: a mole is out for longer, so none gets away.
  void hitMoles(double ms = 12000) {
    for (double t = 0; t < ms; t += 250) {
      for (const auto& p : HitMoleView::kHillPoints) tap(p.x, p.y - 20);
      wait(250);
    }
  }
  void pressNext() {
    const auto c = centre(*o().nextButton);
    tap(c.x, c.y);
  }
  // Every step, each tool let go once its work is done, up to the Next button.
  void playToNext() {
    waitForTool();
    dig();
    waitForTool();
    plant();
    waitForTool();
    fill();
    wait(1600);  // the cloud slides in
    tapCloud();
    wait(OrchardScene::kRainStepMs + 2100);
    sprayAll();
    wait(500 + 2100);  // the bottle hands over 500 ms after it is let go
    mowAll();
    wait(1100);
    hitMoles();
    wait(1500 + 1000 + 100);
  }

 private:
  engine::Point finger_;
};

class OrchardRun : public scripts_test::GameHarness, public OrchardPlayer {
 public:
  explicit OrchardRun(const std::string& item = "lemon", std::uint64_t seed = 1)
      : GameHarness(seeded(seed)), OrchardPlayer(static_cast<testing_support::EngineHarness&>(*this)) {
    boot();
    enter(item);
  }
  void enter(const std::string& item) { enterMiniGame(OrchardScene::kName, item); }
  using OrchardPlayer::move;
  using OrchardPlayer::release;
  using OrchardPlayer::tap;
  using OrchardPlayer::touch;
  using OrchardPlayer::wait;
};

}  // namespace orchard_test
