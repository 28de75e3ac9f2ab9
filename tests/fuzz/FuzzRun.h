#pragma once
// What every fuzz target feeds one input through: a fresh headless engine over an empty documents
// directory, its network answering every request with one body, and the game object once asked for.
// Everything is built and torn down per input, so no input sees another's state, and nothing waits on
// real time or the real network.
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
#include "game/Game.h"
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

 private:
  engine::HttpResponse respond(const engine::HttpRequest& request) const;
  std::vector<std::pair<engine::HttpRequestId, engine::HttpRequest>> waiting_;
};

// Answers an address containing `part` with `body`, an image address (".png") with a small PNG, and
// anything else with a network error.
Answers service_answers(std::string part, std::string body);

// The text of a fixture file (tests/fixtures/...), with "{{host}}" standing for the maker's services.
std::string fixture(const std::filesystem::path& relative);

class FuzzRun {
 public:
  // device: the device profile; debug: the game's debug setting (its extra checks and log lines run,
  // the log stays muted).
  explicit FuzzRun(std::string device = "simulator", bool debug = true);
  ~FuzzRun();
  FuzzRun(const FuzzRun&) = delete;
  FuzzRun& operator=(const FuzzRun&) = delete;

  engine::Engine& engine() { return *engine_; }
  // Made on first use.
  game::Game& game();
  const std::filesystem::path& documents() const { return documents_.path(); }
  void write_document(std::string_view name, std::string_view bytes) const;

  void answer(Answers answers) { network_->answers = std::move(answers); }
  // Every request from here on gets this body.
  void answer_all(std::string_view body);
  // Whole frames of the loop, answers delivered on the way.
  void frames(int n);

 private:
  testing_support::TempDir documents_;
  testing_support::TempDir resources_;
  bool debug_;
  FuzzNetwork* network_ = nullptr;  // owned by the engine
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::Game> game_;
};

}  // namespace fuzz
