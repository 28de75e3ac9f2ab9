/*
 * Puts a black, touch-swallowing cover on the stage and takes it away on the first of several
 * signals. create builds the cover and calls start(true), which registers the listeners and
 * timers; each of them ends in close, which destroys the object. start(false) undoes the
 * registrations, both on destruction and before each new start.
 */
#include "game/lib_ads/ad_loading_screen.h"

#include "engine/Engine.h"
#include "game/shell/fields.h"

namespace lib_ads {

AdLoadingScreen::AdLoadingScreen(shell::LibObject& lib, const shell::ObjectParams& params,
                                 std::function<void()> on_destroyed)
    : ManagedObject(lib, params), on_destroyed_(std::move(on_destroyed)) {}

AdLoadingScreen::~AdLoadingScreen() { start(false); }

void AdLoadingScreen::create() {
  auto& engine = lib().engine();
  const auto& screen = engine.screen();
  auto bg =
      engine.stage().newRect(group().get(), 0, 0, screen.actualContentWidth(), screen.actualContentHeight());
  bg->setFillColor(0, 0, 0, 1);
  bg->name = "bg";
  items["bg"] = bg;
  group()->name = "ad_loading_screen";
  group()->x = engine::Screen::kContentWidth / 2.0;
  group()->y = engine::Screen::kContentHeight / 2.0;
  group()->toFront();
  start(true);
}

// Clears the old registrations first whatever the argument, so a repeated start leaves no doubled
// listener or timer. Turning on needs an object already held by a shared pointer, because of
// shared_from_this.
void AdLoadingScreen::start(bool on) {
  auto& engine = lib().engine();
  cancel_timer("add_touch");
  cancel_timer("auto_close");
  if (touch_listener_)
    if (auto it = items.find("bg"); it != items.end() && it->second.display())
      it->second.display()->removeListener(touch_listener_);
  for (auto id : {close_listener_, video_listener_})
    if (id) engine.events().removeEventListener(id);
  touch_listener_ = close_listener_ = video_listener_ = 0;
  if (!on) return;

  std::weak_ptr<AdLoadingScreen> self = std::static_pointer_cast<AdLoadingScreen>(shared_from_this());
  auto close_self = [this] { close(); };  // bound to the cover: it never outlives it
  if (auto* bg = items["bg"].display())
    touch_listener_ = bg->addTouchListener([self](const engine::TouchEvent& e) {
      auto cover = self.lock();
      // A touch at 300 ms is swallowed without effect, while one at 700 ms closes, since the
      // add_touch timer has set can_close_ by then.
      if (cover && e.phase == engine::TouchPhase::Began && cover->can_close_) cover->close();
      return true;  // nothing below the cover sees the touch
    });
  close_listener_ = engine.events().addEventListener("interstitialClose", self,
                                                     [close_self](const nlohmann::json&) { close_self(); });
  video_listener_ =
      engine.events().addEventListener("rewarded_video_event", self, [close_self](const nlohmann::json& e) {
        if (shell::text_or(e, "action", "") == "playback_ended") close_self();
      });
  timers["add_touch"] = engine.timers().performWithDelay(self, kAddTouchMs, [this] { can_close_ = true; });
  timers["auto_close"] = engine.timers().performWithDelay(self, kAutoCloseMs, close_self);
}

void AdLoadingScreen::close() {
  // Several signals may arrive for one cover; those after the first find it destroyed and do
  // nothing.
  if (destroyed()) return;
  auto keep = shared_from_this();  // the owner forgets the cover while it is being destroyed
  destroy();
}

void AdLoadingScreen::on_destroy() {
  lib().log("destroy ad loading screen");
  start(false);
  // The callback is moved into a local, so it stays alive through its own call even if that call
  // lets go of the cover.
  if (auto done = std::move(on_destroyed_)) done();
}

}  // namespace lib_ads
