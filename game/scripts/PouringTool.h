// The pouring tools of the play scenes (seed bags, watering cans): a draggable picture that carries an
// invisible drop point, which the step's zones watch; held over a zone, the tool tips and pours.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/TrunelLib/kids-kit/PositionDetector.h"
#include "game/scripts/Tool.h"

namespace scripts {

class MiniGameScene;
class StepView;

struct PouringSpec {
  std::string image;
  double homeX = 0, homeY = 0;
  double anchorX = 0.5, anchorY = 0.5;
  double scale = 1;
  double offsetX = 0, offsetY = 0;    // from the finger
  double dropDx = 0, dropDy = 0;      // the drop point from the tool's position
  std::string tag;                    // of the tool's own tweens
  std::string emitter, particleType;  // what pours, from the spout
  double spoutDx = 0, spoutDy = 0;    // the spout from the tool's position
  double fallMsPerPx = 0;             // the particles' life per px down to the zone poured into
  double fallBaseMs = 0;              // and on top of that
};

struct PouringTool {
  // The picture in the scene's view at its home, a draggable tool with its hint on, sliding in from
  // beyond the right edge in 1000 ms; the drop point armed and placed.
  static PouringTool make(MiniGameScene& scene, const PouringSpec& spec);

  std::shared_ptr<engine::Image> image;
  std::shared_ptr<DraggableTool> tool;
  std::shared_ptr<engine::Rect> fertPosition;           // the drop point
  TrunelLib::kids_kit::PositionDetector* pd = nullptr;  // the zone poured into last
  bool taskOk = false;
  PouringSpec spec;
  engine::Timer startTimer, completeTimer;

  // The drag hooks, once the tool has its place: picked up, it arms its drop point, stops its hint and
  // comes to the front under the buttons; moved, the drop point and the spout's emitter follow, the
  // particles falling as far as the zone poured into. Its owner keeps the release.
  void installDrag(MiniGameScene& scene);
  // The drop point to its place beside the tool.
  void updateFertPosition() const;
  // Tips the tool to the angle in 200 ms (tagged with the tool's tag).
  void tip(engine::Engine& engine, double degrees) const;
  std::shared_ptr<TrunelLib::kids_kit::DetectorTarget>& target() const { return tool->target; }
  bool& armed() const { return tool->wateringActive(); }
  // A can's pour over the zone: tipped to the angle, and after startMs its emitter runs at the spout with
  // the looping sound on channel 2, until stopPour.
  void startPour(MiniGameScene& scene, TrunelLib::kids_kit::PositionDetector& zone, double degrees,
                 double startMs, const std::string& loopSound);
  // The pending start cancelled, tipped back, the emitter and channel 2 stopped.
  void stopPour(MiniGameScene& scene);
  // A can let go: the water stops; done, it leaves and hands the step over, else it glides home, tips
  // back and invites a touch again. The drop point then lies away from every zone.
  void releaseCan(MiniGameScene& scene, StepView& view, double x, double y);
  // Ends the pending pour start and end.
  void cancelTimers(engine::Engine& engine);
  // Two hint bounces, then the task is done: the next release ends the step.
  void taskComplete();
  // One pour over a zone that has fired: the tool tips; startMs later the emitter starts at the spout and
  // onStart runs; completeMs after the zone fired the tool tips back, the emitter stops, the zone ends for
  // good and onPoured runs. The timers belong to the tool.
  using ZoneHook = std::function<void(TrunelLib::kids_kit::PositionDetector&)>;
  // The zones' watch of the drop point: a zone it enters becomes `current` (its index) and goes to
  // `entered` when given; a zone it leaves goes to `left`.
  void watchZones(int& current, ZoneHook left, ZoneHook entered = nullptr) const;
  void pour(MiniGameScene& scene, TrunelLib::kids_kit::PositionDetector& zone, double startMs,
            double completeMs, ZoneHook onStart, ZoneHook onPoured);
  // The drop point has left a zone: only that zone's own pour breaks off, and the zone is always re-armed,
  // so a drop point that jumps from one zone straight into the next leaves both pourable.
  void leaveZone(MiniGameScene& scene, TrunelLib::kids_kit::PositionDetector& zone);
  // Let go: disarmed and not pouring; with its task done it leaves and the step ends, else it goes home,
  // hinting again.
  void release(MiniGameScene& scene, StepView& view, double x, double y);
  // Removed from the view with its drop point; its own tweens and timers end.
  void remove(engine::Engine& engine);
};

}  // namespace scripts
