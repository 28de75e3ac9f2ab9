/*
 * Keeps the list of promoted apps and their images on disk and feeds the icon button and the
 * carousel from it. Creating a button starts the work: a complete stored list is shown at once,
 * while a missing or old one is requested after a delay. A new answer is filtered, sorted and
 * saved, then its missing images are fetched one after another, and the icon is shown when none is
 * left. current_list is filled here only once the images are on disk. Timers and network answers
 * are tied to alive_, as they may come after the module is gone.
 */
#include "game/services/lib_crosspromo_icon.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Png.h"
#include "engine/net/ServiceUrl.h"
#include "engine/net/Url.h"
#include "game/Game.h"
#include "game/services/crosspromo_kit.h"
#include "game/services/lib_crosspromo_icon_button.h"
#include "game/services/lib_crosspromo_icon_carousel.h"
#include "game/shell/fields.h"
#include "game/shell/image_download.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/strings.h"
#include "game/shell/utils.h"

namespace services {

using nlohmann::json;

namespace {

constexpr const char* kServiceHost = "services.zelmor.invalid";
constexpr const char* kTag = "LIB CROSSPROMO ICON:";

bool has_entries(const json& document) {
  const auto* entries = shell::field(document, "assets_data");
  return entries && entries->is_array() && !entries->empty();
}

bool is_plain_value(const json& v) { return v.is_string() || v.is_number() || v.is_boolean(); }

bool plain_equal(const json& current, const json* fresh) {
  return fresh && is_plain_value(current) && is_plain_value(*fresh) && current == *fresh;
}

// The sort is stable, so entries that share a position keep the order they came in.
void sort_by_position(json& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const json& a, const json& b) {
    return shell::number_or(a, "position", 0) < shell::number_or(b, "position", 0);
  });
}

}  // namespace

// Entries are compared by index, so both lists must be sorted alike. Within an entry only the
// non-null fields of the current list are looked up in the fresh one, so a field new in the answer
// doesn't count as a change. control_data goes the other way: there a new non-null field does.
bool same_creatives_data(const json& current, const json& fresh) {
  const auto* now = shell::field(current, "assets_data");
  const auto* next = shell::field(fresh, "assets_data");
  if (!now || !next || !now->is_array() || !next->is_array() || now->size() != next->size()) return false;
  for (std::size_t i = 0; i < now->size(); ++i) {
    const json& a = (*now)[i];
    const json& b = (*next)[i];
    if (!a.is_object() || !b.is_object()) return false;
    for (const auto& [key, value] : a.items()) {
      if (value.is_null()) continue;
      const json* other = shell::field(b, key);
      if (!value.is_object()) {
        if (!plain_equal(value, other)) return false;
        continue;
      }
      if (!other || !other->is_object()) return false;
      for (const auto& [inner, inner_value] : value.items())
        if (!inner_value.is_null() && !plain_equal(inner_value, shell::field(*other, inner))) return false;
    }
  }
  const auto* kept = shell::field(current, "control_data");
  const auto* got = shell::field(fresh, "control_data");
  if (!kept || !got || !kept->is_object() || !got->is_object()) return false;
  for (const auto& [key, value] : got->items())
    if (!value.is_null() && !plain_equal(value, shell::field(*kept, key))) return false;
  return true;
}

LibCrosspromoIcon::LibCrosspromoIcon(game::Game& game)
    : game_(game), debug_(game.engine.log(), game.engine.clock(), game.zelmor_settings, kTag) {
  hd_ = game.utils.getSuffix().suffix == "-hd";
  portrait_ = visible_area(game.screen_origin).portrait();
}

LibCrosspromoIcon::~LibCrosspromoIcon() {
  // The carousel was given a reference to this module, so it is closed first.
  destroy();
  auto& timers = game_.engine.timers();
  timers.cancel(request_timer_);
  timers.cancel(image_timer_);
}

// --- the list -----------------------------------------------------------------------------------

const json& LibCrosspromoIcon::icon_record(const json& entry) const {
  static const json kNone = json::object();
  const auto* record = shell::field(entry, "icon");
  return record && record->is_object() ? *record : kNone;
}

const json& LibCrosspromoIcon::creative_record(const json& entry) const {
  static const json kNone = json::object();
  const auto* record = shell::field(entry, portrait_ ? "image_portrait" : "image_landscape");
  return record && record->is_object() ? *record : kNone;
}

std::string LibCrosspromoIcon::icon_address(const json& entry) const {
  return shell::text_or(icon_record(entry), hd_ ? "image_hd" : "image", "");
}

std::string LibCrosspromoIcon::creative_address(const json& entry) const {
  return shell::text_or(creative_record(entry), hd_ ? "image_hd" : "image", "");
}

std::optional<std::string> LibCrosspromoIcon::display_path(const std::string& address) const {
  auto name = image_file_name(address);
  if (!name) return std::nullopt;
  // The 7 characters of "-hd.png" are replaced: "fox-hd.png" becomes "fox.png". The file itself
  // stays on disk under the name with the suffix, which is what image_present() looks for.
  if (name->ends_with("-hd.png")) name->replace(name->size() - 7, 7, ".png");
  return game_.engine.files().documentPath(*name).string();
}

// Only the images of the present suffix and orientation count, so an entry may be usable on one
// screen and not on another. Later code relies on this check: filter_entries() reads app_sku as
// text and download_images() dereferences the file name without testing.
bool LibCrosspromoIcon::usable(const json& entry) const {
  if (!entry.is_object() || !shell::field(entry, "app_sku") || !entry["app_sku"].is_string()) return false;
  const json* position = shell::field(entry, "position");
  const json& creative = creative_record(entry);
  return position && position->is_number() && image_file_name(icon_address(entry)) &&
         image_file_name(creative_address(entry)) && shell::number_or(creative, "width", 0) > 0 &&
         shell::number_or(creative, "height", 0) > 0;
}

// The stored entries are checked anew on each read, and dropped ones stay in the file, as nothing
// is written back. An unreadable file gives an empty object without assets_data.
json LibCrosspromoIcon::read_stored_list() {
  auto document = game_.utils.loadTable(kListFile);
  if (!document || !document->is_object()) return json::object();
  if (auto* entries = shell::field(*document, "assets_data")) {
    json list = json::array();
    for (const auto& entry : numbered_list(*entries)) {
      if (usable(entry))
        list.push_back(entry);
      else
        debug_("stored entry dropped: it lacks a position, an app or an image in use");
    }
    sort_by_position(list);
    keep_first_apps(list, game_.engine.log(), std::string(kTag) + " the stored list");
    (*document)["assets_data"] = std::move(list);
  }
  return *document;
}

bool LibCrosspromoIcon::save_clicked(const json& table) { return game_.utils.saveTable(table, kClickedFile); }

json LibCrosspromoIcon::load_clicked() {
  return game_.utils.loadTable(kClickedFile).value_or(json::object());
}

// Empty when the support plugin is absent or answers no text, in which case no app counts as
// installed. An answer of "a;b" gives two packages.
std::vector<std::string> LibCrosspromoIcon::installed_packages() const {
  auto support = game_.plugins.find(game::kWindowsSupportPlugin);
  if (!support || !support->offers("Packages")) return {};
  const json answer = support->call("Packages", json::array({"get"}));
  return answer.is_string() ? shell::split(answer.get<std::string>(), ";") : std::vector<std::string>{};
}

// Two passes at most. With apps A and B offered and only A installed, B is kept; with both
// installed the first pass is empty and the second keeps both. The game's own sku is left out of
// both passes.
json LibCrosspromoIcon::filter_entries(const json& entries) const {
  const std::string own = shell::text_or(game_.zelmor_settings, "sku", "");
  const auto installed = installed_packages();
  auto keep = [&](bool drop_installed) {
    json kept = json::array();
    for (const auto& entry : entries) {
      if (!usable(entry)) {
        debug_("entry dropped: it lacks a position, an app or an image in use");
        continue;
      }
      const std::string sku = entry["app_sku"].get<std::string>();
      if (sku == own) continue;
      if (drop_installed && std::find(installed.begin(), installed.end(), sku) != installed.end()) continue;
      kept.push_back(entry);
    }
    return kept;
  };
  json kept = keep(true);
  // A list of installed apps only is shown rather than nothing.
  return kept.empty() ? keep(false) : kept;
}

// --- the start rule -------------------------------------------------------------------------------

void LibCrosspromoIcon::init() {
  start(!initialized);
  initialized = true;
}

bool LibCrosspromoIcon::refresh_due() {
  // With interval 0 the test holds even without a stamp, as now + 0 <= now, so with debug on a
  // readable stored list is refreshed at the first start.
  const double interval = shell::is_true(game_.zelmor_settings, "debug") ? 0 : kRefreshSeconds;
  const double now = static_cast<double>(game_.engine.clock().epochSeconds());
  const auto stamp = game_.utils.loadTable(kStampFile);
  // Without a stamp the list counts as updated now.
  const double last = stamp ? shell::number_or(*stamp, "last_update", now) : now;
  return last + interval <= now;
}

void LibCrosspromoIcon::start(bool first) {
  // Stays empty while an image is missing. A refresh then can't match it as the same data, so the
  // answer goes on to download_images().
  current_list = json::object();
  // A stored list that doesn't read as a document counts as missing, like every damaged file.
  const auto stored = first ? game_.utils.loadTable(kListFile) : std::nullopt;
  if (first && !(stored && stored->is_object())) {
    if (game_.utils.fileExists(kListFile)) debug_("the stored list does not read: it is fetched again");
    download_creatives_data(false);
    return;
  }
  const bool complete = check_images_downloaded();
  if (complete) {
    current_list = read_stored_list();
    // A stored list whose entries were all dropped passes the image check, since there is nothing
    // to miss, and is caught here as empty.
    if (has_entries(current_list)) {
      show_icon(!first);
    } else if (first) {
      download_creatives_data(false);
      return;
    }
  }
  if (!first) return;
  if (refresh_due())
    download_creatives_data(true);
  else if (!complete)
    download_images();
}

// --- the list request -----------------------------------------------------------------------------

std::string LibCrosspromoIcon::service_url(const std::string& url) const {
  return engine::rewrite_service_url(url, game_.engine.config().services);
}

void LibCrosspromoIcon::download_creatives_data(bool refresh) {
  reloading_creatives_data = refresh;
  auto& timers = game_.engine.timers();
  timers.cancel(request_timer_);
  request_timer_ = timers.performWithDelay(alive_, kRequestDelayMs, [this] { send_request(); });
}

void LibCrosspromoIcon::send_request() {
  const auto& s = game_.zelmor_settings;
  // Always https, whatever network_mode says.
  const std::string url = service_url(engine::append_query(
      std::string("https://") + kServiceHost + kServicePath,
      {{"s", shell::text_or(s, "targetPlatform", "")}, {"a", shell::text_or(s, "sku", "")}}));
  debug_("requesting the list: " + url);
  std::weak_ptr<int> alive = alive_;
  game_.engine.http().get(url, [this, alive](const engine::HttpResponse& r) {
    if (!alive.expired()) on_creatives_answer(r);
  });
}

void LibCrosspromoIcon::on_creatives_answer(const engine::HttpResponse& response) {
  if (response.isError) {
    debug_("network error: " + response.errorText);
    return;
  }
  auto body = engine::parse_json(response.body);
  const json* entries = body ? shell::field(*body, "assets_data") : nullptr;
  if (!entries || !entries->is_array()) {
    debug_("the answer holds no assets_data");
    return;
  }
  json list = filter_entries(*entries);
  // Returns before the stamp is written, so the update time and the stored list stay as they were,
  // as they do after a failed request.
  if (list.empty()) {
    debug_("no app left to promote");
    return;
  }
  // Stamped before the comparison, so an answer with the same data also counts as an update.
  game_.utils.saveTable({{"last_update", game_.engine.clock().epochSeconds()}}, kStampFile);
  sort_by_position(list);
  // The same sort and duplicate step as read_stored_list() uses, which the comparison by index
  // below needs.
  keep_first_apps(list, game_.engine.log(), std::string(kTag) + " the answer");
  (*body)["assets_data"] = std::move(list);
  if (reloading_creatives_data) {
    reloading_creatives_data = false;
    // Nothing to save or fetch: current_list holds entries only once their images were found on
    // disk.
    if (shell::field(current_list, "assets_data") && same_creatives_data(current_list, *body)) {
      debug_("Refresh successful - got same data");
      return;
    }
  }
  game_.utils.saveTable(*body, kListFile);
  download_images();
}

// --- the images -------------------------------------------------------------------------------------

bool LibCrosspromoIcon::image_present(const std::string& address) const {
  const auto name = image_file_name(address);
  // The file must decode, so a truncated download counts as missing and is fetched again.
  return name && engine::is_decodable_png(game_.engine.files().documentPath(*name));
}

// Handles one image per call: it schedules the first missing one and returns, and
// on_image_downloaded() calls it again for a new scan from the top. With two apps and one of four
// images present, three rounds download and a fourth call finds nothing missing and shows the
// icon.
void LibCrosspromoIcon::download_images() {
  const json stored = read_stored_list();
  const auto* entries = shell::field(stored, "assets_data");
  if (!entries) return;
  auto& timers = game_.engine.timers();
  timers.cancel(image_timer_);
  for (const auto& entry : *entries) {
    for (const std::string& address : {icon_address(entry), creative_address(entry)}) {
      if (image_present(address)) continue;
      const std::string name = *image_file_name(address);
      image_timer_ = timers.performWithDelay(alive_, kImageDelayMs, [this, address, name] {
        debug_("downloading " + address);
        // The module may be gone before the answer comes.
        std::weak_ptr<int> alive = alive_;
        game_.engine.http().download(service_url(address), game_.engine.files().documents(), name,
                                     [this, alive, name](const engine::HttpResponse& r) {
                                       if (!alive.expired()) on_image_downloaded(r, name);
                                     });
      });
      return;
    }
  }
  current_list = read_stored_list();
  show_icon(false);
}

void LibCrosspromoIcon::on_image_downloaded(const engine::HttpResponse& response, const std::string& name) {
  std::string why;
  // A failure ends the chain; scanning again at once would pick the same image and could repeat
  // without end. The first start of the next run finds it missing and resumes.
  if (!shell::kept_image_download(game_.engine.files(), response, game_.engine.files().documentPath(name),
                                  why)) {
    debug_("image download failed, " + why + ": " + name);
    return;
  }
  debug_("downloaded " + name);
  download_images();
}

bool LibCrosspromoIcon::check_images_downloaded() {
  const json stored = read_stored_list();
  const auto* entries = shell::field(stored, "assets_data");
  if (!entries) return false;
  return std::all_of(entries->begin(), entries->end(), [&](const json& entry) {
    return image_present(icon_address(entry)) && image_present(creative_address(entry));
  });
}

// --- the views --------------------------------------------------------------------------------------

void LibCrosspromoIcon::show_icon(bool no_bounce) {
  auto button = crosspromo_button_obj.lock();
  if (!button || button->destroyed()) return;
  // Cleared first, so the return below leaves the button not allowed to show when ads are off and
  // nothing forces it.
  button->can_be_visible = false;
  const auto& s = game_.zelmor_settings;
  if (!shell::is_true(s, "showAds") && !shell::is_true(s, "force_show_crosspromo_icon")) return;
  if (shell::is_true(s, "show_crosspromo_icon")) {
    button->load_icons();
    button->show(no_bounce);
  } else {
    button->can_be_visible = true;
  }
}

std::shared_ptr<CrosspromoIconButton> LibCrosspromoIcon::new_crosspromo_button(const json& options) {
  auto button = game_.lib_object.new_object<CrosspromoIconButton>({}, *this, options);
  button->create();
  // Must be set before init(), which may show the icon at once and finds the button through this
  // pointer.
  crosspromo_button_obj = button;
  init();
  return button;
}

std::shared_ptr<CrosspromoCarousel> LibCrosspromoIcon::new_crosspromo(const std::string& app_sku) {
  // The carousel works on a copy, so a refresh that replaces current_list doesn't change one that
  // is open.
  auto carousel = game_.lib_object.new_object<CrosspromoCarousel>(
      {}, *this, game_.utils.copy_table(current_list), app_sku);
  crosspromo_obj = carousel;
  carousel->create();
  return carousel;
}

void LibCrosspromoIcon::destroy() {
  // The local pointer keeps the carousel alive through destroy(), even if that call clears
  // crosspromo_obj.
  if (auto carousel = crosspromo_obj) carousel->destroy();
  crosspromo_obj.reset();
}

}  // namespace services
