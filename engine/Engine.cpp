/*
 * Builds one run from its config and drives it frame by frame. The constructor fills gaps in the
 * config and wires the services together; advance() splits time into fixed frames, and frame()
 * moves the clock before updating what depends on it. An error left unhandled in a guarded call
 * makes exitRequested() true, which stops advance().
 */
#include "engine/Engine.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
double start_epoch(const EngineConfig& c) {
  if (c.epoch) return *c.epoch;
  // The one read of the system clock: where the run's epoch starts.
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// An unknown device falls back to the simulator profile; the locale is applied last, so it covers
// either case.
DeviceProfile profile_for(const EngineConfig& c, Log& log) {
  DeviceProfile p;
  if (!device_profile(c.device, p)) {
    log.print("ENGINE: unknown device profile \"" + c.device + "\", running as the simulator");
    device_profile("simulator", p);
  }
  apply_desktop_locale(p, c.environment);
  return p;
}

std::unique_ptr<HttpTransport> transport_for(const EngineConfig& c) {
  return c.make_http_transport ? c.make_http_transport() : make_curl_transport(c.userAgent);
}

Audio::Backend audio_backend_for(const EngineConfig& c) {
  if (c.audio_backend) return *c.audio_backend;
  return c.headless ? Audio::Backend::Null : Audio::Backend::Mixer;
}

// Zero and negative scales both select the default.
double scale_for(const EngineConfig& c) {
  if (c.scale > 0) return c.scale;
  return c.headless ? 1.0 : 2.0;
}
}  // namespace

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      clock_(start_epoch(config_)),
      timers_(errors_),
      tweens_(errors_),
      events_(errors_),
      files_(config_.documents, config_.resources, log_),
      system_(profile_for(config_, log_)),
      stage_(files_, screen_, log_),
      input_(stage_, errors_),
      alerts_(stage_),
      permissions_(system_, alerts_),
      plugins_([this](const std::string& name, const nlohmann::json& payload) {
        // events_ is declared before plugins_, so it outlives the registry holding this callback.
        events_.dispatchEvent(name, payload);
      }),
      http_(transport_for(config_), log_),
      audio_(audio_backend_for(config_), log_),
      random_(static_cast<std::mt19937::result_type>(
          config_.seed ? *config_.seed : static_cast<std::uint64_t>(clock_.epochExact() * 1000))) {
  // Must precede any frameMs() call, which divides by fps.
  if (config_.fps <= 0) config_.fps = 60;
  const double scale = scale_for(config_);
  const auto& profile = system_.info();
  screen_.setPixelSize(static_cast<int>(std::lround(profile.screenWidth * scale)),
                       static_cast<int>(std::lround(profile.screenHeight * scale)));
  screen_.setSafeInsets(system_.info().safeInsets);
  system_.setHeadless(config_.headless);
  stage_.setErrors(&errors_);
  audio_.setErrors(&errors_);
  scenes_ = std::make_unique<SceneManager>(*this);
}

Engine::~Engine() {
  // Scenes first: their views and hooks may still reach the services below.
  scenes_.reset();
  timers_.cancelAll();
  tweens_.cancelAll();
}

void Engine::post(std::function<void()> fn) { posted_.push_back(std::move(fn)); }

void Engine::frame(double dt_ms) {
  if (dt_ms < 0) dt_ms = 0;
  // The queue is emptied before its calls run, so a call that posts another leaves it for the next
  // frame instead of growing the vector being walked.
  auto posted = std::move(posted_);
  posted_.clear();
  for (auto& fn : posted) errors_.guard("posted call", fn);
  clock_.advance(dt_ms);
  timers_.update(clock_.nowMs());
  tweens_.update(clock_.nowMs());
  stage_.advanceSprites(dt_ms, frameMs());
  errors_.guard("network answer", [this] {
    if (config_.headless) http_.waitForAnswers();
    http_.poll();
  });
  errors_.guard("sound completion", [&] { audio_.update(dt_ms); });
  system_.reapOpeners();
  events_.dispatchFrame(dt_ms);
}

void Engine::advance(double ms) {
  carry_ms_ += ms;
  const double step = frameMs();
  // A small tolerance so that "wait 1000" at 60 fps runs 60 frames, not 59.
  while (carry_ms_ >= step - 1e-6 && !exitRequested()) {
    frame(step);
    carry_ms_ -= step;
  }
  if (carry_ms_ < 0) carry_ms_ = 0;
}

void Engine::start() { events_.dispatchSystem("applicationStart"); }

void Engine::suspend() { events_.dispatchSystem("applicationSuspend"); }

void Engine::resume(double seconds_away) {
  // Shifted before the event, so listeners already see the moved epoch.
  if (seconds_away > 0) clock_.shiftEpoch(seconds_away);
  events_.dispatchSystem("applicationResume");
}

void Engine::exit() {
  if (exited_) return;
  // Set before the dispatch, so a listener that calls exit() again returns at once instead of
  // recursing; the stop request follows once the listeners have run.
  exited_ = true;
  events_.dispatchSystem("applicationExit");
  exit_requested_ = true;
}

}  // namespace engine
