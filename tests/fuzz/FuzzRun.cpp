/*
 * Runs the whole game headless in one process and puts it back to its starting state between fuzz
 * inputs, so that an input can be repeated and its effects compared. One run is kept and reused;
 * it is rebuilt when another device is asked for or when it cannot be reset. Its constructor takes
 * snapshots of the plugins and the game's tables, and a reset ends the game's modules, restores
 * those snapshots and clears the engine's pending work, stage and documents. Requests are answered
 * in memory by a function the input sets, and fail as offline without one. The trace sums up what
 * a run left behind as text.
 */
#include "FuzzRun.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/particles/Particles.h"
#include "engine/plugins/Plugins.h"
#include "game/TrunelLib/Helper.h"
#include "game/TrunelLib/LocaleHelper.h"
#include "game/lib_ads/adapters/SimulatedPlugin.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/lib_ads/simulated_ads.h"
#include "game/scripts/effects/ParticlePreset.h"
#include "game/scripts/skeleton_customer.h"
#include "game/scripts/skeleton_gardener.h"
#include "game/services/device_plugins.h"
#include "game/services/lib_cmp.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/services/lib_crosspromo_v3.h"
#include "game/services/lib_gdpr_notice.h"
#include "game/services/lib_notification.h"
#include "game/services/lib_remote_config.h"
#include "game/services/lib_singular.h"
#include "game/services/parental_gate.h"
#include "game/shell/Main.h"
#include "game/shell/ads_core.h"
#include "game/shell/lib_languages.h"
#include "game/shell/lib_system_ui.h"
#include "game/shell/utils.h"

namespace fuzz {

namespace {

// The constructor and reset() both start from this time and the seed below; if they differed, an
// input would behave differently in a new run and a reused one.
constexpr double kEpoch = 1'700'000'000;
constexpr std::uint64_t kSeed = 1;

void remove_children(engine::Group& group, const std::vector<const engine::DisplayObject*>& kept = {}) {
  // Goes from the last child to the first, so a removal does not shift the indices still to be
  // visited. Kept objects are recognised by address.
  for (auto i = group.numChildren(); i-- > 0;)
    if (const auto child = group.child(i); std::find(kept.begin(), kept.end(), child.get()) == kept.end())
      child->removeSelf();
}

// A device's utility plugin with one advertising id: the real one draws it from the system's random
// source, so an input would leave another id (and another request) each time it runs.
class FixedIdPlugin : public engine::NativePlugin {
 public:
  // Both operations count as offered, but only the id has a result; SetDebugMode is accepted and
  // answered with null.
  bool offers(std::string_view op) const override { return op == "get_random_UUID" || op == "SetDebugMode"; }

 protected:
  nlohmann::json invoke(std::string_view op, const nlohmann::json&, Listener) override {
    if (op != "get_random_UUID") return nullptr;
    return "3f2c8a1e-5b4d-4c6e-9f70-a1b2c3d4e5f6";
  }
};

// The display objects of a tree, its root included.
std::size_t count_objects(const engine::DisplayObject& object) {
  std::size_t n = 1;
  if (const auto* group = dynamic_cast<const engine::Group*>(&object))
    for (const auto& child : group->children()) n += count_objects(*child);
  return n;
}

// Alike in everything the game can see: the JSON library's equality takes 1 and 1.0, or -0.0 and 0.0,
// for the same number, though they are written differently.
bool identical(const nlohmann::json& a, const nlohmann::json& b) {
  // Comparing types first is what tells 1 from 1.0. Equal sizes also let the loop below step
  // through both objects without running past the end of b.
  if (a.type() != b.type() || a.size() != b.size()) return false;
  if (a.is_object()) {
    // The library keeps object keys sorted, so equal objects list their keys in the same order and
    // can be walked in step.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
      if (i.key() != j.key() || !identical(*i, *j)) return false;
    return true;
  }
  if (a.is_array()) return std::equal(a.begin(), a.end(), b.begin(), identical);
  if (a.is_number_float())
    return std::bit_cast<std::uint64_t>(a.get<double>()) == std::bit_cast<std::uint64_t>(b.get<double>());
  return a == b;
}

}  // namespace

// Nothing is answered here: the request waits for the next poll(), so the answers set by then are
// the ones that count.
void FuzzNetwork::start(engine::HttpRequestId id, const engine::HttpRequest& request) {
  asked_.push_back(request.url);
  waiting_.emplace_back(id, request);
}

void FuzzNetwork::cancel(engine::HttpRequestId id) {
  std::erase_if(waiting_, [id](const auto& w) { return w.first == id; });
}

std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> FuzzNetwork::poll() {
  std::vector<std::pair<engine::HttpRequestId, engine::HttpResponse>> done;
  // The list is emptied before any answer is made, so each request is answered once and one added
  // meanwhile waits for the next poll.
  for (const auto& [id, request] : std::exchange(waiting_, {})) done.emplace_back(id, respond(request));
  return done;
}

void FuzzNetwork::reset() {
  waiting_.clear();
  asked_.clear();
  // Without an answer function the next input starts offline.
  answers = nullptr;
}

engine::HttpResponse FuzzNetwork::respond(const engine::HttpRequest& request) const {
  engine::HttpResponse r;
  r.url = request.url;
  const auto body = answers ? answers(request.url) : std::nullopt;
  // A body of exactly max_bytes still passes; one byte more fails as too large.
  if (!body || body->size() > request.limits.max_bytes) {
    r.isError = true;
    r.errorText = body ? "answer too large" : "offline";
    return r;
  }
  r.status = 200;
  // A request that names a file gets its body written there, and the response's own body stays
  // empty.
  if (request.body_file.empty())
    r.body = *body;
  else
    std::ofstream(request.body_file, std::ios::binary | std::ios::trunc) << *body;
  return r;
}

Answers service_answers(std::string part, std::string body) {
  return
      [part = std::move(part), body = std::move(body)](const std::string& url) -> std::optional<std::string> {
        // This test comes first, so an address that contains the part and also ends in .png gets
        // the body, not the icon.
        if (url.find(part) != std::string::npos) return body;
        if (url.ends_with(".png")) return fixture("standin/files/xp/berry_icon.png");
        return std::nullopt;
      };
}

// Reads a fixture once and fills in its host. The reference stays good for later calls, because
// adding to a std::map does not move the entries it already has.
const std::string& fixture(const std::filesystem::path& relative) {
  static std::map<std::filesystem::path, std::string> read;
  if (const auto it = read.find(relative); it != read.end()) return it->second;
  std::string text = testing_support::fixture_text(relative);
  const std::string host = "https://services.invalid";
  // The search goes on behind the inserted host, so replaced text is not scanned again; 8 is the
  // length of "{{host}}".
  for (auto at = text.find("{{host}}"); at != std::string::npos; at = text.find("{{host}}", at + host.size()))
    text.replace(at, 8, host);
  // Names an input makes up are read but not kept: only the few fixtures that exist are.
  static const std::string none;
  if (text.empty()) return none;
  return read.emplace(relative, std::move(text)).first->second;
}

namespace {
// The one run of the process, null until the first call that needs it.
std::unique_ptr<FuzzRun>& process_run() {
  static std::unique_ptr<FuzzRun> run;
  return run;
}
}  // namespace

FuzzRun& FuzzRun::clean(const std::string& device) {
  auto& run = process_run();
  // reset() returns false once the game has asked to exit, and such a run is not used again. The
  // old run is destroyed before its successor is built, so two never exist side by side.
  // References from earlier calls are then dead.
  if (!run || run->device_ != device || !run->reset()) {
    run.reset();
    run.reset(new FuzzRun(device));
  }
  return *run;
}

// A lighter start than clean(): the game keeps its tables, modules, clock and stage, and only the
// network and the documents are cleared.
FuzzRun& FuzzRun::documents_emptied() {
  auto& run = process_run();
  if (!run) return clean();
  run->network_->reset();
  run->empty_documents();
  return *run;
}

FuzzRun* FuzzRun::last() { return process_run().get(); }

FuzzRun::FuzzRun(std::string device) : device_(std::move(device)) {
  engine::EngineConfig config;
  config.headless = true;
  config.documents = documents_.path();
  config.resources = resources_.path();
  config.device = device_;
  config.debug = true;
  config.seed = kSeed;
  config.epoch = kEpoch;
  config.environment = {};
  config.make_http_transport = [this] {
    auto network = std::make_unique<FuzzNetwork>();
    // The engine owns the transport; this plain pointer is for setting answers and reading
    // requests, and is good only while the engine lives.
    network_ = network.get();
    return network;
  };
  engine_ = std::make_unique<engine::Engine>(config);
  engine_->log().setMuted(true);
  // Has to come before the plugin snapshot below, or the first reset would bring back a set
  // without the fixed id.
  if (!engine_->system().isSimulator())
    engine_->plugins().install(std::string(engine::plugin_names::kNativeUtils),
                               std::make_shared<FixedIdPlugin>());
  // Taken before the game is made, so it holds none of the plugins the game adds; reset() installs
  // those again on top of it.
  plugins_at_start_.emplace(engine_->plugins());
  game_ = std::make_unique<game::Game>(*engine_);
  // Set before the tables are copied, so every restore keeps debug on.
  game_->zelmor_settings["debug"] = true;
  engine_->log().setMuted(true);
  tables_ = GameTables::of(*game_);
  // As reset() leaves it: what the game drew at its start is not the next input's.
  engine_->random().seed(kSeed);
}

// The values are matched to the fields by position, so their order must follow the declaration of
// GameTables. A field added here needs a line in restore() too.
FuzzRun::GameTables FuzzRun::GameTables::of(const game::Game& g) {
  return {g.zelmor_settings,
          g.session,
          g.curr_lang,
          g.Str,
          g.font,
          g.suffix,
          g.KEY_EVENT_BLOCKED,
          g.notifications_init_blocked,
          g.screen_origin,
          g.xPoints,
          g.yPoints,
          g.BackgroundWidth,
          g.BackgroundHeight,
          g.lib_ads_modules};
}

void FuzzRun::GameTables::restore(game::Game& g) const {
  // Most inputs leave most tables as they were: comparing costs far less than copying a whole table.
  for (auto [table, at_start] : {std::pair{&g.zelmor_settings, &zelmor_settings},
                                 {&g.session, &session},
                                 {&g.curr_lang, &curr_lang},
                                 {&g.Str, &Str},
                                 {&g.font, &font}})
    if (!identical(*table, *at_start)) *table = *at_start;
  g.suffix = suffix;
  g.KEY_EVENT_BLOCKED = key_event_blocked;
  g.notifications_init_blocked = notifications_init_blocked;
  g.screen_origin = screen_origin;
  g.xPoints = x_points;
  g.yPoints = y_points;
  g.BackgroundWidth = background_width;
  g.BackgroundHeight = background_height;
  g.lib_ads_modules = adapters;
}

FuzzRun::~FuzzRun() {
  // The game was built on a reference to the engine, so it has to go first.
  game_.reset();
  engine_.reset();
}

// Every module the game makes on first use, latest first: later ones may hold references to earlier ones.
void FuzzRun::end_game_modules() {
  auto& g = *game_;
  g.skeleton_gardener.reset();
  g.skeleton_customer.reset();
  g.effect_presets.reset();
  g.Particles.reset();
  g.remote_config.reset();
  g.lib_remote_config.reset();
  g.lib_gdpr_notice.reset();
  g.lib_crosspromo_v3.reset();
  g.lib_crosspromo_icon.reset();
  g.lib_ads = std::make_unique<shell::AdsCoreStandIn>();
  g.simulated_ads.reset();
  g.lib_cmp.reset();
  g.parental_gate = std::make_unique<services::ParentalGate>(g);
  g.helper.reset();
  g.lib_overlay.reset();
  g.lib_system_ui.reset();
  g.main.reset();
  // The link has to be cut before the languages module goes, or utils would keep pointing at a
  // destroyed object.
  g.utils.link_languages(nullptr);
  g.lib_languages.reset();
  g.lib_singular.reset();
  g.lib_notification.reset();
  g.LocaleHelper.reset();
}

// Brings the run back to its state after construction, or returns false when the game asked to
// exit, either before this or during the last frame; the caller then builds a new run.
bool FuzzRun::reset() {
  auto& e = *engine_;
  // Work posted by the last input runs while its modules are still there.
  e.frame(0);
  if (e.exitRequested()) return false;
  end_game_modules();
  auto& g = *game_;
  tables_.restore(g);
  // These flags live outside the tables restored above, so they are set back one by one.
  g.utils.showRateDialog() = false;
  g.lib_ads_utils.ADID.reset();
  g.lib_ads_utils.gdpr_request = false;
  g.lib_ads_utils.gdpr_consent = false;
  // The native plugins keep what they were asked (an id's random stream, loaded ads, shown banners):
  // fresh ones replace them, as the game installs them.
  e.plugins() = *plugins_at_start_;
  services::install_device_plugins(g);
  lib_ads::adapters::install_simulated_networks(g);

  // Answering one alert may open another, so this goes on until none is open or an answer is
  // refused. It comes before the cancelling below, so whatever an answer's callback starts is
  // cancelled too.
  while (e.alerts().open() && e.alerts().answer(0)) {
  }
  e.alerts().setActivityIndicator(false);
  e.http().cancelAll();
  network_->reset();
  e.timers().cancelAll();
  e.tweens().cancelAll();
  e.audio().stopAll();
  // Every display object goes, but the scene manager's layers stay in the stage's root.
  std::vector<const engine::DisplayObject*> layers;
  for (auto layer : {engine::SceneManager::Layer::BelowScenes, engine::SceneManager::Layer::Scenes,
                     engine::SceneManager::Layer::Overlay, engine::SceneManager::Layer::Top,
                     engine::SceneManager::Layer::AboveAll}) {
    auto& group = e.scenes().layer(layer);
    layers.push_back(&group);
    remove_children(group);
  }
  // The layers were emptied above and are passed as kept, since the scene manager goes on using
  // them.
  remove_children(e.stage().root(), layers);
  remove_children(e.stage().systemLayer());
  empty_documents();
  e.clock() = engine::Clock(kEpoch);
  e.random().seed(kSeed);
  // Timers and tweens take the clock's time back at a frame.
  e.frame(0);
  return !e.exitRequested();
}

// Describes what a run left behind in a form two runs can be compared by: requests in the order
// they were made, then files, then counts of timers and display objects.
std::string FuzzRun::trace() const {
  std::string text;
  for (const auto& url : network_->asked()) text += "asked " + url + "\n";
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(documents())) {
    const auto name = std::filesystem::relative(item.path(), documents()).string();
    if (!item.is_regular_file()) {
      // Folders are listed with a trailing slash, so an empty one shows up in the trace as well.
      files.push_back(name + "/");
      continue;
    }
    std::ifstream in(item.path(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Contents appear as size and std::hash. The hash differs between standard libraries, so
    // traces are for comparing within one build, not for keeping.
    files.push_back(name + " " + std::to_string(bytes.size()) + " " +
                    std::to_string(std::hash<std::string>{}(bytes)));
  }
  // Directory iteration has no fixed order, so without sorting equal folders could give different
  // traces.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) text += "file " + file + "\n";
  text += "timers " + std::to_string(engine_->timers().activeCount()) + "\n";
  text += "objects " + std::to_string(count_objects(engine_->stage().root())) + "\n";
  return text;
}

void FuzzRun::empty_documents() const {
  // Only the contents go; the folder itself stays, because the engine was configured with its
  // path.
  for (const auto& item : std::filesystem::directory_iterator(documents()))
    std::filesystem::remove_all(item.path());
}

void FuzzRun::write_document(std::string_view name, std::string_view bytes) const {
  // Replaces a file of that name. A name with a folder in it needs that folder to exist, as the
  // stream does not create one.
  std::ofstream(documents() / name, std::ios::binary) << bytes;
}

void FuzzRun::answer_all(std::string_view body) {
  // The body is copied into the function, because answers are made at a later poll, when the
  // caller's view may no longer be valid.
  answer([text = std::string(body)](const std::string&) { return text; });
}

void FuzzRun::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame(engine_->frameMs());
}

// Rounds up to whole frames, so at least ms passes: with frames of 16 ms, 100 ms would take 7
// frames, 112 ms.
void FuzzRun::wait(double ms) { frames(static_cast<int>(std::ceil(ms / engine_->frameMs()))); }

}  // namespace fuzz
