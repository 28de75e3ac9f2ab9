/*
 * Assembles the toolkit's helpers around one engine and ties the game state's loading and saving
 * to the application's life cycle. Construction makes the helpers; start then loads the state and
 * subscribes to system events until destruction.
 */
#include "game/TrunelLib/Helper.h"

#include <sstream>

#include "engine/Engine.h"

namespace TrunelLib {
namespace {

ScreenGeometry printed(engine::Log& log, const ScreenGeometry& g) {
  std::ostringstream line;
  line << "screenWidth: " << g.screenWidth << ", screenHeight: " << g.screenHeight << ", left: " << g.left
       << ", top: " << g.top << ", right: " << g.right << ", bottom: " << g.bottom
       << ", centerX: " << g.centerX << ", centerY: " << g.centerY;
  log.print(line.str());
  return g;
}

}  // namespace

// Members initialise in declaration order, which matters here: GraphicsHelper keeps a reference to
// geometry, and profile is built from data.
Helper::Helper(engine::Engine& engine, std::function<bool()> soundOn)
    : geometry(printed(engine.log(), screen_geometry(engine.screen()))),
      AudioUtils(engine.audio(), engine.files(), engine.log(), engine.random(), std::move(soundOn)),
      GraphicsHelper(engine.stage(), engine.log(), geometry),
      WidgetHelper(engine),
      EditorHelper(engine),
      data(engine.files(), engine.log(), engine.clock()),
      profile(data),
      engine_(engine) {}

void Helper::start(GameState& global) {
  // A non-zero listener id marks start as done, so a second call neither reloads nor subscribes
  // again.
  if (lifeCycle_ != 0) return;
  global.load();
  // The state is captured by reference and must outlive this subscription.
  lifeCycle_ = engine_.events().addEventListener("system", [&global](const nlohmann::json& event) {
    const std::string type = event.value("type", "");
    if (type == "applicationSuspend" || type == "applicationExit") global.save();
  });
}

Helper::~Helper() {
  if (lifeCycle_ != 0) engine_.events().removeEventListener(lifeCycle_);
}

}  // namespace TrunelLib
