#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Alerts.h"
#include "engine/Clock.h"
#include "engine/Errors.h"
#include "engine/Events.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Permissions.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Stage.h"
#include "engine/System.h"
#include "engine/Timers.h"
#include "engine/Tweens.h"
#include "engine/audio/Audio.h"
#include "engine/net/Http.h"
#include "engine/plugins/Plugins.h"

namespace engine {

struct EngineConfig {
  bool headless = true;
  std::filesystem::path documents;  // made when missing
  std::filesystem::path resources;  // the asset pack
  std::string device = "simulator";
  bool debug = false;
  std::optional<std::uint64_t> seed;  // default: from the epoch
  std::optional<double> epoch;        // default: the system clock at start
  std::string services;               // "" or the maker services' override URL
  double scale = 0;                   // window/surface = design area x scale; 0: 2 in a window, 1 headless
  int fps = 60;
  // The HTTP User-Agent: the program's product name ("": none).
  std::string userAgent;
  // Tests swap the network for a scripted transport; default: libcurl.
  std::function<std::unique_ptr<HttpTransport>()> make_http_transport;
  // Default: a null audio backend headless, the sound device in a window.
  std::optional<Audio::Backend> audio_backend;
  // Where the device's language and locale come from: the desktop's own locale by default.
  Environment environment = process_environment();
};

// One run of the platform: the clock and everything that runs on it. Everything happens on the thread
// that calls frame(); work finishing elsewhere (network answers, finished sounds, posted calls) is
// delivered during a frame.
class Engine {
 public:
  static constexpr int kDesignWidth = 704;
  static constexpr int kDesignHeight = 360;

  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  const EngineConfig& config() const { return config_; }
  Log& log() { return log_; }
  Errors& errors() { return errors_; }
  Clock& clock() { return clock_; }
  Timers& timers() { return timers_; }
  Tweens& tweens() { return tweens_; }
  Events& events() { return events_; }
  Screen& screen() { return screen_; }
  Stage& stage() { return stage_; }
  Input& input() { return input_; }
  SceneManager& scenes() { return *scenes_; }
  Files& files() { return files_; }
  System& system() { return system_; }
  Alerts& alerts() { return alerts_; }
  Permissions& permissions() { return permissions_; }
  std::mt19937& random() { return random_; }
  PluginRegistry& plugins() { return plugins_; }
  Http& http() { return http_; }
  Audio& audio() { return audio_; }

  // Runs fn at the start of the next frame.
  void post(std::function<void()> fn);

  double frameMs() const { return 1000.0 / config_.fps; }
  // One loop turn: posted work, timers, tweens, sprites, then the per-frame event.
  void frame(double dt_ms);
  // Headless: whole frames until ms have passed (a remainder carries over to the next call).
  void advance(double ms);

  // System events. resume() moves the epoch on by the time the program was away.
  void start();  // "applicationStart"
  void suspend();
  void resume(double seconds_away);
  void exit();  // "applicationExit", then the loop ends
  void requestExit() { exit_requested_ = true; }
  bool exitRequested() const { return exit_requested_ || errors_.fatal(); }

 private:
  EngineConfig config_;
  Log log_;
  Errors errors_;
  Clock clock_;
  Timers timers_;
  Tweens tweens_;
  Events events_;
  Screen screen_;
  Files files_;
  System system_;
  Stage stage_;
  Input input_;
  Alerts alerts_;
  Permissions permissions_;
  PluginRegistry plugins_;
  Http http_;
  Audio audio_;
  std::unique_ptr<SceneManager> scenes_;
  std::mt19937 random_;
  std::vector<std::function<void()>> posted_;
  double carry_ms_ = 0;
  bool exit_requested_ = false;
  bool exited_ = false;
};

}  // namespace engine
