#include "support/EngineFixture.h"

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
  documents_ = std::make_unique<TempDir>();

  engine::EngineConfig config;
  config.headless = true;
  config.documents = documents_->path();
  config.resources = options.resources.value_or(pack_dir());
  config.device = options.device;
  config.debug = options.debug;
  config.seed = options.seed;
  config.epoch = options.epoch;
  config.services = options.services;
  config.scale = options.scale;
  engine_ = std::make_unique<engine::Engine>(config);
  renderer_ = engine::Renderer::offscreen(engine_->screen(), engine_->files(), engine_->log());
  engine_->stage().setTextMetrics(renderer_->textMetrics());
  driver_ = std::make_unique<engine::Driver>(*engine_, *renderer_);
}

std::optional<std::string> EngineHarness::script(const std::string& text) {
  std::istringstream in(text);
  if (auto error = driver_->runScript(in))
    return "line " + std::to_string(error->line) + ": " + error->message;
  return std::nullopt;
}

nlohmann::json find_node(const nlohmann::json& node, const std::string& key, const nlohmann::json& value) {
  if (node.is_object() && node.contains(key) && node[key] == value) return node;
  if (node.is_object() && node.contains("children"))
    for (const auto& child : node["children"])
      if (auto found = find_node(child, key, value); !found.is_null()) return found;
  return nullptr;
}

}  // namespace testing_support
