/*
 * Shows a privacy notice bar at the top of the screen until the player has seen it once. init()
 * asks the service for the notice unless the seen file exists; the answer runs through
 * on_config_answer() and apply_config(), which either writes that file or builds a GdprNoticeBar.
 * The bar fades in, reports back through the module, and leaves by its close button, its timer or
 * the hiding of the scene. It keeps a reference to the module and uses it while being destroyed,
 * so the module must outlive it.
 */
#include "game/services/lib_gdpr_notice.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/net/ServiceUrl.h"
#include "engine/net/Url.h"
#include "game/Game.h"
#include "game/TrunelLib/ScreenGeometry.h"
#include "game/services/parental_gate.h"
#include "game/services/privacy_page.h"
#include "game/shell/ads_core.h"
#include "game/shell/fields.h"
#include "game/shell/lib_object.h"
#include "game/shell/settings.h"
#include "game/shell/utils.h"

namespace services {

using nlohmann::json;

namespace {

constexpr const char* kLineBreak = "\\n";  // the two characters backslash and n

// The app's name for the service: `more_games_app_id`, else the last part of the package id.
std::string app_name(const json& settings, bool& missing) {
  if (const auto* id = shell::field(settings, "more_games_app_id"); id && id->is_string())
    return id->get<std::string>();
  const auto* sku = shell::field(settings, "sku");
  if (!sku || !sku->is_string()) {
    missing = true;
    return "no_name";
  }
  const std::string& text = sku->get_ref<const std::string&>();
  // "com.maker.puzzle" gives "puzzle". An id without a dot, or ending in one, is used whole, so
  // the name does not become empty through the cut.
  const auto dot = text.rfind('.');
  if (dot == std::string::npos || dot + 1 == text.size()) return text;
  return text.substr(dot + 1);
}

double number_field(const json& answer, const char* key) {
  const auto* value = shell::field(answer, key);
  return value ? shell::as_number(*value).value_or(0) : 0;
}

// Lets the service send a number or flag where text is expected: 5 becomes "5", while null becomes
// empty text.
std::string text_of(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "";
  return value.dump();
}

}  // namespace

// Appends the pieces to the given list and returns it. There is always at least one new piece: an
// empty text or separator yields the text whole, and "a,b," split at "," yields "a", "b" and "".
std::vector<std::string> my_split(const std::string& text, const std::string& sep,
                                  std::vector<std::string> list) {
  std::size_t from = 0;
  if (!sep.empty()) {
    for (std::size_t at = text.find(sep); at != std::string::npos; at = text.find(sep, from)) {
      list.push_back(text.substr(from, at - from));
      from = at + sep.size();
    }
  }
  list.push_back(text.substr(from));
  return list;
}

// ---------------------------------------------------------------------------------------------------

LibGdprNotice::LibGdprNotice(game::Game& game) : game_(game) {
  const auto& settings = game.zelmor_settings;
  bool missing = false;
  const std::string app = app_name(settings, missing);
  if (missing) log("ERROR: NO APP NAME");
  const auto* platform = shell::field(settings, "targetPlatform");
  const std::string scheme = shell::text_or(settings, "network_mode", "https://");
  // Every value is percent-encoded; plain values stay as they are.
  const engine::QueryPairs query = {
      {"store", platform ? text_of(*platform) : ""},
      {"app", app},
      {"bid", shell::text_or(settings, "sku", "")},
      {"fv", shell::is_true(settings, "showAds") ? "0" : "1"},
  };
  // The open and close addresses extend this base before rewriting, so each of the three addresses
  // is rewritten exactly once.
  const std::string base = engine::append_query(scheme + shell::kServiceHost + kPath, query);
  const auto& services = game.engine.config().services;
  config_url_ = engine::rewrite_service_url(base, services);
  open_url_ = engine::rewrite_service_url(engine::append_query(base, {{"action", "open"}}), services);
  close_url_ = engine::rewrite_service_url(engine::append_query(base, {{"action", "close"}}), services);
  // Any orientation other than "landscape", including a missing one, gets the portrait safe
  // offset, which later pushes the bar down.
  if (shell::text_or(settings, "orientation", "") != "landscape")
    top_inset_ = game.utils.get_safe_offset("portrait");
}

LibGdprNotice::~LibGdprNotice() {
  *alive_ = false;
  // The scene listener and the request callback both capture this module, so they are withdrawn
  // before it goes.
  if (bound_scene_) bound_scene_->removeEventListener(scene_listener_);
  if (config_request_) game_.engine.http().cancel(config_request_);
  // The local copy keeps the bar alive during destroy(), because its on_destroy() resets notice_.
  if (auto bar = notice_) bar->destroy();
}

void LibGdprNotice::log(const std::string& message) const {
  if (shell::is_true(game_.zelmor_settings, "debug")) game_.engine.log().print("LIB_GDPR_NOTICE: " + message);
}

void LibGdprNotice::init() {
  // Set before the request goes out, since on_config_answer() drops any answer that finds the
  // module not started.
  started_ = true;
  if (!game_.utils.fileExists(kSeenFile)) get_remote_data();
  auto& scenes = game_.engine.scenes();
  engine::Scene* scene = scenes.current();
  if (!scene) {
    log("ERROR NO SCENE");
    return;
  }
  // A repeated init() moves the listener to the current scene, so one scene at most is bound.
  if (bound_scene_) bound_scene_->removeEventListener(scene_listener_);
  bound_scene_ = scene;
  scene_listener_ = scene->addEventListener("hide", [this](const engine::SceneEvent& e) {
    if (e.phase == engine::ScenePhase::Will) destroy();
  });
}

void LibGdprNotice::destroy() {
  started_ = false;
  if (config_request_) game_.engine.http().cancel(config_request_);
  config_request_ = 0;
  if (auto bar = notice_) bar->destroy();
  notice_.reset();
}

void LibGdprNotice::get_remote_data() {
  log("get_remote_data: " + config_url_);
  auto& http = game_.engine.http();
  // Only one configuration request is kept in flight; a newer one replaces it.
  if (config_request_) http.cancel(config_request_);
  config_request_ =
      http.get(config_url_, [this](const engine::HttpResponse& response) { on_config_answer(response); });
}

void LibGdprNotice::on_config_answer(const engine::HttpResponse& response) {
  config_request_ = 0;
  if (!started_) {
    log("Not initialized on callback");
    return;
  }
  if (response.isError) {
    log("data download error!");
    return;
  }
  log("data: " + response.body);
  const auto answer = engine::parse_json(response.body);
  if (answer && answer->is_object()) apply_config(*answer);
}

void LibGdprNotice::apply_config(const json& answer) {
  const auto* t = shell::field(answer, "t");
  const std::string text = t ? text_of(*t) : "";
  // The answer "e" counts as seen, so later starts skip the request. An empty text writes nothing,
  // and the next init() asks again.
  if (text == "e") {
    log("Not in EU");
    write_seen_file();
    return;
  }
  if (text.empty()) {
    log("no notice text");
    return;
  }
  // The old bar goes first: its on_destroy() brings the ad banner back, which would undo the
  // hiding done by the new bar's create().
  if (auto bar = notice_) bar->destroy();
  const auto* pp = shell::field(answer, "pp");
  notice_ = new_notice({.text = text,
                        .close_time = number_field(answer, "ttc"),
                        .y_offset = number_field(answer, "y"),
                        .privacy_url = pp && pp->is_string() ? pp->get<std::string>() : kPrivacyPageUrl,
                        .notify = number_field(answer, "n") > 0});
}

std::shared_ptr<GdprNoticeBar> LibGdprNotice::new_notice(const GdprNoticeRecord& record) {
  // create() is a separate step because it calls shared_from_this(), which needs the object to be
  // held by a shared pointer already.
  auto bar = game_.lib_object.new_object<GdprNoticeBar>({}, *this, record);
  bar->create();
  return bar;
}

void LibGdprNotice::write_seen_file() { game_.utils.saveTable({{"seen", true}}, kSeenFile); }

void LibGdprNotice::send_report(const std::string& url, std::function<void(bool)> on_done) {
  // The weak flag lets a late response be ignored once the module is gone, so on_done may safely
  // use the module.
  std::weak_ptr<bool> alive = alive_;
  game_.engine.http().get(url, [alive, on_done = std::move(on_done)](const engine::HttpResponse& response) {
    if (auto live = alive.lock(); live && *live && on_done) on_done(!response.isError);
  });
}

// ---------------------------------------------------------------------------------------------------

GdprNoticeBar::GdprNoticeBar(shell::LibObject& lib, const shell::ObjectParams& params, LibGdprNotice& module,
                             GdprNoticeRecord record)
    : ManagedObject(lib, params), module_(module), record_(std::move(record)) {}

void GdprNoticeBar::create() {
  auto& game = module_.game_;
  auto& engine = lib().engine();
  auto& stage = engine.stage();
  game.lib_ads->hide_banner();

  // Above every scene and overlay, under the full-screen panels (opened in the stage's root), so the
  // bar never lies over a panel's close button.
  engine.scenes().layer(engine::SceneManager::Layer::Top).insert(group());

  const auto lines = my_split(record_.text, kLineBreak);
  const double count = static_cast<double>(lines.size());
  height_ = kLineStep * count + 10;
  // Bars lower than 26 get extra text offset: a height of 20 gives 10 + 6 = 16, while 26 or more
  // gives 10. Half of this value shifts the lines down.
  const double base = height_ < 26 ? 10 + (26 - height_) : 10;
  const auto geometry = TrunelLib::screen_geometry(engine.screen());
  const double visible_width = geometry.screenWidth;
  group()->x = engine.screen().contentWidth() / 2;
  // Children are placed around the group's centre, so half the height is added to put the bar's
  // upper edge at the wanted offset.
  group()->y = geometry.top + record_.y_offset + module_.top_inset_ + height_ / 2;

  auto background = stage.newRect(group().get(), 0, 0, visible_width, height_);
  background->setFillColor(0, 0, 0);
  background->alpha = 0.6;
  background->name = "gdpr_notice_bar";
  items["bg"] = background;
  // The touch listeners hold the bar weakly, as objects inside the bar own them and a strong
  // pointer would keep it alive through itself.
  std::weak_ptr<GdprNoticeBar> self = std::static_pointer_cast<GdprNoticeBar>(shared_from_this());
  background->addTouchListener([self](const engine::TouchEvent& e) {
    auto bar = self.lock();
    if (!bar || bar->destroyed() || e.phase != engine::TouchPhase::Ended || bar->clicked) return true;
    auto& engine = bar->lib().engine();
    const std::string url = bar->record_.privacy_url;
    // The callback takes the engine and a copy of the address rather than the bar, which may have
    // closed while the gate was open.
    bar->module_.game_.parental_gate->show_dialog(
        {.success_callback = [&engine, url] { confirm_privacy_page(engine, url); }});
    return true;
  });

  auto close_button = stage.newImageRect(group().get(), kCloseImage, 25, 25);
  close_button->x = visible_width / 2 - 13 - game.utils.get_safe_offset();
  close_button->y = -height_ / 2 + 13;
  close_button->name = "gdpr_notice_close";
  items["close"] = close_button;
  close_button->addTouchListener([self](const engine::TouchEvent& e) {
    auto bar = self.lock();
    if (bar && !bar->destroyed() && e.phase == engine::TouchPhase::Began && !bar->clicked) {
      // Marks the bar as closing, so further taps during the fade neither restart it nor open the
      // parental gate.
      bar->clicked = true;
      bar->close();
    }
    return true;
  });

  std::vector<std::shared_ptr<engine::Text>> texts;
  double widest = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    engine::TextOptions options;
    options.text = lines[i];
    options.font = kFont;
    options.fontSize = kFontSize;
    auto text = stage.newText(group().get(), options);
    text->x = 0;
    // Lines are spread around the centre: with two lines and a base of 10, they sit at 5 -
    // kLineStep and 5.
    text->y = base / 2 + (static_cast<double>(i) - count / 2) * kLineStep;
    text->name = "gdpr_notice_line_" + std::to_string(i + 1);
    items[text->name] = text;
    widest = std::max(widest, text->width());
    texts.push_back(text);
  }
  const double room = visible_width - 30;
  // One scale for all lines keeps their size equal: with room for 300 and a widest line of 400,
  // each is drawn at 0.75.
  if (widest > room)
    for (auto& text : texts) text->xScale = text->yScale = room / widest;

  group()->alpha = 0;
  engine::TweenOptions fade;
  fade.time = kFadeMs;
  fade.easing = engine::easing::inSine;
  fade.onComplete = [this] { on_shown(); };  // ends silently with the bar's group
  transition() = engine.tweens().to(group(), {.alpha = 1}, fade);

  // The delay counts from creation, so it includes the fade-in. Zero or a missing value leaves the
  // bar up until it is closed otherwise.
  if (record_.close_time > 0)
    timer() = engine.timers().performWithDelay(group(), record_.close_time, [this] { close(); });
}

// Without reporting, the notice counts as seen as soon as it is fully visible. With reporting, the
// file is written only after the report succeeds, so a failed one lets the notice return at a
// later init().
void GdprNoticeBar::on_shown() {
  if (!record_.notify) {
    module_.write_seen_file();
    return;
  }
  module_.log("OPEN: " + module_.open_url_);
  // The module is captured instead of the bar, since the bar may be gone when the response
  // arrives.
  LibGdprNotice* module = &module_;
  module_.send_report(module_.open_url_, [module](bool completed) {
    if (completed) module->write_seen_file();
  });
}

void GdprNoticeBar::close() {
  if (destroyed()) return;
  auto& tweens = lib().engine().tweens();
  // Closing may begin during the fade-in, and two transitions must not drive the same alpha.
  tweens.cancel(transition());
  engine::TweenOptions fade;
  fade.time = kFadeMs;
  fade.easing = engine::easing::outSine;
  fade.onComplete = [this] { destroy(); };
  transition() = tweens.to(group(), {.alpha = 0}, fade);
}

void GdprNoticeBar::on_destroy() {
  auto& game = module_.game_;
  // The hold on the banner is lifted before asking for it to be shown.
  game.lib_ads->keep_banner_hidden = false;
  game.lib_ads->show_banner();
  if (record_.notify) {
    module_.log("CLOSE: " + module_.close_url_);
    module_.send_report(module_.close_url_);
  }
  // Clears the pointer only if it still refers to this bar, so another bar held by the module is
  // left alone.
  if (module_.notice_.get() == this) module_.notice_.reset();
}

}  // namespace services
