#pragma once
#include <optional>
#include <string>

#include "engine/Display.h"
#include "game/TrunelLib/SceneHelper.h"
#include "game/TrunelLib/kids-kit/PositionDetector.h"

namespace scripts {

// What a kit button hands to its scene's buttonListener.
struct ButtonEvent {
  engine::DisplayObject* target = nullptr;
  std::string action;  // "home", "next", "confirm", "done", "exit-pop", "play", ...
};

// The base of every scene of the game: the hooks through which the shell, the kit, the overlays and the
// position detectors reach a scene. Each does nothing unless the scene gives it a body.
class SceneBase : public TrunelLib::SceneHelper, public TrunelLib::kids_kit::DetectorListener {
 public:
  // The back key, routed by the shell to the overlay showing, else to the current scene.
  virtual void onBackPressed() {}
  virtual bool buttonListener(const ButtonEvent&) { return false; }
  virtual void resumeUi(bool) {}
  virtual void onPurchaseItem(int) {}
  void update(TrunelLib::kids_kit::PositionDetector&) override {}
  virtual void prepareStep(const std::string&, std::optional<double> = std::nullopt) {}
  virtual void gameOver() {}

  // Set once the scene is shown; scenes act on the back key only while it is.
  bool backReady = false;
  // A per-visit guard against a second scene change during a cross-fade.
  bool bubbleSelected = false;
};

}  // namespace scripts
