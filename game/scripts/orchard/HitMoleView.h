// The orchard's last step: moles pop out of four hills on the lawn, one or two every 1500 ms, and the
// player taps them; the sixth hit sends every mole in and, 1500 ms later, ends the orchard's steps.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/Display.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"
#include "game/scripts/MiniGameScene.h"

namespace scripts::orchard {

class HitMoleView : public StepView {
 public:
  static constexpr const char* kTag = "hitMoleView";
  static constexpr int kHits = 6;
  static constexpr double kWaveMs = 1500;
  static constexpr double kMoleUpMs = 1000;
  static constexpr double kSink = 15;  // how far a mole hides below its hill
  static constexpr std::array<engine::Point, 4> kHillPoints = {
      {{112, 290}, {176, 276}, {309, 290}, {361, 272}}};

  struct Hill {
    std::shared_ptr<engine::Group> group;
    std::shared_ptr<engine::Rect> zone;  // the 60 x 60 tap zone
    std::shared_ptr<engine::Image> moleBack, hill, moleFront, grass;
    engine::Point point;
    bool moleOut = false;
    std::vector<engine::Tween> tweens;  // the mole's pending moves
  };

  void prepare(MiniGameScene& scene) override;
  void cleanUp() override;
  void gameOver() override;

  // The hill's picture grows in and its grass fades in; the moles hide.
  void appear(Hill& hill);
  // Sends the hill's mole out after delay (it goes back 1000 ms later) or in at once.
  void moveOut(Hill& hill, bool out, double delay = 0);
  // The mole hides and the hill fades away.
  void destroy(Hill& hill);
  void onKilled(Hill& hill);
  // A tap on the hill's zone: a hit while its mole is out.
  void tapped(Hill& hill);
  // One wave: one or two moles out, each on a hill without one.
  void wave();

  std::vector<std::unique_ptr<Hill>> hills;
  int hits = 0;
  bool finished = false;
  engine::Timer moleTimer;

 private:
  Hill& makeHill(engine::Point point);
  int random(int lo, int hi) const;
};

}  // namespace scripts::orchard
