#pragma once
#include <memory>
#include <string>

#include "engine/Events.h"
#include "engine/Timers.h"
#include "game/shell/debug_log.h"

namespace engine {
class Group;
class Scene;
}  // namespace engine
namespace game {
class Game;
}

namespace shell {

// What the shell calls of the subsystems above it: their start-up modules, called by the start in its
// order, the scenes, the back key and the effect behind a finished popup. Each does nothing here: the
// game answers them with the subsystems it has.
class StartModules {
 public:
  virtual ~StartModules() = default;
  // The particle-effects library, published with its own debug output switched off.
  virtual void publish_particles() {}
  // The remote configuration: a request object made with new_config, then get_config.
  virtual void get_remote_config() {}
  // The attribution service's init.
  virtual void init_singular() {}
  // The ad mediation core, published as lib_ads; loading it arms its own init 1000 ms later.
  virtual void load_lib_ads() {}
  // The game's scenes, registered with the engine's scene manager when `main` is loaded.
  virtual void register_scenes() {}
  // The back key, handed to the overlay showing, else to the current scene.
  virtual void back_pressed(engine::Scene&) {}
  // The stars behind a finished popup, in parent, and their end when the popup goes.
  virtual void load_popup_effect(engine::Group* /*parent*/) {}
  virtual void clean_up_popup_effect() {}
};

// The program's entry: fixes the order in which everything comes up, owns the back key for the whole run
// and hands the screen to the title scene. Loaded once per run; the start runs 250 ms after the load.
class Main {
 public:
  enum class State { Loaded, Started, Entered };
  static constexpr double kStartDelayMs = 250;
  static constexpr const char* kFirstScene = "scripts.FirstScreenScene";

  // At load: the scenes are registered, the screen helpers and immersive mode set up, and the start armed.
  explicit Main(game::Game& game);
  ~Main();
  Main(const Main&) = delete;
  Main& operator=(const Main&) = delete;

  State state() const { return state_; }

 private:
  void start();
  void main_entry();
  // Whether the key event was consumed.
  bool on_key(const engine::KeyEvent& event);

  game::Game& game_;
  DebugLog log_;
  State state_ = State::Loaded;
  engine::Timer start_timer_;
  engine::ListenerId key_listener_ = 0;
};

// Loads `main` into the game (the program's boot); the start follows 250 ms later on the game's clock.
Main& load_main(game::Game& game);

}  // namespace shell
