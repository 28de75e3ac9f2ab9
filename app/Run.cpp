#include "app/Run.h"

#include <iostream>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/demo/DemoScene.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace app {

namespace {
// What the program shows first.
void boot(engine::Engine& engine) {
  engine.scenes().add(engine::DemoScene::kName, std::make_unique<engine::DemoScene>());
  engine.start();
  engine.scenes().gotoScene(engine::DemoScene::kName);
}

int play_script(engine::Driver& driver, const std::filesystem::path& script) {
  if (auto error = driver.run_script(script)) {
    std::cerr << "plantivo: " << script.string();
    if (error->line > 0) std::cerr << " line " << error->line;
    std::cerr << ": " << error->message << "\n";
    return 1;
  }
  return 0;
}

int fatal_status(engine::Engine& engine) {
  if (!engine.errors().fatal()) return 0;
  std::cerr << "plantivo: unhandled error: " << engine.errors().fatal_error()->message << "\n";
  return 1;
}
}  // namespace

int run(const AppConfig& config) {
  engine::Engine engine(config.engine);
  int status = 0;
  if (config.engine.headless) {
    auto renderer = engine::Renderer::offscreen(engine.screen(), engine.files(), engine.log());
    engine.stage().set_text_metrics(renderer->fonts());
    boot(engine);
    if (config.script) {
      engine::Driver driver(engine, *renderer);
      status = play_script(driver, *config.script);
    }
  } else {
    engine::WindowRunner window(engine);
    if (!window.open()) {
      std::cerr << "plantivo: can't open a window (run with --headless where there is no display)\n";
      return 1;
    }
    engine.stage().set_text_metrics(window.renderer().fonts());
    boot(engine);
    if (config.script) {
      engine::Driver driver(engine, window.renderer(), [&window](double ms) { window.run_for(ms); });
      status = play_script(driver, *config.script);
    } else {
      window.run();
    }
  }
  engine.exit();
  return status != 0 ? status : fatal_status(engine);
}

}  // namespace app
