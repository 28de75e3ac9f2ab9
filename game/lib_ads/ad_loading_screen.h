#pragma once
#include <functional>

#include "engine/Events.h"
#include "game/shell/lib_object.h"

namespace lib_ads {

// The black cover over the whole screen while a full-screen ad starts: it swallows every touch and goes
// away when the ad closes ("interstitialClose", or "rewarded_video_event" with "playback_ended"), on a
// touch once 500 ms have passed, or after 2000 ms at the latest.
class AdLoadingScreen : public shell::ManagedObject {
 public:
  static constexpr double kAddTouchMs = 500;
  static constexpr double kAutoCloseMs = 2000;

  AdLoadingScreen(shell::LibObject& lib, const shell::ObjectParams& params,
                  std::function<void()> on_destroyed);
  ~AdLoadingScreen() override;

  void create() override;
  void on_destroy() override;
  // Destroys the cover (safe from inside its own handlers and more than once).
  void close();
  bool can_close() const { return can_close_; }

 private:
  void start(bool on);

  std::function<void()> on_destroyed_;
  bool can_close_ = false;
  engine::ListenerId touch_listener_ = 0;
  engine::ListenerId close_listener_ = 0;
  engine::ListenerId video_listener_ = 0;
};

}  // namespace lib_ads
