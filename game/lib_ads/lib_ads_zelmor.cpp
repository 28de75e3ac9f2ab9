/*
 * Fetches, caches and shows a house interstitial from its own ad server. LibAdsZelmor faces the
 * core, while HouseInterstitial loads and shows one creative at a time. A load is a chain of
 * requests: the creative's description, its layout template unless the cached one serves, then the
 * missing images one by one. Results are raised as "ZelmorAdsEvent", which the module itself hears
 * and translates into the core's "interstitial_event". init() must succeed before a load, a load
 * must finish before a show, and each show uses up the loaded creative.
 */
#include "game/lib_ads/lib_ads_zelmor.h"

#include <system_error>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Png.h"
#include "engine/net/ServiceUrl.h"
#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;
using zelmor::flag_set;
using zelmor::value_text;

namespace {

// Used for the server's JSON answers. A 304 passes here but still needs a body that parses, while
// on_image() insists on 200.
bool accepted_status(long status) { return status == 200 || status == 304; }

// Falls back when the settings are no object, the key is absent or the value is not a string. The
// contains() test must come first, because operator[] on a const object requires the key to exist.
std::string text_setting(const json& settings, const char* key, const std::string& fallback) {
  return settings.is_object() && settings.contains(key) && settings[key].is_string()
             ? settings[key].get<std::string>()
             : fallback;
}

// A server answer or a cached file: too deep a document counts as none.
std::optional<json> parse(const std::string& text) { return engine::parse_json(text); }

}  // namespace

// --- the module -------------------------------------------------------------------------------------

LibAdsZelmor::LibAdsZelmor(ZelmorContext context)
    : context_(std::move(context)),
      debug_(context_.engine.log(), context_.engine.clock(), context_.settings, kTag),
      identifiers_(context_.adid, text_setting(context_.settings, "sku", "")) {
  // The base of the referrer report and of every request_url, so it has to be set before either is
  // built.
  _AD_REQUEST_URL =
      text_setting(context_.settings, "network_mode", "https://") + kServiceHost + zelmor::kServerPath;
  debug_("identifier in use: " + identifiers_.masked());
}

// The listener captures this, so it has to go before the module does. The interstitial is
// destroyed explicitly because it refers back to the module, and a callback may still hold it for
// a moment.
LibAdsZelmor::~LibAdsZelmor() {
  if (ads_listener_) context_.engine.events().removeEventListener(ads_listener_);
  if (interstitial_) interstitial_->destroy();
}

std::filesystem::path LibAdsZelmor::cache_dir() const {
  return context_.engine.files().documents() / zelmor::kCacheFolder;
}

std::string LibAdsZelmor::image_scheme() const {
  return text_setting(context_.settings, "network_mode", "https://");
}

// The creative, template, image, report and referrer addresses all pass through here; the view
// ping is sent to its address unchanged.
std::string LibAdsZelmor::service_url(const std::string& url) const {
  return engine::rewrite_service_url(url, context_.engine.config().services);
}

// The origin offset counts on both sides, so a negative one widens the area: a content width of
// 320 with an origin of -20 gives 360.
double LibAdsZelmor::visible_width() const {
  return context_.engine.screen().contentWidth() - 2 * context_.screen_origin.x;
}

// The safe insets come off only when asked for and not in landscape: a height of 480 with origin 0
// and insets of 44 and 34 gives 402 in portrait and 480 in landscape.
double LibAdsZelmor::visible_height(bool safe_in_portrait) const {
  const auto& screen = context_.engine.screen();
  const double h = screen.contentHeight() - 2 * context_.screen_origin.y;
  if (!safe_in_portrait || text_setting(context_.settings, "orientation", "") == "landscape") return h;
  return h - screen.safeInsets().top - screen.safeInsets().bottom;
}

void LibAdsZelmor::log_action(const std::string& action) {
  if (context_.ads_log) context_.ads_log({{"category", kCategory}, {"action", action}});
}

void LibAdsZelmor::raise(const std::string& name, json payload) {
  context_.engine.events().dispatchEvent(name, std::move(payload));
}

// Reports the outcome as a "lib_ads_event" on every call. A repeated call changes nothing and
// reports success again, with the reason in "info".
void LibAdsZelmor::init(const json& init_params) {
  std::optional<std::string> reason;
  if (initialized_) {
    reason = "Already inititalized";
  } else {
    log_action("init");
    std::error_code ec;
    const auto& documents = context_.engine.files().documents();
    if (!std::filesystem::is_directory(documents, ec)) {
      reason = "Documents directory error";
    } else {
      const auto dir = cache_dir();
      if (!std::filesystem::is_directory(dir, ec)) context_.engine.files().makeDir(dir);
      // The folder is looked up again after makeDir(), so success depends on its being there and
      // not on what the call returned.
      if (!std::filesystem::is_directory(dir, ec)) reason = "Cache directory error";
    }
    // Only a missing cache folder stops the initialization. A documents error is passed on in
    // "info" while the module still starts.
    if (reason != "Cache directory error") {
      initialized_ = true;
      if (ads_listener_) context_.engine.events().removeEventListener(ads_listener_);
      ads_listener_ = context_.engine.events().addEventListener("ZelmorAdsEvent",
                                                                [this](const json& e) { on_adsRequest(e); });
      check_referrer();
    }
  }
  if (reason) debug_("init: " + *reason);
  json pid = init_params.is_object() && init_params.contains("pid") ? init_params["pid"] : json();
  raise("lib_ads_event", {{"action", "initialize"},
                          {"provider", kProvider},
                          {"success", initialized_},
                          {"ADID", identifiers_.in_use()},
                          {"AAID", identifiers_.aaid()},
                          {"AppId", value_text(pid)},
                          {"info", reason ? json(*reason) : json()}});
}

// Reports the referrer at most once per module, and not at all once the mark file says "checked".
// The flag is set before the request, so a failed report is not repeated by this module; a later
// one tries again, because the mark is missing.
void LibAdsZelmor::check_referrer() {
  if (referrer_checked_) return;
  referrer_checked_ = true;
  auto& files = context_.engine.files();
  const auto mark = files.documentPath(zelmor::kReferrerFile);
  if (auto text = engine::Files::read(mark)) {
    if (auto value = parse(*text); value && flag_set(*value, "checked")) return;
  }
  const std::string url = service_url(zelmor::referrer_url(_AD_REQUEST_URL, identifiers_.asku()));
  std::weak_ptr<int> alive = alive_;
  context_.engine.http().get(url, [this, alive, mark](const engine::HttpResponse& r) {
    // The answer may come after the module is gone, so the token is tested before any member is
    // touched.
    if (alive.expired()) return;
    std::optional<json> answer;
    if (!r.isError && accepted_status(r.status)) answer = parse(r.body);
    if (!answer || !flag_set(*answer, "success")) {
      debug_("referrer report not confirmed: " + (r.isError ? r.errorText : std::to_string(r.status)));
      return;
    }
    context_.engine.files().writeAtomic(mark, json{{"checked", true}}.dump());
  });
}

// Answers at once if the module is not initialized or a creative is already waiting; otherwise the
// answer follows through on_adsRequest(). A hook without "pid" is dropped without an event.
void LibAdsZelmor::load_interstitial(const json& hook) {
  if (!initialized_) {
    raise("interstitial_event",
          {{"action", "preload"}, {"provider", kProvider}, {"success", false}, {"info", "not initialized"}});
    return;
  }
  if (!hook.is_object() || !hook.contains("pid") || hook["pid"].is_null()) return;
  log_action("interstitial_load");
  // Created once and reused for later loads, so the first hook's "pid" stays in app_id and in
  // request_url.
  if (!interstitial_) interstitial_ = std::make_shared<HouseInterstitial>(*this, value_text(hook["pid"]));
  if (interstitial_->is_ready()) {
    raise("interstitial_event",
          {{"action", "preload"}, {"provider", kProvider}, {"success", true}, {"info", "already loaded"}});
    return;
  }
  interstitial_->load_creative(hook);
}

// Returns without an event when nothing is ready, so the core has to wait for the successful
// "preload" first.
void LibAdsZelmor::show_interstitial(const json&) {
  if (!interstitial_ || !interstitial_->is_ready()) return;
  log_action("interstitial_show");
  interstitial_->show_creative();
}

// Besides returning the state it raises it as an "is_loaded" event, so each call is also heard by
// listeners.
bool LibAdsZelmor::is_interstitial_loaded() {
  const bool ready = interstitial_ && interstitial_->is_ready();
  raise("interstitial_event", {{"action", "is_loaded"}, {"provider", kProvider}, {"success", ready}});
  return ready;
}

// Translates the interstitial's statuses for the core: "loaded" and "noads" both become "preload",
// with success true or false, while "displayed", "clicked" and "closed" keep their names. Events
// of another provider or type are ignored, and so are unknown statuses. The original event travels
// along in "_event".
void LibAdsZelmor::on_adsRequest(const json& event) {
  if (!event.is_object() || event.value("name", "") != "ZelmorAdsEvent" ||
      event.value("provider", "") != kProvider || event.value("type", "") != "interstitial")
    return;
  const std::string status = event.value("status", "");
  json out = {{"provider", kProvider}, {"_event", event}};
  std::string action;
  if (status == "loaded") {
    action = "interstitial_loaded";
    out["action"] = "preload";
    out["success"] = true;
  } else if (status == "noads") {
    action = "interstitial_noads";
    out["action"] = "preload";
    out["success"] = false;
    out["info"] = event.contains("info") ? event["info"] : json();
  } else if (status == "displayed" || status == "clicked" || status == "closed") {
    action = "interstitial_" + status;
    out["action"] = status;
  } else if (status == "display_error") {
    // The core hears of it so that it can load the next one: no "closed" follows a show that failed.
    out["action"] = status;
    out["info"] = event.contains("info") ? event["info"] : json();
  } else {
    return;
  }
  // action is still empty for "display_error", which is therefore forwarded but not logged.
  if (!action.empty()) log_action(action);
  raise("interstitial_event", std::move(out));
}

// --- the house interstitial -------------------------------------------------------------------------

HouseInterstitial::HouseInterstitial(LibAdsZelmor& module, std::string id)
    : app_id(std::move(id)), module_(module) {
  auto& ctx = module_.context();
  const auto& info = ctx.engine.system().info();
  zelmor::BaseQuery q;
  q.orientation = text_setting(ctx.settings, "orientation", "portrait");
  q.store = text_setting(ctx.settings, "targetPlatform", "");
  q.aaid = module_.identifiers().aaid();
  q.width = module_.visible_width();
  q.height = module_.visible_height(true);
  q.app_id = app_id;
  q.suffix = ctx.image_suffix;
  q.app_version = text_setting(ctx.settings, "app_version", "");
  q.app_version_string = info.appVersionString;
  q.build = info.build;
  if (info.platform == "android") q.android_api = info.androidApiLevel;
  // Built once: creative, template and report addresses all extend this string, so the orientation
  // and size read here hold for the object's whole life.
  request_url = module_._AD_REQUEST_URL + zelmor::base_query(q);
  // The listener captures this, which is why destroy() has to remove it.
  if (module_.debug().enabled()) {
    debug_close_listener_ = ctx.engine.events().addEventListener(
        "debug_close_creative", [this](const json& e) { debug_close_creative(e); });
  }
}

HouseInterstitial::~HouseInterstitial() { destroy(); }

// Can run twice, from the module's destructor and from this object's own. Zeroing both ids makes
// the second run harmless.
void HouseInterstitial::destroy() {
  cancel_request();
  if (debug_close_listener_) module_.context().engine.events().removeEventListener(debug_close_listener_);
  debug_close_listener_ = 0;
}

void HouseInterstitial::cancel_request() {
  if (download_request) module_.context().engine.http().cancel(download_request);
  download_request = 0;
}

// Starts a step of the load chain and remembers its id so that cancel_request() can stop it. The
// callback holds the object only weakly, so an answer that comes after its end is dropped.
void HouseInterstitial::request(const std::string& url,
                                void (HouseInterstitial::*handler)(const engine::HttpResponse&)) {
  std::weak_ptr<HouseInterstitial> self = weak_from_this();
  download_request = module_.context().engine.http().get(url, [self, handler](const engine::HttpResponse& r) {
    if (auto object = self.lock()) {
      // Cleared before the handler runs, because the handler may start the next request and store
      // a new id, which clearing afterwards would wipe out.
      object->download_request = 0;
      ((*object).*handler)(r);
    }
  });
}

// For reports and pings whose answer is only logged. The id is not kept, so a new load or
// cancel_request() does not stop them.
void HouseInterstitial::send_untracked(const std::string& url, const std::string& what) {
  std::weak_ptr<HouseInterstitial> self = weak_from_this();
  module_.context().engine.http().get(url, [self, what](const engine::HttpResponse& r) {
    auto object = self.lock();
    if (!object) return;
    const auto& debug = object->module_.debug();
    if (r.isError)
      debug(what + " failed: " + r.errorText);
    else
      debug(what + " answer " + std::to_string(r.status) + ": " + r.body.substr(0, 200));
  });
}

// The common end of a failed load: the images still queued are dropped and the core hears "noads".
// An "info" already in extra is overwritten, so callers put further text under other keys such as
// "details".
void HouseInterstitial::fail(const std::string& info, json extra) {
  download_queue.clear();
  extra["info"] = info;
  notify("noads", extra);
}

// True means that the request was sent, not that a creative is ready; the result arrives as
// "loaded" or "noads". Calling it during a load abandons that load and starts over.
bool HouseInterstitial::load_creative(const json& hook) {
  if (app_id.empty()) {
    fail("Error: missing app_id");
    return false;
  }
  cancel_request();
  download_queue.clear();
  _is_ready = false;
  // Cleared along with sku, so that a load failing early is not announced with the previous
  // creative's id.
  request_id = nullptr;
  sku.clear();
  std::string params;
  if (hook.is_object() && hook.contains("url_params") && hook["url_params"].is_string())
    params = hook["url_params"].get<std::string>();
  request(module_.service_url(zelmor::creative_url(request_url, params)), &HouseInterstitial::on_creative);
  return true;
}

void HouseInterstitial::on_creative(const engine::HttpResponse& r) {
  if (r.isError) return fail(r.errorText);
  if (!accepted_status(r.status))
    return fail("creative status: " + std::to_string(r.status), {{"url", r.url}});
  const auto answer = parse(r.body);
  if (!answer || !flag_set(*answer, "success")) {
    json extra = json::object();
    if (answer && answer->is_object() && answer->contains("info")) extra["details"] = (*answer)["info"];
    return fail("Creative request failed", extra);
  }
  // The name "assets" occurs on two levels: the answer's "assets" is the creative itself, and the
  // "assets" inside it lists the images that queue_images() walks.
  creative_data = answer->contains("assets") ? (*answer)["assets"] : json();
  request_id = answer->contains("request_id") ? (*answer)["request_id"] : json();
  // Kept apart from creative_data, which show_creative() drops, because a click is reported after
  // that.
  sku = creative_data.is_object() && creative_data.contains("sku") ? value_text(creative_data["sku"]) : "";
  settle_template();
}

void HouseInterstitial::settle_template() {
  const json name =
      creative_data.is_object() && creative_data.contains("template") ? creative_data["template"] : json();
  // The name comes from the server and becomes both a file name in the cache folder and part of a
  // URL, so it is checked before either use.
  if (!zelmor::is_good_template_name(name)) {
    if (name.is_string()) module_.debug()("template name refused: " + name.get<std::string>());
    return fail("Error: template failed");
  }
  const std::string file = name.get<std::string>();
  std::optional<json> cached;
  if (auto text = engine::Files::read(module_.cache_dir() / file)) cached = parse(*text);
  // A cached template that serves the wanted "tpl_version" saves the request, and the load goes
  // straight on to the images.
  if (zelmor::cached_template_serves(cached, creative_data.value("tpl_version", json())))
    return queue_images();
  std::weak_ptr<HouseInterstitial> self = weak_from_this();
  download_request =
      module_.context().engine.http().get(module_.service_url(zelmor::template_url(request_url, file)),
                                          [self, file](const engine::HttpResponse& r) {
                                            if (auto object = self.lock()) {
                                              object->download_request = 0;
                                              object->on_template(file, r);
                                            }
                                          });
}

void HouseInterstitial::on_template(const std::string& name, const engine::HttpResponse& r) {
  if (r.isError) return fail(r.errorText);
  if (!accepted_status(r.status))
    return fail("template status: " + std::to_string(r.status), {{"url", r.url}});
  const auto answer = parse(r.body);
  if (!answer || !flag_set(*answer, "success") || !answer->contains("template") ||
      (*answer)["template"].is_null()) {
    json extra = json::object();
    if (answer && answer->is_object() && answer->contains("info")) extra["details"] = (*answer)["info"];
    return fail("Error: layout template failed", extra);
  }
  // show_creative() reads the template back from this file and not from memory, so a failed write
  // has to fail the load.
  if (!module_.context().engine.files().writeAtomic(module_.cache_dir() / name, (*answer)["template"].dump()))
    return fail("Error: layout template failed", {{"details", "cache write failed"}});
  queue_images();
}

// Queues the images that are not in the cache yet. One unusable address fails the whole creative,
// and fail() then empties what was queued before it.
void HouseInterstitial::queue_images() {
  if (!creative_data.is_object()) return fail("Error: missing creative data");
  if (!creative_data.contains("assets") || !creative_data["assets"].is_object())
    return fail("Error: missing assets data");
  const auto dir = module_.cache_dir();
  const std::string scheme = module_.image_scheme();
  for (const auto& [key, address] : creative_data["assets"].items()) {
    const std::string text = value_text(address);
    const auto target = address.is_string()
                            ? zelmor::image_target(text, scheme, module_.context().image_suffix)
                            : std::nullopt;
    if (!target) return fail("Error: bad asset data" + text);
    // A file's presence is taken as proof of a good image, which works because on_image() deletes
    // files it refuses for their status, type or content.
    if (engine::Files::exists(dir / target->file_name)) continue;
    download_queue.push_back({target->file_name, module_.service_url(target->url)});
  }
  next_image();
}

void HouseInterstitial::next_image() {
  if (download_queue.empty()) {
    // Set before the event, so a listener reacting to "loaded" already finds the creative ready.
    // If every image was cached, this is reached without any image request.
    _is_ready = true;
    notify("loaded");
    return;
  }
  // A copy, since pop_front() ends the life of the element and the callback needs its file name
  // later.
  const Download item = download_queue.front();
  download_queue.pop_front();
  std::weak_ptr<HouseInterstitial> self = weak_from_this();
  download_request = module_.context().engine.http().download(item.url, module_.cache_dir(), item.filename,
                                                              [self, item](const engine::HttpResponse& r) {
                                                                if (auto object = self.lock()) {
                                                                  object->download_request = 0;
                                                                  object->on_image(item, r);
                                                                }
                                                              });
}

void HouseInterstitial::on_image(const Download& item, const engine::HttpResponse& r) {
  const auto file = module_.cache_dir() / item.filename;
  if (r.isError) return fail(r.errorText);
  // A 304 brings no body: without a kept file there is no image, so it fails like any other status.
  if (r.status != 200 || r.file.empty()) {
    // The download was aimed at the final file name. If a refused file stayed there,
    // queue_images() would take it for a cached image on the next load.
    module_.context().engine.files().remove(file);
    return fail("asset status: " + std::to_string(r.status), {{"url", r.url}});
  }
  const std::string type = r.headers.get("Content-Type");
  // The comparison is exact, so a header with parameters after "image/png" is refused too.
  if (type != "image/png") {
    module_.context().engine.files().remove(file);
    return fail("asset content_type error: " + type, {{"url", r.url}});
  }
  // Only a real PNG counts as a cached image: anything else would be kept for good. One that claims
  // more pixels than the renderer decodes is no image either.
  if (!engine::is_decodable_png(file)) {
    module_.context().engine.files().remove(file);
    return fail("asset content error: not a png of at most " + std::to_string(engine::kMaxImageSide) + " x " +
                    std::to_string(engine::kMaxImageSide) + " pixels",
                {{"url", r.url}});
  }
  next_image();
}

// Builds the view from the creative data and the cached template, puts it over a black backdrop
// and announces "displayed". Each way out before that raises "display_error", so the core is not
// left waiting for a "closed".
void HouseInterstitial::show_creative() {
  if (!_is_ready) {
    notify("display_error", {{"info", "Creative not ready"}});
    return;
  }
  // Used up before anything can go wrong: after a failed show as after a good one, a new load is
  // needed.
  _is_ready = false;
  if (view) view->destroy();
  view.reset();
  if (bg_overlay) bg_overlay->removeSelf();
  bg_overlay.reset();

  auto& ctx = module_.context();
  std::optional<json> tpl;
  const json name =
      creative_data.is_object() && creative_data.contains("template") ? creative_data["template"] : json();
  if (zelmor::is_good_template_name(name))
    if (auto text = engine::Files::read(module_.cache_dir() / name.get<std::string>())) tpl = parse(*text);
  if (!tpl) {
    notify("display_error", {{"info", "Creative data error"}});
    return;
  }
  CreativeViewContext view_ctx{ctx.engine,
                               ctx.lib_object,
                               ctx.link_gate,
                               module_.visible_width(),
                               module_.visible_height(true),
                               module_.cache_dir(),
                               ctx.image_suffix};
  view = CreativeView::new_creative_view(view_ctx, creative_data, *tpl);
  if (!view) {
    notify("display_error", {{"info", "Creative creation error"}});
    return;
  }
  // Set only once a view exists, since on_close() is what releases it. The early returns above
  // therefore cannot leave the keys blocked.
  ctx.key_event_blocked = true;
  // The view belongs to this object, so a strong pointer in its callback would form a cycle and
  // neither would be freed.
  std::weak_ptr<HouseInterstitial> self = weak_from_this();
  view->on_close = [self](bool clicked) {
    if (auto object = self.lock()) object->on_close(clicked);
  };
  auto& stage = ctx.engine.stage();
  const double cx = ctx.engine.screen().contentWidth() / 2, cy = ctx.engine.screen().contentHeight() / 2;
  // The backdrop takes the full height, insets included, while the view was given the height
  // without them in portrait.
  bg_overlay = stage.newRect(nullptr, cx, cy, module_.visible_width(), module_.visible_height(false));
  bg_overlay->setFillColor(0, 0, 0, 1);
  bg_overlay->name = "zelmor_backdrop";
  bg_overlay->addTouchListener([](const engine::TouchEvent&) { return true; });
  view->group()->x = cx;
  view->group()->y = cy;
  view->group()->name = "zelmor_creative";
  // The view was created before the backdrop, so it has to be raised above it.
  view->group()->toFront();
  notify("displayed");
  creative_data = nullptr;
}

// Releases the keys first, so listeners already find them free. A click that closed the creative
// is announced before "closed", and view and backdrop go last.
void HouseInterstitial::on_close(bool clicked) {
  module_.context().key_event_blocked = false;
  if (clicked) notify("clicked");
  notify("closed");
  view.reset();
  if (bg_overlay) bg_overlay->removeSelf();
  bg_overlay.reset();
}

// Closes the open view through its normal path, so on_close() follows as it would for a player.
void HouseInterstitial::debug_close_creative(const json& event) {
  if (view) view->close(event.is_object() && flag_set(event, "clicked"));
}

// The one way out for every status: the event goes to the listeners first, then the report to the
// ad server and, for "displayed", the view ping. Extra fields can only add: a "status" or
// "request_id" in extra does not replace the one set here.
void HouseInterstitial::notify(const std::string& status, const json& extra) {
  json event = {{"name", "ZelmorAdsEvent"},
                {"type", "interstitial"},
                {"provider", LibAdsZelmor::kProvider},
                {"status", status},
                {"request_id", request_id}};
  if (extra.is_object())
    for (const auto& [key, value] : extra.items())
      if (!event.contains(key)) event[key] = value;
  // Keeps the object alive while a listener reacts to the event.
  auto keep = shared_from_this();
  module_.raise("ZelmorAdsEvent", event);
  notify_ad_server(status);
  if (status == "displayed") on_displayed();
}

void HouseInterstitial::notify_ad_server(const std::string& status) {
  // Failures and "closed" are not reported to the server.
  if (status != "loaded" && status != "displayed" && status != "clicked" && status != "installed") return;
  std::optional<std::string> asku;
  // Only a click on a creative with a sku carries this value; in other reports it stays empty.
  if (status == "clicked" && !sku.empty()) asku = module_.identifiers().click_value(sku);
  send_untracked(module_.service_url(zelmor::report_url(request_url, status, value_text(request_id), asku)),
                 "report " + status);
}

// Runs after listeners have heard "displayed", so the view is tested again before its address is
// read.
void HouseInterstitial::on_displayed() {
  if (view && !view->view_url.empty()) send_untracked(view->view_url, "view ping");
}

}  // namespace lib_ads

namespace lib_ads {

// Fills in only the functions this provider offers; the core tests the video and panel functions
// before calling them, so those can stay empty. Each lambda shares ownership, which keeps the
// module alive as long as the adapter.
std::shared_ptr<Adapter> make_zelmor_adapter(std::shared_ptr<LibAdsZelmor> module) {
  auto adapter = std::make_shared<Adapter>();
  adapter->init = [module](const json& p) { module->init(p); };
  adapter->load_interstitial = [module](const json& hook) { module->load_interstitial(hook); };
  adapter->show_interstitial = [module](const json& hook) { module->show_interstitial(hook); };
  adapter->onSystemEvent = [module](const json& e) { module->onSystemEvent(e); };
  return adapter;
}

// Registers a factory; the module is built when the factory runs, not here. The lambdas keep a
// reference to game, which must therefore outlive the registration and the module's logging
// callback.
void define_zelmor_module(game::Game& game) {
  game.lib_ads_modules.define(AdapterModules::module_name(LibAdsZelmor::kProvider), [&game] {
    // Filled by position, so the order here has to follow the fields of ZelmorContext.
    ZelmorContext ctx{game.engine,
                      game.zelmor_settings,
                      game.KEY_EVENT_BLOCKED,
                      game.lib_object,
                      game.link_gate(),
                      game.screen_origin,
                      game.utils.getSuffix().suffix,
                      [&game](const json& record) { game.lib_ads_utils.log(record); },
                      game.lib_ads_utils.ADID};
    return make_zelmor_adapter(std::make_shared<LibAdsZelmor>(ctx));
  });
}

}  // namespace lib_ads
