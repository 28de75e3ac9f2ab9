#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "support/TestPaths.h"

namespace testing_support {

struct EngineOptions {
  std::string device = "simulator";
  double scale = 1;  // the offscreen surface is the 704 x 360 design area times this
  double epoch = 1'700'000'000;
  std::uint64_t seed = 1;
  bool debug = false;
  std::string services;
  std::optional<std::filesystem::path> resources;  // default: the asset pack
  // A documents directory the harness leaves behind, for runs one after another; default: a fresh one.
  std::optional<std::filesystem::path> documents;
  // The network; default: libcurl.
  std::function<std::unique_ptr<engine::HttpTransport>()> make_http_transport;
  // The desktop's environment the engine sees (its locale variables); none by default, whatever the
  // machine running the tests uses.
  std::map<std::string, std::string> environment;
};

// Thrown by EngineHarness::wait() when the clock reaches the moment stopAt() set: the run ends there, as
// a process killed in the middle of what it was doing.
struct Stopped {};

// A fresh headless engine on the virtual clock, with a temporary documents directory, an offscreen
// renderer (whose fonts measure the texts) and the driver's commands. Usable on its own or through
// EngineFixture.
class EngineHarness {
 public:
  explicit EngineHarness(EngineOptions options = {});
  ~EngineHarness();
  EngineHarness(const EngineHarness&) = delete;
  EngineHarness& operator=(const EngineHarness&) = delete;

  // Starts over with a new engine and an empty documents directory.
  void reset(EngineOptions options = {});
  // A new engine over the same documents directory, as the process started again after it ended.
  void restart(EngineOptions options = {});
  // From the clock's `ms` on (none: never), wait() goes no further and throws Stopped, once.
  void stopAt(std::optional<double> ms) { stopAt_ = ms; }

  engine::Engine& engine() { return *engine_; }
  engine::Driver& driver() { return *driver_; }
  engine::Renderer& renderer() { return *renderer_; }
  engine::Stage& stage() { return engine_->stage(); }
  const std::filesystem::path& documents() const { return documents_path_; }

  void wait(double ms);
  void tap(double x, double y) { driver_->tap(x, y); }
  void touch(double x, double y) { driver_->touch(x, y); }
  void move(double x, double y) { driver_->move(x, y); }
  void release(double x, double y) { driver_->release(x, y); }
  void drag(double x1, double y1, double x2, double y2, double ms) { driver_->drag(x1, y1, x2, y2, ms); }
  bool key(const std::string& name) { return driver_->key(name); }
  bool alert(int button) { return driver_->alert(button); }
  void suspend() { driver_->suspend(); }
  void resume(double seconds) { driver_->resume(seconds); }
  nlohmann::json dump() const { return driver_->dump(); }
  bool screenshot(const std::filesystem::path& file) { return driver_->screenshot(file); }
  // Runs driver script text; the error as "line N: message", or nothing.
  std::optional<std::string> script(const std::string& text);

 private:
  std::unique_ptr<TempDir> documents_;  // none when the options give the directory
  std::filesystem::path documents_path_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Renderer> renderer_;
  std::unique_ptr<engine::Driver> driver_;
  std::optional<double> stopAt_;
};

// A test with a fresh harness; reset() starts it again with other options.
class EngineFixture : public ::testing::Test, public EngineHarness {};

// The first node of a dump (depth first) whose field `key` equals `value`; null json when none.
nlohmann::json find_node(const nlohmann::json& node, const std::string& key, const nlohmann::json& value);
// Every node of a dump that shows (it and every group it lies in visible) whose field `key` equals
// `value`, in drawing order.
std::vector<nlohmann::json> shown_nodes(const nlohmann::json& node, const std::string& key,
                                        const nlohmann::json& value);
// The centre of a node's bounds.
std::pair<double, double> centre_of(const nlohmann::json& node);

}  // namespace testing_support
