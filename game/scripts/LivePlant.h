// A plant that grows on one spot through its phases (seedling, young plant, plant with its crop, ...):
// the phases are stacked at the same place, one shown at a time, and each growth step cross-fades from
// one to the next while the new phase's fruits pop up.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"

namespace engine {
class Physics;
}

namespace scripts {

class KitScene;
class ProgressBar;

// One phase as its owner builds it: the object (inserted where it belongs) and the fruits or flowers that
// pop up when the plant grows into it, built scaled down.
struct PlantPhase {
  engine::ObjectPtr object;
  std::vector<engine::ObjectPtr> fruits;
};

// What a scene offers that harvests its live plants by a tap. No scene of the game sets harvestReady, so
// there a tap on a plant passes on to what lies beneath.
struct PlantHarvest {
  bool harvestReady = false;
  engine::Physics* physics = nullptr;
  engine::ObjectPtr basket;       // the thrown produce lands in it
  engine::ObjectPtr basketFront;  // comes to the front so the produce falls behind it
  int harvest = 0;
  int holes = 0;
  std::shared_ptr<ProgressBar> progress2;
  std::function<void()> gameOver, onFirstVegeCollected;
};

class LivePlant : public std::enable_shared_from_this<LivePlant> {
 public:
  using PhaseBuilder = std::function<PlantPhase(int phase)>;

  // The stake beside the plant (shown when asked), then the owner's phases 1..phaseCount at (x, y), the
  // phases after the first transparent. The plant listens to taps on its first phase with collectVege.
  static std::shared_ptr<LivePlant> createLivePlant(KitScene& scene, const std::string& item, double x,
                                                    double y, bool stickVisible, double scale, int phaseCount,
                                                    const PhaseBuilder& makePhase,
                                                    PlantHarvest* harvest = nullptr);

  // Phase n alone at alpha 1, every other at 0.01 (0: all at 0.01); ripe at ripePhase.
  void setPlantedPhase(int n);
  void ripe() { setPlantedPhase(ripePhase); }
  // The phase before the ripe one alone.
  void halfRipe() { setPlantedPhase(ripePhase - 1); }
  // One step of growth: the phase shown fades out over time after delay, the next fades in after delay2
  // (delay when absent) and its fruits grow; growPhase moves on at once. Nothing once at ripePhase.
  void grow(double time, double delay, std::optional<double> delay2 = std::nullopt);
  // Every fruit of phase `phase` (1-based) scales to 1 in time, each after delay plus 30..3000 ms.
  void growFruits(int phase, double time, double delay);
  void bounce(double delay);
  void hint();
  void createHintTimer();
  void cancelHintTimer();
  // The tap handler; consumes the tap only while the scene's harvest is ready.
  bool collectVege();

  int phaseCount() const { return static_cast<int>(trees.size()); }
  const engine::ObjectPtr& object() const { return trees.front().object; }

  std::shared_ptr<engine::Image> stick;
  std::vector<PlantPhase> trees;  // phase 1 first
  int growPhase = 1;
  // The phase in which the plant is ripe and stops growing: the last one, unless a later phase shows
  // the plant once it has been picked.
  int ripePhase = 0;
  bool isRipe = false;
  bool collected = false;
  std::string vegeNameTail;
  std::vector<engine::Tween> transitions;
  engine::Timer hintTimer;

 private:
  LivePlant(KitScene& scene, std::string item) : scene_(scene), item_(std::move(item)) {}
  KitScene& scene_;
  std::string item_;
  PlantHarvest* harvest_ = nullptr;
};

}  // namespace scripts
