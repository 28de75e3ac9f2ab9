/*
 * Builds and tears down the headless engine, renderer and driver for a test, and searches the
 * dumps the driver gives. reset() chooses the documents directory and hands over to restart(),
 * which does all the building, so both ways of starting set up the same engine. wait() can end a
 * run early by throwing Stopped.
 */
#include "support/EngineFixture.h"

#include <algorithm>
#include <functional>
#include <sstream>

namespace testing_support {

EngineHarness::EngineHarness(EngineOptions options) { reset(std::move(options)); }

EngineHarness::~EngineHarness() {
  // The driver and the renderer's textures go before the engine they draw.
  driver_.reset();
  renderer_.reset();
  engine_.reset();
}

void EngineHarness::reset(EngineOptions options) {
  driver_.reset();
  renderer_.reset();
  engine_.reset();
  // The old engine is already gone when its temporary directory is replaced.
  documents_ = options.documents ? nullptr : std::make_unique<TempDir>();
  documents_path_ = options.documents ? *options.documents : documents_->path();
  restart(std::move(options));
}

void EngineHarness::restart(EngineOptions options) {
  driver_.reset();
  renderer_.reset();
  engine_.reset();
  // A stop time belongs to the clock of the run before, so it does not carry over.
  stopAt_.reset();

  engine::EngineConfig config;
  config.headless = true;
  // The directory kept by reset() is used here; restart() does not look at options.documents.
  config.documents = documents_path_;
  config.resources = options.resources.value_or(pack_dir());
  config.device = options.device;
  config.debug = options.debug;
  config.seed = options.seed;
  config.epoch = options.epoch;
  config.services = options.services;
  config.scale = options.scale;
  config.make_http_transport = options.make_http_transport;
  // The map is copied because options ends with this call while the engine keeps the function.
  // Names not in the map read as unset.
  config.environment = [env = options.environment](const std::string& name) -> std::optional<std::string> {
    if (auto it = env.find(name); it != env.end()) return it->second;
    return std::nullopt;
  };
  engine_ = std::make_unique<engine::Engine>(config);
  renderer_ = engine::Renderer::offscreen(engine_->screen(), engine_->files(), engine_->log());
  engine_->stage().setTextMetrics(renderer_->textMetrics());
  driver_ = std::make_unique<engine::Driver>(*engine_, *renderer_);
}

void EngineHarness::wait(double ms) {
  const double now = engine_->clock().nowMs();
  // With the clock at 900 and a stop at 1000, wait(250) runs 100 ms and throws. A stop already
  // past waits 0 ms. The stop is cleared before the throw, so it happens once.
  if (stopAt_ && now + ms >= *stopAt_) {
    driver_->wait(std::max(0.0, *stopAt_ - now));
    stopAt_.reset();
    throw Stopped{};
  }
  driver_->wait(ms);
}

std::optional<std::string> EngineHarness::script(const std::string& text) {
  std::istringstream in(text);
  if (auto error = driver_->runScript(in))
    return "line " + std::to_string(error->line) + ": " + error->message;
  return std::nullopt;
}

nlohmann::json find_node(const nlohmann::json& node, const std::string& key, const nlohmann::json& value) {
  // The node itself is tried before its children, and hidden nodes count too.
  if (node.is_object() && node.contains(key) && node[key] == value) return node;
  if (node.is_object() && node.contains("children"))
    for (const auto& child : node["children"])
      if (auto found = find_node(child, key, value); !found.is_null()) return found;
  return nullptr;
}

std::vector<nlohmann::json> shown_nodes(const nlohmann::json& node, const std::string& key,
                                        const nlohmann::json& value) {
  std::vector<nlohmann::json> out;
  const std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
    // Returning here drops everything below a hidden node. A node without the field counts as
    // visible.
    if (!n.is_object() || !n.value("visible", true)) return;
    if (n.contains(key) && n[key] == value) out.push_back(n);
    if (n.contains("children"))
      for (const auto& child : n["children"]) walk(child);
  };
  walk(node);
  return out;
}

std::pair<double, double> centre_of(const nlohmann::json& node) {
  // The node must have bounds; an edge missing inside them counts as 0.
  const auto& b = node["bounds"];
  return {(b.value("xMin", 0.0) + b.value("xMax", 0.0)) / 2,
          (b.value("yMin", 0.0) + b.value("yMax", 0.0)) / 2};
}

}  // namespace testing_support
