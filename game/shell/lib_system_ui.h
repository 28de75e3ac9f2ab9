#pragma once
#include <nlohmann/json.hpp>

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

 private:
  bool active_ = false;
};

}  // namespace shell
