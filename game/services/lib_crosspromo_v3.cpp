/*
 * Keeps a list of promoted games and their icons in the documents directory and decides what the
 * open panel shows. load_list either puts the stored list into shown_list or calls askForDownload,
 * which requests a list or resumes the icons and starts a repeating check. An accepted answer goes
 * through save_list, which sets data and starts a chain of icon downloads, one at a time. The
 * check does not hear from that chain: it looks at the files on disk, then has the panel generate
 * again or gives it the fallback list. HTTP callbacks test alive_ before they touch the module.
 */
#include "game/services/lib_crosspromo_v3.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Png.h"
#include "engine/net/ServiceUrl.h"
#include "engine/net/Url.h"
#include "game/Game.h"
#include "game/services/crosspromo_kit.h"
#include "game/services/lib_crosspromo_v3_panel.h"
#include "game/services/parental_gate.h"
#include "game/shell/fields.h"
#include "game/shell/image_download.h"
#include "game/shell/lib_object.h"
#include "game/shell/lib_overlay.h"
#include "game/shell/utils.h"

namespace services {

using nlohmann::json;

namespace {

constexpr const char* kServiceHost = "services.zelmor.invalid";
constexpr const char* kTag = "MORE ZELMOR GAMES:";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. `from` must not be empty, since an empty text is found at every position.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

bool is_acceptable_version(const json& version) {
  return version.is_number() ||
         (version.is_string() && version.get<std::string>().size() <= LibCrosspromoV3::kMaxVersionLength);
}

}  // namespace

// Whole floats lose their fraction, so 7.0 gives "7" while 7.5 stays "7.5". Texts come back
// without JSON quotes; a text of 33 characters, a null or an object gives "0".
std::string version_text(const json& version) {
  if (version.is_number_integer() || version.is_number_unsigned()) return version.dump();
  if (version.is_number_float()) {
    const double v = version.get<double>();
    if (!std::isfinite(v)) return "0";
    // The bound keeps the cast within the range of long long; a larger whole number is left to
    // dump().
    if (v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return version.dump();
  }
  if (is_acceptable_version(version)) return version.get<std::string>();
  return "0";
}

LibCrosspromoV3::LibCrosspromoV3(game::Game& game)
    : game_(game), debug_(game.engine.log(), game.engine.clock(), game.zelmor_settings, kTag) {
  suffix_ = game.suffix;
  scheme_ = shell::text_or(game.zelmor_settings, "network_mode", "https://");
  safe_offset_ = game.utils.get_safe_offset();
  init();
}

// The panel is closed while the members still exist, because its on_destroy reaches back to
// crosspromo_obj and the check timer.
LibCrosspromoV3::~LibCrosspromoV3() {
  destroy();
  stop_download_check();
}

double LibCrosspromoV3::now() const { return static_cast<double>(game_.engine.clock().epochSeconds()); }

// Cells are placed by their centres, 15 apart across and 10 apart down. In portrait with a usable
// width of 320 and no margin, cell_w is (320 - 60 - 20) / 4 = 60, scale 0.625, column_step 75 and
// first_x 47.5, which leaves 17.5 free on both sides.
void LibCrosspromoV3::init() {
  const VisibleArea area = visible_area(game_.screen_origin);
  const auto& insets = game_.engine.screen().safeInsets();
  auto& g = grid_;
  g.columns = area.portrait() ? 4 : 6;
  g.width = std::min({area.width - insets.left - insets.right, area.width, game_.utils.get_safe_width()});
  const double c = g.columns;
  g.cell_w = (g.width - 15 * c - 20) / c;
  g.cell_h = g.cell_w * 130 / 96;
  // Icons are never enlarged beyond their 96 by 130 size; on a wide screen only the steps between
  // the cells keep growing.
  g.scale = std::min(1.0, g.cell_w / 96);
  g.column_step = g.cell_w + 15;
  g.row_step = g.cell_h + 10;
  // The last term centres the grid when the usable width is smaller than the visible one.
  g.first_x = (g.cell_w + 15) / 2 + 10 + (area.width - g.width) / 2;
  g.first_y = (g.cell_h + 10) / 2 + 60;
}

// --- entries and their icons ------------------------------------------------------------------------

std::string LibCrosspromoV3::icon_address(const json& entry) const {
  const char* key = suffix_ == "-xhd" ? "url_icon_xhd" : suffix_ == "-hd" ? "url_icon_hd" : "url_icon";
  return shell::text_or(entry, key, "");
}

std::optional<std::string> LibCrosspromoV3::shown_icon_file(const json& entry) const {
  return image_file_name(shell::text_or(entry, "url_icon", ""));
}

std::optional<std::string> LibCrosspromoV3::icon_file(const json& entry) const {
  auto name = shown_icon_file(entry);
  if (!name || suffix_.empty()) return name;
  // The last four characters are taken as the extension: "abc.png" with "-hd" becomes
  // "abc-hd.png". The subtraction needs a name of at least four characters.
  name->insert(name->size() - 4, suffix_);
  return name;
}

std::optional<std::string> LibCrosspromoV3::resource_icon(const json& entry) {
  const std::string name = last_segment(shell::text_or(entry, "url_icon", ""));
  if (!engine::Files::isSingleName(name) || !name.ends_with(".png")) return std::nullopt;
  return kResourceFolder + name;
}

// Both tests are needed: the file name comes from url_icon at every resolution, while the download
// address comes from the key for the suffix in use.
bool LibCrosspromoV3::usable(const json& entry) const {
  return entry.is_object() && shown_icon_file(entry) && !icon_address(entry).empty();
}

// --- the files ------------------------------------------------------------------------------------

GameList LibCrosspromoV3::read_saved_list() {
  GameList list;
  const auto stored = game_.utils.loadTable(kListFile);
  if (!stored) return list;
  list.from_web = shell::is_true(*stored, "from_web");
  for (const auto& entry : numbered_list(*stored))
    if (usable(entry)) list.entries.push_back(entry);
  keep_first_apps(list.entries, game_.engine.log(), std::string(kTag) + " the stored list");
  return list;
}

// Replaces the stored list and the one in memory, then starts the icon downloads. A quiet fetch
// skips them once and clears its flag, so the next save downloads again.
void LibCrosspromoV3::save_list(const GameList& list) {
  json stored = json::object();
  // Entries are stored under "1", "2" and so on, so that from_web can stand beside them in the
  // same object.
  for (std::size_t i = 0; i < list.entries.size(); ++i) stored[std::to_string(i + 1)] = list.entries[i];
  if (list.from_web) stored["from_web"] = true;
  game_.utils.saveTable(stored, kListFile);
  data = list;
  if (!quiet_fetch) {
    download_next_icon();
  } else {
    stop_download_check();
    quiet_fetch = false;
  }
}

// Reading can write: when no version is stored, 0 is saved, and that also stamps last_update with
// the current time.
json LibCrosspromoV3::get_local_version() {
  const auto file = game_.utils.loadTable(kVersionFile);
  const json* version = file ? shell::field(*file, "version") : nullptr;
  if (!version || version->is_null()) {
    save_local_version(0);
    return 0;
  }
  return *version;
}

// A null version leaves only the time in the file, so the next get_local_version falls back to 0.
// The time written here is what load_list measures the age of the list from.
void LibCrosspromoV3::save_local_version(const json& version) {
  json file = {{"last_update", now()}};
  if (!version.is_null()) file["version"] = version;
  game_.utils.saveTable(file, kVersionFile);
}

std::optional<GameList> LibCrosspromoV3::fallback_list() const {
  const std::string name =
      std::string("crosspromo_v3_") + shell::text_or(game_.zelmor_settings, "targetPlatform", "") + ".json";
  const auto table = game_.utils.loadTable(name, game_.engine.files().resourcePath(kResourceFolder));
  if (!table || !table->is_array()) return std::nullopt;
  // from_web stays false, which keeps the panel from saving the fallback list over the stored one.
  GameList list;
  for (const auto& entry : *table)
    if (entry.is_object() && resource_icon(entry)) list.entries.push_back(entry);
  return list;
}

// --- the service ----------------------------------------------------------------------------------

void LibCrosspromoV3::request_list() {
  const auto& s = game_.zelmor_settings;
  const std::string url =
      engine::rewrite_service_url(engine::append_query(scheme_ + kServiceHost + kServicePath,
                                                       {{"store", shell::text_or(s, "targetPlatform", "")},
                                                        {"app", shell::text_or(s, "more_games_app_id", "")},
                                                        {"version", version_text(get_local_version())}}),
                                  game_.engine.config().services);
  debug_("requesting the list: " + url);
  // The answer can arrive after the module is gone. alive_ dies with it, so an expired pointer
  // means that `this` must not be used.
  std::weak_ptr<int> alive = alive_;
  game_.engine.http().get(url, [this, alive](const engine::HttpResponse& r) {
    if (!alive.expired()) on_list_answer(r);
  });
}

// Errors and unreadable answers leave the stored files as they are. The version and time are saved
// before the games are looked at, so an answer without a games array still counts as a refresh and
// keeps the stored list.
void LibCrosspromoV3::on_list_answer(const engine::HttpResponse& response) {
  if (response.isError) {
    debug_("Network error!");
    return;
  }
  const auto answer = engine::parse_json(response.body);
  if (!answer || !answer->is_object()) {
    debug_("the answer is not a JSON object");
    return;
  }
  json version = answer->value("version", json());
  if (!version.is_null() && !is_acceptable_version(version)) {
    debug_("the answer's version is neither a number nor a short text: not kept");
    version = nullptr;
  }
  save_local_version(version);
  const json* games = shell::field(*answer, "games");
  if (!games || !games->is_array()) return;
  GameList list;
  list.from_web = true;
  for (auto entry : *games) {
    if (!usable(entry)) {
      debug_("entry dropped: it has no icon address in use");
      continue;
    }
    // The "new" mark is set below by comparison with the stored list; a value sent with the entry
    // must not light the badge.
    entry.erase("new");
    list.entries.push_back(std::move(entry));
  }
  keep_first_apps(list.entries, game_.engine.log(), std::string(kTag) + " the answer");
  if (list.empty()) return;
  // Read before save_list overwrites the file. With app_ids 1 and 2 stored and 1 and 3 in the
  // answer, only 3 is marked new.
  const GameList stored = read_saved_list();
  // Without a stored list from the service there is nothing to compare with, and a first fetch
  // would mark every game as new.
  if (stored.from_web) {
    bool found = false;
    for (auto& entry : list.entries) {
      const json id = entry.value("app_id", json());
      const bool known = std::any_of(stored.entries.begin(), stored.entries.end(),
                                     [&](const json& old) { return old.value("app_id", json()) == id; });
      if (!known) {
        entry["new"] = true;
        found = true;
      }
    }
    if (found) game_.engine.events().dispatchEvent("new_crosspromo_apps", {{"status", true}});
  }
  save_list(list);
}

// --- the downloads --------------------------------------------------------------------------------

void LibCrosspromoV3::download_next_icon() {
  // Starts at most one download, for the first entry whose icon is absent or does not decode. Each
  // success calls this again and each failure ends the chain; the files already kept are skipped
  // when it is resumed.
  if (!data || downloading_) return;
  for (const auto& entry : data->entries) {
    const auto name = icon_file(entry);
    if (!name || engine::is_decodable_png(game_.engine.files().documentPath(*name))) continue;
    const std::string address = scheme_ + replace_all(icon_address(entry), "/icons/", "/new_icons/");
    // Set before the call: if the callback ran at once, setting it afterwards would leave it true
    // and block all further downloads.
    downloading_ = true;
    std::weak_ptr<int> alive = alive_;
    game_.engine.http().download(engine::rewrite_service_url(address, game_.engine.config().services),
                                 game_.engine.files().documents(), *name,
                                 [this, alive, address, file = *name](const engine::HttpResponse& r) {
                                   if (!alive.expired()) on_icon_downloaded(r, address, file);
                                 });
    return;
  }
}

void LibCrosspromoV3::on_icon_downloaded(const engine::HttpResponse& response, const std::string& address,
                                         const std::string& name) {
  // Cleared first, because download_next_icon returns at once while it is set.
  downloading_ = false;
  std::string why;
  if (!shell::kept_image_download(game_.engine.files(), response, game_.engine.files().documentPath(name),
                                  why)) {
    debug_("Download failed, " + why + ": " + address);
    return;
  }
  debug_("Download success: " + address);
  download_next_icon();
}

bool LibCrosspromoV3::all_icons_present() { return icons_present(read_saved_list()); }

bool LibCrosspromoV3::icons_present(const GameList& stored) {
  // all_of is true for an empty list, which would then pass as complete.
  if (stored.empty()) return false;
  return std::all_of(stored.entries.begin(), stored.entries.end(), [&](const json& entry) {
    const auto name = icon_file(entry);
    return name && engine::is_decodable_png(game_.engine.files().documentPath(*name));
  });
}

// --- the load decision and the check --------------------------------------------------------------

void LibCrosspromoV3::load_list(const std::shared_ptr<MoreGamesPanel>& panel) {
  // Emptied first, so that a panel drawing during a fetch does not show the previous list.
  shown_list = GameList{};
  if (!game_.utils.fileExists(kListFile)) {
    askForDownload(0, panel);
    return;
  }
  const auto version = game_.utils.loadTable(kVersionFile);
  const double last_update = version ? shell::number_or(*version, "last_update", 0) : 0;
  // With a last_update of 1000000 a refresh is due from 1086400. If the refresh fails, last_update
  // stays old and a check that finds the old icons sends the panel here again; refresh_count ends
  // this after 20 rounds and lets the stored list be shown.
  if (last_update + kRefreshSeconds <= now() && refresh_count < kRefreshes) {
    ++refresh_count;
    askForDownload(1, panel);
  } else if (auto stored = read_saved_list(); icons_present(stored)) {
    shown_list = std::move(stored);
    if (std::any_of(shown_list.entries.begin(), shown_list.entries.end(),
                    [](const json& e) { return shell::is_true(e, "new"); }))
      game_.engine.events().dispatchEvent("new_crosspromo_apps", {{"status", true}});
  } else {
    // Reached when the stored list is empty or one of its icons is absent or does not decode.
    askForDownload(0, panel);
  }
}

void LibCrosspromoV3::askForDownload(int mode, const std::shared_ptr<MoreGamesPanel>& panel) {
  // A panel waits for this list: a quiet fetch still pending must not hold its icons back.
  if (panel) quiet_fetch = false;
  if (mode == 0) {
    // save_list fills data, so in a new run this is empty even if a list file exists. The version
    // is then reset to 0 before the request, so as not to claim a list that is not in memory.
    if (data) {
      download_next_icon();
    } else {
      save_local_version(0);
      request_list();
    }
  } else {
    request_list();
  }
  if (panel && !panel->items.contains("loading_image") && panel->scroll_view())
    panel->add_loading_indicator();
  check_count = 0;
  // Must come before check_panel_ is set, since stopping also forgets the panel.
  stop_download_check();
  check_panel_ = panel;
  downloadCheckTimer = game_.engine.timers().performWithDelay(
      alive_, kCheckMs, [this] { check_downloads(); }, kChecks);
}

void LibCrosspromoV3::stop_download_check() {
  game_.engine.timers().cancel(downloadCheckTimer);
  downloadCheckTimer = {};
  check_panel_.reset();
}

void LibCrosspromoV3::check_downloads() {
  ++check_count;
  const bool present = all_icons_present();
  if (!present && check_count < kChecks) return;
  // Taken before stop_download_check, which resets check_panel_.
  auto panel = check_panel_.lock();
  if (panel && panel->destroyed()) panel.reset();
  // Stopped before the panel draws: generate can lead back to askForDownload and start a new
  // check, which a later stop would cancel.
  stop_download_check();
  if (check_count >= kChecks) {
    auto fallback = fallback_list();
    if (!fallback) {
      debug_("no fallback list for this edition");
      return;
    }
    shown_list = std::move(*fallback);
    if (panel) panel->create_cross_slider(game_.engine.files().resources());
  } else if (panel) {
    // generate runs load_list again, which reads the completed list from disk into shown_list
    // before drawing.
    panel->generate();
  }
}

void LibCrosspromoV3::open_store_link(int position) {
  std::weak_ptr<int> alive = alive_;
  game_.parental_gate->show_dialog(
      {[this, alive, position] {
         if (alive.expired()) return;
         // Tested when the gate is passed, not when it opens, because shown_list can change while
         // the dialog is up. Positions count from 1, so position 1 is entries[0].
         if (position < 1 || position > static_cast<int>(shown_list.entries.size())) return;
         const auto& entry = shown_list.entries[position - 1];
         const std::string store = shell::text_or(entry, "url_store", "");
         if (store.empty()) return;
         const std::string url = "https://" + store;
         // Only https and the stores' own addresses leave the game.
         if (!engine::is_openable_url(url) || !game_.engine.system().openURL(url))
           debug_("store link refused: " + url);
       },
       nullptr});
}

// --- the views ------------------------------------------------------------------------------------

std::shared_ptr<MoreGamesButton> LibCrosspromoV3::new_crosspromo_button(const json& options) {
  auto button = game_.lib_object.new_object<MoreGamesButton>({}, *this, options);
  // create() is separate from construction because it takes a weak pointer to the object, which
  // needs a shared owner.
  button->create();
  return button;
}

std::shared_ptr<MoreGamesPanel> LibCrosspromoV3::new_crosspromo() {
  auto panel = game_.lib_object.new_object<MoreGamesPanel>({}, *this);
  // Stored before create(), so that a panel destroyed while being built can clear it in
  // on_destroy. Set afterwards, it would stay and keep the button from opening another panel.
  crosspromo_obj = panel;
  panel->create();
  return panel;
}

void LibCrosspromoV3::destroy() {
  // The local copy keeps the panel alive during destroy(), since its on_destroy resets
  // crosspromo_obj.
  if (auto panel = crosspromo_obj) panel->destroy();
  crosspromo_obj.reset();
  stop_download_check();
}

}  // namespace services
