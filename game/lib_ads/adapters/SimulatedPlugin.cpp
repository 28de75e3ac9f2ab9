/*
 * Plays the part of an ad network's native plugin by drawing its own banners and full-screen ads
 * on the stage. A spec per network gives its operations, ad kinds and event words. invoke() looks
 * an operation up and dispatches it. Loads finish on a delayed timer, which records the fill in
 * loaded_, and show() spends that record. Each step is told through report(), to the listener
 * handed over at Start or, without one, as a program-wide event. view_ and showing_ describe the
 * one full-screen ad that may be open, banner_ the one banner.
 */
#include "game/lib_ads/adapters/SimulatedPlugin.h"

#include <algorithm>

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

SimulatedPlugin::SimulatedPlugin(game::Game& game, const SimulatedSpec& spec) : game_(game), spec_(spec) {}

bool SimulatedPlugin::offers(std::string_view op) const { return spec_.ops.find(op) != spec_.ops.end(); }

bool SimulatedPlugin::loaded(const std::string& kind) const {
  auto it = loaded_.find(kind);
  return it != loaded_.end() && it->second;
}

// An operation's fixed kind wins over the arguments. Otherwise the first argument must name a kind
// of the spec; an unknown name gives "", so that the later kinds.at() lookups do not throw on it.
std::string SimulatedPlugin::kind_of(const SimulatedOp& op, const json& args) const {
  if (!op.kind.empty()) return op.kind;
  if (args.empty() || !args[0].is_string()) return "";
  const std::string named = args[0].get<std::string>();
  return spec_.kinds.count(named) ? named : "";
}

// Precondition: offers(op) holds, as the lookup is dereferenced directly. Operations that need a
// kind answer null without one, even IsLoaded, which otherwise answers a boolean.
json SimulatedPlugin::invoke(std::string_view op, const json& args, Listener listener) {
  const auto& o = spec_.ops.find(op)->second;
  using Does = SimulatedOp::Does;
  const std::string kind = kind_of(o, args);
  const bool needs_kind =
      o.does == Does::Load || o.does == Does::IsLoaded || o.does == Does::Show || o.does == Does::LoadBanner;
  if (needs_kind && kind.empty()) return nullptr;
  switch (o.does) {
    case Does::Accept:
      return o.answer;
    case Does::Start:
      start(args.empty() ? json() : args[0], std::move(listener));
      return nullptr;
    case Does::Load:
      load(kind);
      return nullptr;
    case Does::IsLoaded:
      return loaded(kind);
    case Does::Show:
      show(kind, args.size() > 1 && shell::text_or(args[1], "yAlign", "") == "bottom");
      return nullptr;
    case Does::LoadBanner: {
      // A negative or out-of-range position_arg means "top". With position_arg 1, the arguments
      // ["main", "bottom"] give "bottom" and ["main"] gives "top".
      json position = o.position_arg >= 0 && o.position_arg < static_cast<int>(args.size())
                          ? args[static_cast<std::size_t>(o.position_arg)]
                          : json("top");
      load_banner(kind, position);
      return nullptr;
    }
    case Does::ShowBanner:
    case Does::HideBanner:
      // Naming a kind of another type leaves the banner alone; naming none acts on whichever
      // banner is up. Only visibility changes, so a hidden banner can be shown again without a
      // load.
      if (!kind.empty() && spec_.kinds.at(kind).type != "banner") return nullptr;
      if (banner_) banner_->isVisible = o.does == Does::ShowBanner;
      return nullptr;
    case Does::EnableImpressions:
      // Only a JSON true switches impressions on; 1, "true" or no argument switches them off.
      impressions_ = !args.empty() && args[0] == true;
      return nullptr;
    case Does::DestroyBanner:
      if (banner_) banner_->removeSelf();
      banner_.reset();
      return nullptr;
  }
  return nullptr;
}

// An empty status word in the spec means that the step sends no event.
void SimulatedPlugin::report(const std::string& kind, const std::string& status, const std::string& info) {
  if (status.empty()) return;
  json event = {{"name", spec_.event_name},
                {"provider", spec_.provider},
                {"type", spec_.kinds.at(kind).type},
                {spec_.status_key, status}};
  if (!info.empty()) event["info"] = info;
  if (listener_)
    listener_(event);
  else
    raise(spec_.event_name, event);
}

void SimulatedPlugin::load(const std::string& kind) {
  game_.engine.timers().performWithDelay(weak_from_this(), spec_.load_delay_ms, [this, kind] {
    // A kind missing from fill_ counts as filled; only a stored false gives the no-ad answer.
    // loaded_ is set before the report, so a listener that shows the ad at once finds it ready.
    auto it = fill_.find(kind);
    const bool fill = it == fill_.end() || it->second;
    loaded_[kind] = fill;
    const auto& words = spec_.kinds.at(kind);
    if (fill)
      report(kind, words.loaded);
    else
      report(kind, words.noads, "no fill");
  });
}

std::shared_ptr<engine::Text> SimulatedPlugin::label(engine::Group* parent, const std::string& text,
                                                     double size, double x, double y) {
  engine::TextOptions o;
  o.text = text;
  o.font = "DejaVuSans-Bold.ttf";
  o.fontSize = size;
  auto t = game_.engine.stage().newText(parent, o);
  t->x = x;
  t->y = y;
  t->setFillColor(1, 1, 1);
  return t;
}

void SimulatedPlugin::start(const json& options, Listener listener) {
  listener_ = std::move(listener);
  // The list filters by type, not by kind: "banner" starts every kind of that type. Without an
  // array, every kind starts. Kinds put in cached_ are loaded again by close().
  const auto* types = shell::field(options, "supportedAdTypes");
  for (const auto& [kind, words] : spec_.kinds) {
    const bool listed = !types || !types->is_array() ||
                        std::find(types->begin(), types->end(), json(words.type)) != types->end();
    if (!listed) continue;
    cached_.push_back(kind);
    load(kind);
  }
}

void SimulatedPlugin::show(const std::string& kind, bool bottom) {
  const auto& words = spec_.kinds.at(kind);
  if (words.type == "banner") {
    // A cached banner: shown where asked, and still cached.
    if (loaded(kind)) draw_banner(kind, bottom);
    return;
  }
  // A second full-screen ad is refused while one is open, and so is a kind with no load left to
  // spend.
  if (!loaded(kind) || view_) {
    report(kind, words.show_error);
    return;
  }
  loaded_[kind] = false;
  showing_ = kind;
  auto& engine = game_.engine;
  auto& stage = engine.stage();
  auto& screen = engine.screen();
  // The whole visible screen, letterbox included: the ad is the device's, not the game's.
  const double w = screen.actualContentWidth(), h = screen.actualContentHeight();
  view_ = stage.newGroup(&engine.scenes().layer(engine::SceneManager::Layer::AboveAll));
  view_->name = "simulated_" + spec_.provider + "_ad";
  view_->x = screen.contentWidth() / 2;
  view_->y = screen.contentHeight() / 2;
  auto cover = stage.newRect(view_.get(), 0, 0, w + 2, h + 2);
  cover->setFillColor(spec_.red, spec_.green, spec_.blue);
  cover->name = "ad_body";
  // The touch listeners hold the plugin weakly: it owns view_, so a strong pointer in them would
  // close an ownership cycle.
  std::weak_ptr<SimulatedPlugin> weak = weak_from_this();
  cover->addTouchListener([weak](const engine::TouchEvent& e) {
    if (auto self = weak.lock(); self && e.phase == engine::TouchPhase::Ended) self->click();
    return true;
  });
  label(view_.get(), spec_.title, 28, 0, -40)->name = "ad_title";
  label(view_.get(), words.video ? "Test video" : "Test ad", 16, 0, 0);
  // With the group at the screen's centre, the X sits 24 in from the top right corner: for a
  // visible area of 480 by 320, at (216, -136).
  auto x = label(view_.get(), "X", 22, w / 2 - 24, -h / 2 + 24);
  x->name = "ad_close";
  x->addTouchListener([weak](const engine::TouchEvent& e) {
    if (auto self = weak.lock(); self && e.phase == engine::TouchPhase::Ended) self->close();
    return true;
  });
  game_.KEY_EVENT_BLOCKED = true;
  report(kind, words.opened);
  if (impressions_ && !spec_.impression_event.empty()) {
    // The impression bypasses listener_ and travels as JSON text inside the event, so a receiver
    // has to parse impressionData.
    const json impression = {
        {"adNetwork", spec_.title}, {"adUnit", words.type}, {"instanceName", kind}, {"revenue", 0.01}};
    raise(spec_.impression_event, {{"impressionData", impression.dump()}});
  }
  if (!words.video) return;
  seconds_left_ = static_cast<int>(kVideoSeconds);
  label(view_.get(), std::to_string(seconds_left_), 20, 0, 40)->name = "ad_countdown";
  // The timer is given view_, not the plugin, as its owner, which ties the ticks to this one ad.
  // It repeats as many times as there are seconds, so the last tick brings the count to 0.
  engine.timers().performWithDelay(
      view_, 1000,
      [weak] {
        if (auto self = weak.lock()) self->count_down();
      },
      static_cast<int>(kVideoSeconds));
}

void SimulatedPlugin::count_down() {
  if (!view_) return;
  --seconds_left_;
  for (std::size_t i = 0; i < view_->numChildren(); ++i)
    if (auto* t = view_->child(i)->asText(); t && t->name == "ad_countdown")
      t->setText(std::to_string(seconds_left_));
  if (seconds_left_ <= 0) report(showing_, spec_.kinds.at(showing_).finished);
}

void SimulatedPlugin::click() {
  if (view_) report(showing_, spec_.kinds.at(showing_).clicked);
}

void SimulatedPlugin::close() {
  if (!view_) return;
  // The kind is copied because showing_ is cleared before the reports. With view_ already empty, a
  // listener may open another loaded ad from inside them.
  const std::string kind = showing_;
  const auto& words = spec_.kinds.at(kind);
  view_->removeSelf();
  view_.reset();
  showing_.clear();
  // The game's keys are its own again before it hears of the close.
  game_.KEY_EVENT_BLOCKED = false;
  // A video closed with 2 seconds left reports aborted, then closed; at 0 it reports closed alone,
  // count_down() having sent finished. The video test comes first because seconds_left_ keeps its
  // value from an earlier video.
  if (words.video && seconds_left_ > 0) report(kind, words.aborted);
  report(kind, words.closed);
  if (std::find(cached_.begin(), cached_.end(), kind) != cached_.end()) load(kind);
}

// The banner is drawn as soon as it fills, with no separate show, and loaded_ is left as it was. A
// position other than the string "bottom" means top.
void SimulatedPlugin::load_banner(const std::string& kind, const json& position) {
  const bool bottom = position.is_string() && position.get<std::string>() == "bottom";
  game_.engine.timers().performWithDelay(weak_from_this(), spec_.load_delay_ms, [this, kind, bottom] {
    auto it = fill_.find(kind);
    if (it != fill_.end() && !it->second) {
      report(kind, spec_.kinds.at(kind).noads);
      return;
    }
    draw_banner(kind, bottom);
    report(kind, spec_.kinds.at(kind).loaded);
  });
}

void SimulatedPlugin::draw_banner(const std::string& kind, bool bottom) {
  auto& engine = game_.engine;
  // The new banner replaces the one on screen, whatever its kind.
  if (banner_) banner_->removeSelf();
  banner_ = engine.stage().newGroup(&engine.scenes().layer(engine::SceneManager::Layer::AboveAll));
  banner_->name = "simulated_" + spec_.provider + "_banner";
  banner_->x = engine.screen().contentWidth() / 2;
  const auto& screen = engine.screen();
  const double centre = screen.contentHeight() / 2, half = screen.actualContentHeight() / 2;
  // 25 is half the plate's height, so the plate touches the visible edge. For a content height of
  // 320 and a visible height of 360, y is 5 at the top and 315 at the bottom.
  banner_->y = bottom ? centre + half - 25 : centre - half + 25;
  auto plate = engine.stage().newRect(banner_.get(), 0, 0, 320, 50);
  plate->setFillColor(spec_.red, spec_.green, spec_.blue);
  std::weak_ptr<SimulatedPlugin> weak = weak_from_this();
  // The kind is captured here because showing_ tracks full-screen ads only.
  plate->addTouchListener([weak, kind](const engine::TouchEvent& e) {
    if (auto s = weak.lock(); s && e.phase == engine::TouchPhase::Ended)
      s->report(kind, s->spec_.kinds.at(kind).clicked);
    return true;
  });
  label(banner_.get(), spec_.title + " banner", 14, 0, 0);
}

// Installs only on an Android or iOS device with the debug setting on, and a plugin already
// registered under a network's name keeps its place. Adapters choose their plugin once at load, so
// this has to run before them.
void install_simulated_networks(game::Game& game) {
  const auto& system = game.engine.system();
  const std::string platform = system.platform();
  if (system.isSimulator() || !shell::is_true(game.zelmor_settings, "debug") ||
      (platform != "android" && platform != "ios"))
    return;
  for (const auto& spec : simulated_network_specs()) {
    const std::string name = engine::plugin_names::ad_network(spec.provider);
    if (game.plugins.find(name)) continue;
    game.plugins.install(name, std::make_shared<SimulatedPlugin>(game, spec));
  }
}

}  // namespace lib_ads::adapters
