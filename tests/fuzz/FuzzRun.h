#pragma once
// What every fuzz target feeds its input through: one headless engine and one game per process, over a
// documents directory of their own, with a network answering every request from the target's script;
// nothing waits on real time or the real network. Building them costs far more than most inputs, so
// FuzzRun::clean() brings the same run back to its start for every input instead: the game's modules
// that an input loaded are ended (their timers, listeners and views with them), the game's tables are
// restored, the documents directory is emptied, the network forgets its script and the clock starts
// again. No input may see another's leftovers: the corpus replays run every corpus forwards and
// backwards, and ./dev fuzz checks that the corpus run twice, in both orders, covers what it covers once.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/plugins/Plugins.h"
#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
#include "game/shell/lib_overlay.h"
#include "support/TestPaths.h"

namespace fuzz {

inline std::string_view input_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The body of the answer to an address (status 200), or nothing for a network error.
using Answers = std::function<std::optional<std::string>(const std::string& url)>;

// The network of a fuzz run: every request is answered at the next poll, from the answers set (a
// network error while there are none); a download gets the body as its file.
class FuzzNetwork : public engine::HttpTransport {
 public:
  Answers answers;

  void start(engine::HttpRequestId id, const engine::HttpRequest& request) override;
  void cancel(engine::HttpRequestId id) override;
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> poll() override;
  // No request waiting, no answers, none asked.
  void reset();
  // The addresses asked for since the last reset, in order.
  const std::vector<std::string>& asked() const { return asked_; }

 private:
  engine::HttpResponse respond(const engine::HttpRequest& request) const;
  std::vector<std::pair<engine::HttpRequestId, engine::HttpRequest>> waiting_;
  std::vector<std::string> asked_;
};

// Answers an address containing `part` with `body`, an image address (".png") with a small PNG, and
// anything else with a network error.
Answers service_answers(std::string part, std::string body);

// The text of a fixture file (tests/fixtures/...), with "{{host}}" standing for the maker's services
// ("" when there is no such file), read once per process.
const std::string& fixture(const std::filesystem::path& relative);

class FuzzRun {
 public:
  // The process's run on the device profile given, as it started: made on first use, brought back on
  // every later one (made again for another device, or when an input ended the engine's loop).
  static FuzzRun& clean(const std::string& device = "simulator");
  // The process's run with only its documents directory emptied and its network reset, for a reader
  // that changes nothing else: what it reads into is replaced whole. Saves the rest of clean()'s work.
  static FuzzRun& documents_emptied();
  // The run the last input went through; null before the first.
  static FuzzRun* last();

  ~FuzzRun();
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

  engine::Engine& engine() { return *engine_; }
  // The game runs with its debug setting on (its extra checks and log lines run, the log stays muted).
  game::Game& game() { return *game_; }
  const std::filesystem::path& documents() const { return documents_.path(); }
  void write_document(std::string_view name, std::string_view bytes) const;

  void answer(Answers answers) { network_->answers = std::move(answers); }
  // Every request from here on gets this body.
  void answer_all(std::string_view body);
  // Whole frames of the loop, answers delivered on the way.
  void frames(int n);
  // The frames that take at least ms.
  void wait(double ms);

  // What the input did that the next one could see: the addresses it asked for, the files it left in
  // the documents directory (names, sizes and a hash of their bytes), the timers still running and the
  // display objects on the stage. The same input makes the same trace whatever ran before it.
  std::string trace() const;

 private:
  explicit FuzzRun(std::string device);
  // False when the run can't be brought back (its loop has ended).
  bool reset();
  void empty_documents() const;
  void end_game_modules();

  // What the game's tables held when it was made.
  struct GameTables {
    nlohmann::json zelmor_settings, session, curr_lang, Str, font;
    std::string suffix;
    bool key_event_blocked = false, notifications_init_blocked = false;
    shell::ScreenOrigin screen_origin;
    std::vector<double> x_points, y_points;
    double background_width = 0, background_height = 0;
    lib_ads::AdapterModules adapters;

    static GameTables of(const game::Game& game);
    void restore(game::Game& game) const;
  };

  std::string device_;
  testing_support::TempDir documents_;
  testing_support::TempDir resources_;
  FuzzNetwork* network_ = nullptr;  // owned by the engine
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Game> game_;
  // The engine's plugins before the game installed its own.
  std::optional<engine::PluginRegistry> plugins_at_start_;
  GameTables tables_;
};

}  // namespace fuzz
