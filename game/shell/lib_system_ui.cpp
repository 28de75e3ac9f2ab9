#include "game/shell/lib_system_ui.h"

#include "engine/Engine.h"
#include "game/shell/fields.h"

namespace shell {

LibSystemUi::LibSystemUi(engine::Engine& engine, const nlohmann::json& settings, DebugLog log)
    : engine_(engine) {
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
  events.addEventListener(kEvent, [&system, log](const nlohmann::json&) {
    log("immersive sticky");
    system.setSystemUiVisibility(kImmersiveSticky);
  });
  events.addEventListener("system", [&events](const nlohmann::json& e) {
    if (text_or(e, "type", "") == "applicationResume") events.dispatchEvent(kEvent);
  });
  events.dispatchEvent(kEvent);
}

int LibSystemUi::show_alert(std::string title, std::string message, std::vector<std::string> buttons,
                            std::function<void(int index)> listener) {
  if (!active_)
    return engine_.alerts().show(std::move(title), std::move(message), std::move(buttons),
                                 std::move(listener));
  auto& events = engine_.events();
  return engine_.alerts().show(std::move(title), std::move(message), std::move(buttons),
                               [&events, listener = std::move(listener)](int index) {
                                 if (listener) listener(index);
                                 events.dispatchEvent(kEvent);
                               });
}

int native_alert(engine::Engine& engine, LibSystemUi* system_ui, std::string title, std::string message,
                 std::vector<std::string> buttons, std::function<void(int index)> listener) {
  if (system_ui)
    return system_ui->show_alert(std::move(title), std::move(message), std::move(buttons),
                                 std::move(listener));
  return engine.alerts().show(std::move(title), std::move(message), std::move(buttons), std::move(listener));
}

}  // namespace shell
