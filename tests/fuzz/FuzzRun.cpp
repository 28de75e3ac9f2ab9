#include "FuzzRun.h"

#include <algorithm>
#include <fstream>

namespace fuzz {

void FuzzNetwork::start(engine::HttpRequestId id, const engine::HttpRequest& request) {
  waiting_.emplace_back(id, request);
}

void FuzzNetwork::cancel(engine::HttpRequestId id) {
  std::erase_if(waiting_, [id](const auto& w) { return w.first == id; });
}

std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> FuzzNetwork::poll() {
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> done;
  for (const auto& [id, request] : std::exchange(waiting_, {})) done.emplace_back(id, respond(request));
  return done;
}

engine::HttpResponse FuzzNetwork::respond(const engine::HttpRequest& request) const {
  engine::HttpResponse r;
  r.url = request.url;
  const auto body = answers ? answers(request.url) : std::nullopt;
  if (!body || body->size() > request.limits.max_bytes) {
    r.isError = true;
    r.errorText = body ? "answer too large" : "offline";
    return r;
  }
  r.status = 200;
  if (request.body_file.empty())
    r.body = *body;
  else
    std::ofstream(request.body_file, std::ios::binary | std::ios::trunc) << *body;
  return r;
}

Answers service_answers(std::string part, std::string body) {
  return [part = std::move(part), body = std::move(body), png = fixture("standin/files/xp/berry_icon.png")](
             const std::string& url) -> std::optional<std::string> {
    if (url.find(part) != std::string::npos) return body;
    if (url.ends_with(".png")) return png;
    return std::nullopt;
  };
}

std::string fixture(const std::filesystem::path& relative) {
  std::string text = testing_support::fixture_text(relative);
  const std::string host = "https://services.invalid";
  for (auto at = text.find("{{host}}"); at != std::string::npos; at = text.find("{{host}}", at + host.size()))
    text.replace(at, 8, host);
  return text;
}

FuzzRun::FuzzRun(std::string device, bool debug) : debug_(debug) {
  engine::EngineConfig config;
  config.headless = true;
  config.documents = documents_.path();
  config.resources = resources_.path();
  config.device = std::move(device);
  config.debug = debug;
  config.seed = 1;
  config.epoch = 1'700'000'000;
  config.environment = {};
  config.make_http_transport = [this] {
    auto network = std::make_unique<FuzzNetwork>();
    network_ = network.get();
    return network;
  };
  engine_ = std::make_unique<engine::Engine>(config);
  engine_->log().setMuted(true);
}

FuzzRun::~FuzzRun() {
  game_.reset();
  engine_.reset();
}

game::Game& FuzzRun::game() {
  if (!game_) {
    game_ = std::make_unique<game::Game>(*engine_);
    game_->zelmor_settings["debug"] = debug_;
    engine_->log().setMuted(true);
  }
  return *game_;
}

void FuzzRun::write_document(std::string_view name, std::string_view bytes) const {
  std::ofstream(documents() / name, std::ios::binary) << bytes;
}

void FuzzRun::answer_all(std::string_view body) {
  answer([text = std::string(body)](const std::string&) { return text; });
}

void FuzzRun::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame(engine_->frameMs());
}

}  // namespace fuzz
