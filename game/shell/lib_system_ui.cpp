/*
 * Sends each request for immersive mode through one event, whose listener sets the system UI
 * visibility; start-up, resume and closed alerts merely raise it.
 */
#include "game/shell/lib_system_ui.h"

#include "engine/Engine.h"
#include "game/shell/fields.h"

namespace shell {

LibSystemUi::LibSystemUi(engine::Engine& engine, const nlohmann::json& settings, DebugLog log) {
  auto& system = engine.system();
  if (system.platform() != "android") {
    log("not an Android device: no immersive mode");
    return;
  }
  const int api = system.info().androidApiLevel;
  const double min_api = number_or(settings, "lib_system_ui_min_api", 29);
  if (api < min_api) {
    log("API level " + std::to_string(api) + " is below " + std::to_string(static_cast<int>(min_api)));
    return;
  }
  active_ = true;
  auto& events = engine.events();
  // The log is copied because the listener outlives this constructor; the system is held by
  // reference and must outlive the listener.
  events.addEventListener(kEvent, [&system, log](const nlohmann::json&) {
    log("immersive sticky");
    system.setSystemUiVisibility(kImmersiveSticky);
  });
  events.addEventListener("system", [&events](const nlohmann::json& e) {
    if (text_or(e, "type", "") == "applicationResume") events.dispatchEvent(kEvent);
  });
  // A native alert takes the system UI back: every closed alert applies the mode again, after its listener.
  engine.alerts().setClosedHook([&events] { events.dispatchEvent(kEvent); });
  // Must come after the listener is added, since this dispatch applies the mode for the first
  // time.
  events.dispatchEvent(kEvent);
}

}  // namespace shell
