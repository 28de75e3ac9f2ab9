#include "app/Run.h"

#include <iostream>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/Game.h"
#include "game/shell/Main.h"
#include "game/shell/dev_tools.h"

namespace app {

namespace {
// The game of the run; its start-up goes to the title 250 ms later.
std::unique_ptr<game::Game> boot(engine::Engine& engine, const std::string& edition) {
  auto game = std::make_unique<game::Game>(engine, edition.empty() ? "play" : edition);
  engine.start();
  shell::load_main(*game);
  return game;
}

// What needs the run's renderer: the developer tools' screenshots (the screen as drawn, or one object)
// and the texture figures of the system information.
void give_renderer(game::Game& game, engine::Engine& engine, engine::Renderer& renderer) {
  game.dev_tools.set_capture(
      [&engine, &renderer](const engine::DisplayObject* object, const std::filesystem::path& file) {
        renderer.draw(engine.stage());
        return object ? renderer.saveObject(*object, file) : renderer.saveFrame(file);
      });
  engine.system().setGraphicsInfo([&renderer] { return renderer.graphicsInfo(); });
}

int play_script(engine::Driver& driver, const std::filesystem::path& script) {
  if (auto error = driver.runScript(script)) {
    std::cerr << "plantivo: " << script.string();
    if (error->line > 0) std::cerr << " line " << error->line;
    std::cerr << ": " << error->message << "\n";
    return 1;
  }
  return 0;
}

int fatal_status(engine::Engine& engine) {
  if (!engine.errors().fatal()) return 0;
  std::cerr << "plantivo: unhandled error: " << engine.errors().fatalError()->message << "\n";
  return 1;
}
}  // namespace

int run(const AppConfig& app) {
  AppConfig config = app;
  config.engine.userAgent = game::kProductName;
  // Made in this order and ended in the reverse one, after the exit event: the game (whose exit
  // handlers and developer-tools capture use the renderer) goes before the renderer and the window,
  // they before the engine.
  engine::Engine engine(config.engine);
  std::unique_ptr<engine::WindowRunner> window;
  std::unique_ptr<engine::Renderer> offscreen;
  engine::Renderer* renderer = nullptr;
  if (config.engine.headless) {
    offscreen = engine::Renderer::offscreen(engine.screen(), engine.files(), engine.log());
    renderer = offscreen.get();
  } else {
    window = std::make_unique<engine::WindowRunner>(engine, game::kProductName);
    // Without a display the window would be an invisible game that runs for ever.
    if (!window->open() || !window->visible()) {
      std::cerr << "plantivo: there is no display to show the game on.\n"
                   "Play it headless instead, from a driver script (docs/driver.md):\n"
                   "  plantivo --headless --script FILE\n";
      return 1;
    }
    renderer = &window->renderer();
  }
  engine.stage().setTextMetrics(renderer->textMetrics());
  std::unique_ptr<game::Game> game = boot(engine, config.edition);
  give_renderer(*game, engine, *renderer);

  int status = 0;
  if (config.script) {
    engine::Driver::Stepper stepper;
    if (window) stepper = [&window](double ms) { window->runFor(ms); };
    engine::Driver driver(engine, *renderer, stepper);
    status = play_script(driver, *config.script);
  } else if (window) {
    window->run();
  }
  engine.exit();
  game.reset();
  return status != 0 ? status : fatal_status(engine);
}

}  // namespace app
