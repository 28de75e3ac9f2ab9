/*
 * Shows a cross-promotion banner described by a record with an image name and a link. show() uses
 * the stored record while it is recent and otherwise asks the service, keeping the old record as a
 * fallback. display() then finds the image in the resources, in the documents folder or by
 * download, and place() puts it on the stage, where a tap opens the link. `request_` holds the one
 * HTTP call in progress, for a record or an image, and remove() ends both it and the banner.
 */
#include "game/lib_ads/lib_ads_house_banner.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/System.h"
#include "engine/net/ServiceUrl.h"
#include "engine/net/Url.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/fields.h"
#include "game/shell/image_download.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/link_gate.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;

namespace {
void log_line(engine::Engine& engine, const std::string& line) {
  engine.log().print("LIB_ADS_V2: house banner: " + line);
}
}  // namespace

HouseBanner::HouseBanner(game::Game& game, LibAdsV2& core) : game_(game), core_(core) {}

// The banner's tap listener holds a plain `this`, so the image has to leave the stage with this
// object.
HouseBanner::~HouseBanner() { remove(); }

// display() and place() read both fields unchecked, so a record must pass here first. The type
// tests come before get_ref(), which would throw on a value that is not a string; an empty name
// passes, an empty url doesn't.
bool HouseBanner::valid(const json& record) {
  const auto* name = shell::field(record, "name");
  const auto* url = shell::field(record, "url");
  return name && name->is_string() && url && url->is_string() && !url->get_ref<const std::string&>().empty();
}

bool HouseBanner::landscape() const {
  return shell::text_or(game_.zelmor_settings, "orientation", "") == "landscape";
}

std::string HouseBanner::service_url(const std::string& path) const {
  return shell::text_or(game_.zelmor_settings, "network_mode", "https://") + LibAdsV2::kServiceHost + path;
}

void HouseBanner::remove() {
  if (request_) game_.engine.http().cancel(request_);
  request_ = 0;
  if (banner_) banner_->removeSelf();
  banner_.reset();
}

std::optional<json> HouseBanner::stored_record() const {
  auto record = game_.utils.loadTable(kDataFile);
  if (!record || !valid(*record)) return std::nullopt;
  return record;
}

void HouseBanner::show(bool show, bool bottom) {
  // Clearing first makes show(false) a plain hide and keeps repeated calls from stacking banners
  // or requests.
  remove();
  if (!show) return;
  // Kept as a member because place() may run much later, after one or two HTTP answers.
  bottom_ = bottom;
  auto record = stored_record();
  const double now = static_cast<double>(game_.engine.clock().epochSeconds());
  // Without a saved time this is 0, which makes the record's age the whole epoch time and leads to
  // a request.
  const double updated = to_number(core_.get_data("last_banner_update")).value_or(0);
  if (!record || now - updated >= kDataAge || shell::is_true(game_.zelmor_settings, "debug"))
    request(std::move(record));
  else
    display(*record);
}

void HouseBanner::request(std::optional<json> held) {
  const auto& s = game_.zelmor_settings;
  const std::string url = engine::rewrite_service_url(
      engine::append_query(service_url(kServicePath), {{"app", shell::text_or(s, "more_games_app_id", "")},
                                                       {"store", shell::text_or(s, "targetPlatform", "")},
                                                       {"orientation", shell::text_or(s, "orientation", "")},
                                                       {"suffix", game_.utils.getSuffix().suffix}}),
      game_.engine.config().services);
  // Expires together with this object, so a late answer returns before using `this`.
  std::weak_ptr<bool> alive = alive_;
  request_ = game_.engine.http().get(url, [this, alive, held](const engine::HttpResponse& r) {
    if (alive.expired()) return;
    // Reset before on_record(), which may start the image download and store its id here; a later
    // reset would lose that id and remove() could not cancel it.
    request_ = 0;
    on_record(r, held);
  });
}

void HouseBanner::on_record(const engine::HttpResponse& response, const std::optional<json>& held) {
  const auto answer =
      response.isError || response.status != 200 ? std::nullopt : engine::parse_json(response.body);
  if (answer && valid(*answer)) {
    game_.utils.saveTable(*answer, kDataFile);
    // The time is saved just for a valid answer, so after a failure the next show() with an
    // outdated record asks again.
    core_.set_data("last_banner_update", static_cast<double>(game_.engine.clock().epochSeconds()));
    display(*answer);
    return;
  }
  log_line(game_.engine,
           response.isError ? "no record: " + response.errorText : "the service's record is refused");
  // An outdated record is better than no banner; without one nothing is shown.
  if (held) display(*held);
}

void HouseBanner::display(const json& record) {
  const std::string file = record["name"].get<std::string>() + "_" +
                           shell::text_or(game_.zelmor_settings, "orientation", "") +
                           game_.utils.getSuffix().suffix + ".png";
  // Part of the name comes from the service and is used below as a path in the documents folder,
  // so it must be a single file name.
  if (!engine::Files::isSingleName(file)) {
    log_line(game_.engine, "image name refused: " + file);
    return;
  }
  auto& files = game_.engine.files();
  const std::string resource = std::string(kResourceFolder) + file;
  if (engine::Files::exists(files.resourcePath(resource))) return place(resource, record);
  const auto saved = files.documentPath(file);
  if (engine::Files::exists(saved)) return place(saved.string(), record);
  const std::string url =
      engine::rewrite_service_url(service_url(kImageFolder + file), game_.engine.config().services);
  std::weak_ptr<bool> alive = alive_;
  request_ = game_.engine.http().download(
      url, files.documents(), file, [this, alive, saved, record](const engine::HttpResponse& r) {
        if (alive.expired()) return;
        request_ = 0;
        std::string why;
        if (!shell::kept_image_download(game_.engine.files(), r, saved, why)) {
          log_line(game_.engine, "image not downloaded: " + why);
          return;
        }
        place(saved.string(), record);
      });
}

void HouseBanner::place(const std::string& path, const json& record) {
  const bool wide = landscape();
  const double w = wide ? kLandscapeWidth : kPortraitWidth, h = wide ? kLandscapeHeight : kPortraitHeight;
  auto image = game_.engine.stage().newImageRect(nullptr, path, w, h);
  if (image->missing()) {
    image->removeSelf();
    log_line(game_.engine, "image can't be shown: " + path);
    return;
  }
  image->name = "house_banner";
  const auto& screen = game_.engine.screen();
  image->x = screen.contentWidth() / 2;
  // y is the image's centre. With content height 480, origin -44 and h 50, the bottom banner sits
  // at 480 + 44 - 25 = 499 and the top one at -44 + 25 = -19.
  image->y = bottom_ ? screen.contentHeight() - game_.screen_origin.y - h / 2 : game_.screen_origin.y + h / 2;
  const std::string url = record["url"].get<std::string>();
  image->addTouchListener([](const engine::TouchEvent&) { return true; });
  image->addTapListener([this, url](const engine::TapEvent&) {
    on_tap(url);
    return true;
  });
  // Stored only once the image has loaded, so `banner_` never refers to one that was missing.
  banner_ = image;
}

void HouseBanner::on_tap(const std::string& url) {
  const auto& s = game_.zelmor_settings;
  // Logged before the link gate, so a tap counts even if the link is not opened in the end.
  game_.utils.logEvent("crosspromo_banner",
                       {{"store", shell::text_or(s, "targetPlatform", "")},
                        {"more_games_app_id", shell::text_or(s, "more_games_app_id", "")}});
  std::weak_ptr<bool> alive = alive_;
  game_.link_gate().pass([this, alive, address = "https://" + url] {
    if (alive.expired()) return;
    if (!engine::is_openable_url(address) || !game_.engine.system().openURL(address))
      log_line(game_.engine, "link refused: " + address);
  });
}

}  // namespace lib_ads
