#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/shell/debug_log.h"

namespace engine {
class Engine;
}

namespace shell {

// Keeps Android devices from `lib_system_ui_min_api` on in immersive-sticky mode: at once, whenever the
// event "setAndroidSystemUiVisibility" is raised, on every resume and after every dismissed native alert.
class LibSystemUi {
 public:
  static constexpr const char* kEvent = "setAndroidSystemUiVisibility";
  static constexpr const char* kImmersiveSticky = "immersiveSticky";

  LibSystemUi(engine::Engine& engine, const nlohmann::json& settings, DebugLog log);

  bool active() const { return active_; }

  // The game's native alert: the engine's, and on an immersive device the mode is applied again once the
  // caller's own listener (if any) has run.
  int show_alert(std::string title, std::string message, std::vector<std::string> buttons,
                 std::function<void(int index)> listener = {});

 private:
  engine::Engine& engine_;
  bool active_ = false;
};

// The native alert through the immersive-mode wrapper when it is loaded, else the engine's own.
int native_alert(engine::Engine& engine, LibSystemUi* system_ui, std::string title, std::string message,
                 std::vector<std::string> buttons, std::function<void(int index)> listener = {});

}  // namespace shell
