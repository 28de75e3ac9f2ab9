/*
 * Gives a test one engine and game on a virtual clock in a temporary folder, and records what they
 * print and which analytics events they send. A test builds a ShellRun, drives it through engine()
 * and game, then reads the recorded lines, events and files.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/Game.h"
#include "support/TestPaths.h"

namespace shell_test {

inline constexpr double kEpoch = 1'700'000'000;

struct RunOptions {
  std::string edition = "play";
  bool debug = false;
  std::string device = "simulator";
};

// One engine and one game over a fresh documents directory, with every printed line recorded.
class ShellRun {
 public:
  // Passing a documents folder lets a later run start from the files an earlier one left;
  // otherwise the run uses its own dir_.
  explicit ShellRun(RunOptions options = {}, const std::filesystem::path* documents = nullptr)
      : engine_(config(options, documents ? *documents : dir_.path())) {
    // Tapped before the game exists, so lines printed by its constructor are recorded too.
    engine_.log().setTap([this](std::string_view line) { lines.emplace_back(line); });
    game = std::make_unique<game::Game>(engine_, options.edition);
    // Release runs are muted by the game; the tests read their lines all the same.
    engine_.log().setMuted(false);
    engine_.events().addEventListener("analytics_event",
                                      [this](const nlohmann::json& e) { analytics_events.push_back(e); });
  }

  // The game is declared before engine_ and would otherwise outlive it, so it is released here
  // first.
  ~ShellRun() { game.reset(); }
  // The tap and the listener capture this, so a copy would still record into the original.
  ShellRun(const ShellRun&) = delete;
  ShellRun& operator=(const ShellRun&) = delete;

  engine::Engine& engine() { return engine_; }
  const std::filesystem::path& documents() const { return engine_.config().documents; }
  std::string file(const std::string& name) const {
    return engine::Files::read(documents() / name).value_or("<missing>");
  }
  // Compares whole lines: "no vote dialog" does not count as "vote dialog".
  bool printed(const std::string& line) const {
    for (const auto& l : lines)
      if (l == line) return true;
    return false;
  }
  bool printed_containing(const std::string& part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> lines;
  std::vector<nlohmann::json> analytics_events;
  std::unique_ptr<game::Game> game;

 private:
  static engine::EngineConfig config(const RunOptions& o, const std::filesystem::path& documents) {
    engine::EngineConfig c;
    c.environment = {};  // the machine's locale stays out of the tests
    c.headless = true;
    c.documents = documents;
    c.device = o.device;
    c.debug = o.debug;
    c.epoch = kEpoch;
    c.seed = 1;
    return c;
  }
  // Must stay above engine_, whose configuration takes its path.
  testing_support::TempDir dir_;
  engine::Engine engine_;
};

}  // namespace shell_test
