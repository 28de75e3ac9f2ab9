// The ad settings of the core: loading, freshness, the download, validation, applying and parsing
// into the road map, the start of the adapters and the serve gates.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/net/ServiceUrl.h"
#include "engine/net/Url.h"
#include "game/Game.h"
#include "game/lib_ads/Adapter.h"
#include "game/lib_ads/lib_ads_config.h"
#include "game/lib_ads/lib_ads_settings.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads {

using nlohmann::json;

namespace {

// The road map and the preload timers are built by walking this list, and unit_of answers one of
// these names or an empty text. A new unit therefore needs an entry here, a type in unit_of and a
// row in listen_to_units.
constexpr const char* kUnits[] = {"banner", "interstitial", "video", "panel"};

// A flag of the maker's documents: present and not false (0 and any text count as set).
bool is_set(const json* value) {
  // The pointer is tested first, so a lookup that found nothing can be passed in as it is.
  return value && !value->is_null() && !(value->is_boolean() && !value->get<bool>());
}

// The text form of a value, as the documents' fields are compared.
std::string text_of(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  // A whole float is written without its fraction, so 3.0 gives "3" and compares equal to the
  // integer 3, while 2.5 keeps the JSON form. The 1e15 bound keeps the cast to long long in range;
  // infinity fails it and NaN fails the comparison before it.
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::floor(d) == d && std::abs(d) < 1e15) return std::to_string(static_cast<long long>(d));
    return value.dump();
  }
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  // Null, arrays and objects end here, so callers can treat a missing field and an empty text
  // alike.
  return "";
}

// Two interstitial types share one unit and so compete for the same capped list. An unknown type
// gives an empty text, which callers take as "belongs to no unit".
std::string unit_of(const std::string& type) {
  if (type == "interstitial" || type == "interstitial_video") return "interstitial";
  if (type == "banner") return "banner";
  if (type == "rewarded_video") return "video";
  if (type == "panel") return "panel";
  return "";
}

// The provider a hook's network id stands for: legacy ids are switched off or renamed, and a
// Chartboost hook with a house-ads id belongs to the house ads.
std::string remapped_provider(const json& hook) {
  // The tests look at the id as the hook gives it and do not chain: "mobvista3" becomes "mobvista"
  // and is not then switched off as the old "mobvista" is. The hook itself is not changed;
  // parse_settings writes the result back.
  const std::string p = text_of(hook.value("p", json()));
  if (p == "mobvista" || p == "superawesome") return p + "_disabled";
  if (p == "mobvista3") return "mobvista";
  if (p == "superawesome2") return "superawesome";
  if (p == "chartboost" && !text_of(hook.value("tid", json(""))).empty()) return LibAdsV2::kHouseAds;
  return p;
}

// The road map's order: by `pr`, the hooks without a number after every numbered one.
bool by_priority(const json& a, const json& b) {
  // Lower numbers come first. Two hooks without a number compare as equal, which keeps this a
  // strict weak ordering, as the standard sorts require.
  const auto pa = to_number(a.value("pr", json())), pb = to_number(b.value("pr", json()));
  if (!pa || !pb) return pa.has_value() && !pb.has_value();
  return *pa < *pb;
}

// Of a validated answer longer than one unit's cap, the hooks of the store's list that a start of this
// build could use: the best kMaxUnitHooks by priority of each provider's unit, each provider's first
// hook of each type (its start record comes from the first one that stays), AdMob's last interstitial
// (its start record's ids) and the list's first hook (the settings version). Whatever the parse
// removes, the road map it builds is the same as from the whole answer. Answers whether hooks were
// dropped.
bool drop_unusable_hooks(json& document, const std::string& store,
                         const std::map<std::string, std::string>& provider_list) {
  const auto stores = document.find("s");
  if (stores == document.end() || !stores->is_object()) return false;
  const auto list = stores->find(store);
  // A list no longer than one unit's cap cannot overfill a unit, so there is nothing to gain from
  // trimming it.
  if (list == stores->end() || !list->is_array() || list->size() <= LibAdsV2::kMaxUnitHooks) return false;
  const std::size_t count = list->size();
  std::vector<bool> keep(count, false);
  // Kept even if its provider is not in provider_list, because get_settings_version reads `v` from
  // the front of the list.
  keep[0] = true;
  std::set<std::pair<std::string, std::string>> first_of_type;
  std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> unit_members;
  std::optional<std::size_t> last_admob_interstitial;
  for (std::size_t i = 0; i < count; ++i) {
    const json& hook = (*list)[i];
    const std::string p = remapped_provider(hook);
    // parse_settings removes hooks of providers outside provider_list, so they are neither kept
    // nor counted towards a unit's best.
    if (!provider_list.count(p)) continue;
    const std::string type = text_of(hook.value("ty", json()));
    const std::string unit = unit_of(type);
    // The key holds the type and not the unit, because parse_settings can remove one type and keep
    // another. If a provider's first banner goes, its first interstitial may become the hook that
    // creates the start record. Types without a unit share the empty key.
    if (first_of_type.emplace(p, unit.empty() ? "" : type).second) keep[i] = true;
    // Overwritten on each match, so the last index wins, just as parse_settings lets later AdMob
    // interstitials replace the start ids.
    if (p == "admob" && type == "interstitial") last_admob_interstitial = i;
    if (!unit.empty()) unit_members[{p, unit}].push_back(i);
  }
  if (last_admob_interstitial) keep[*last_admob_interstitial] = true;
  for (auto& [unit, members] : unit_members) {
    const std::size_t best = std::min(members.size(), LibAdsV2::kMaxUnitHooks);
    // Just the leading `best` indices have to be in order; the rest may stay unsorted.
    // partial_sort is not stable, so the comparison of indices settles ties.
    std::partial_sort(members.begin(), members.begin() + static_cast<std::ptrdiff_t>(best), members.end(),
                      [&](std::size_t a, std::size_t b) {
                        // Equal priorities keep the document's order, as the road map's sort does.
                        if (by_priority((*list)[a], (*list)[b])) return true;
                        if (by_priority((*list)[b], (*list)[a])) return false;
                        return a < b;
                      });
    for (std::size_t k = 0; k < best; ++k) keep[members[k]] = true;
  }
  json kept = json::array();
  for (std::size_t i = 0; i < count; ++i)
    if (keep[i]) kept.push_back(std::move((*list)[i]));
  if (kept.size() == count) return false;
  *list = std::move(kept);
  return true;
}

// Cuts a validated answer down to the hooks a start can use before it is cached; whether it did.
bool cache_usable_hooks(json& document, const std::string& store,
                        const std::map<std::string, std::string>& provider_list, engine::Log& log) {
  // Expects a document check_settings has accepted: on a missing key, operator[] would insert an
  // empty entry instead of failing. The size is taken before the cut because the log line reports
  // both counts.
  const std::size_t before = document["s"][store].size();
  if (!drop_unusable_hooks(document, store, provider_list)) return false;
  log.print("LIB_ADS_V2: the ad settings list " + std::to_string(before) + " hooks; the " +
            std::to_string(document["s"][store].size()) + " a start can use are cached");
  return true;
}

// Ids the hook lacks are left out of the result, not stored as null.
json id_fields(const json& hook) {
  json ids = json::object();
  for (const char* key : {"pid", "sid", "tid"})
    if (const auto* v = shell::field(hook, key)) ids[key] = *v;
  return ids;
}

}  // namespace

// In "config" mode a provider is listed when the enablement table has a boolean true for it under
// the current store; a 1 or the text "true" does not count. Any mode other than the three handled
// here leaves the list empty, and parse_settings then removes all hooks. Both load_settings and
// the download trim by this list, so it has to be built before them.
void LibAdsV2::build_provider_list() {
  provider_list.clear();
  const std::string mode = provider_mode.is_string() ? provider_mode.get<std::string>() : "";
  if (mode == "config") {
    const json table = json::parse(enablement_text());
    const std::string store = shell::text_or(zelmor_settings(), "targetPlatform", "");
    if (const auto* entry = shell::field(table, store); entry && entry->is_object())
      for (const auto& [id, on] : entry->items())
        if (on.is_boolean() && on.get<bool>()) provider_list[id] = AdapterModules::module_name(id);
  } else if (mode == "fyber") {
    provider_list = {{"fyber", "lib_ads_fyber"}, {"admob", "lib_ads_admob"}};
  } else if (mode == "appodeal") {
    provider_list = {{"appodeal", "lib_ads_appodeal"}, {"chartboost", "lib_ads_chartboost"}};
  }
  if (debug_.enabled()) {
    json dump = json::object();
    for (const auto& [id, module] : provider_list) dump[id] = module;
    game_.utils.print_r(dump, "PROVIDERS:");
  }
}

// The cached file is used if check_settings accepts it for this app and store; otherwise the
// built-in defaults are taken, so the answer is true either way. The defaults are not checked here
// but later, in on_settings_updated.
bool LibAdsV2::load_settings() {
  if (game_.utils.fileExists(kSettingsFile)) {
    auto cached = game_.utils.loadTable(kSettingsFile);
    if (cached && check_settings(*cached)) {
      // A cache written whole by an older build is cut down once, so the next start reads little.
      if (cache_usable_hooks(*cached, shell::text_or(zelmor_settings(), "targetPlatform", ""), provider_list,
                             game_.engine.log()))
        game_.utils.saveTable(*cached, kSettingsFile);
      // The move comes after the save, which still needs the full document.
      settings = std::move(*cached);
      debug_("remote settings file loaded");
      return true;
    }
  }
  // Read once: every start without a usable cache takes them.
  static const json defaults = json::parse(default_settings_text());
  // A copy, because parse_settings edits the settings in place and the static defaults must stay
  // intact for a later load.
  settings = defaults;
  debug_("default settings file loaded");
  return true;
}

// Due when the last answer is at least `uh` hours old. With `uh` at 24 the limit is 86400 seconds,
// so an age of 90000 is due and one of 80000 is not. A missing or unreadable `uh` counts as 0, and
// a missing `last_update` is due as well.
bool LibAdsV2::should_update_settings() {
  const auto* last = shell::field(data, "last_update");
  const double hours = to_number(settings.value("uh", json())).value_or(0);
  bool due = true;
  if (last && last->is_number()) {
    // The absolute value lets a clock that was set back still trigger an update: a stored time
    // three days ahead counts as an age of 259200 seconds, not as a negative one.
    const double age = std::abs(now() - last->get<double>());
    // A stored time far off gives an age no integer holds: the line takes the number's own text.
    debug_("Time since last settings update: " + text_of(json(std::floor(age))));
    due = age >= 3600 * hours;
  }
  // The order of these two lines matters: debug forces an update, but get_remote_settings_disabled
  // comes last and overrules it.
  if (shell::is_true(zelmor_settings(), "debug")) due = true;
  if (get_remote_settings_disabled) due = false;
  debug_(std::string("Should update settings: ") + (due ? "true" : "false"));
  return due;
}

json LibAdsV2::get_settings_version() const {
  // check_settings rewrites the priorities in the document it is given, so this const method hands
  // it a copy. Invalid settings, a store record that is not a list, an empty list and an unset `v`
  // all give 0.
  json copy = settings;
  if (!check_settings(copy)) return 0;
  const auto& list = copy["s"][shell::text_or(zelmor_settings(), "targetPlatform", "")];
  if (!list.is_array() || list.empty()) return 0;
  const auto* version = shell::field(list.front(), "v");
  return is_set(version) ? *version : json(0);
}

void LibAdsV2::get_remote_settings() {
  const auto& s = zelmor_settings();
  const auto* store = shell::field(s, "targetPlatform");
  const auto* app = shell::field(s, "more_games_app_id");
  // Returning here sends no request, so no answer arrives to call on_settings_updated.
  if (!is_set(store) || !is_set(app)) {
    debug_("missing targetPlatform or more_games_app_id: no settings request");
    return;
  }
  const auto& device = game_.engine.system().info();
  engine::QueryPairs query = {
      {"app", text_of(*app)},
      {"store", text_of(*store)},
      {"version", text_of(get_settings_version())},
      {"app_version", text_of(s.value("app_version", json("")))},
      {"app_version_string", device.appVersionString},
      {"build", device.build},
  };
  // The API level has a meaning on Android alone, so the other platforms leave the parameter out.
  if (device.platform == "android") query.emplace_back("api", std::to_string(device.androidApiLevel));
  const auto* coppa = shell::field(game_.session, "coppa");
  // `as` is "1" when the session holds an explicit false for `coppa`, as a boolean or as text. A
  // missing or different value gives "0".
  query.emplace_back("as", coppa && text_of(*coppa) == "false" ? "1" : "0");
  if (shell::is_true(s, "admob_mediation") || shell::is_true(s, "ironsource_mediation"))
    query.emplace_back("med", "1");
  const std::string base = download_settings_url.empty()
                               ? shell::text_or(s, "network_mode", "https://") + kServiceHost + kSettingsPath
                               : download_settings_url;
  // The query is appended before the rewrite, so an address from download_settings_url goes
  // through the service rewrite too.
  const std::string url =
      engine::rewrite_service_url(engine::append_query(base, query), game_.engine.config().services);
  debug_("get_remote_settings: " + url);
  auto& http = game_.engine.http();
  // A request still under way is cancelled first, so its late answer does not compete with the new
  // one. An id of 0 means that none is pending.
  if (settings_request_) http.cancel(settings_request_);
  settings_request_ = http.get(url, [this](const engine::HttpResponse& response) {
    // Cleared before the answer is handled, so a new request started from the handler does not try
    // to cancel this finished one.
    settings_request_ = 0;
    on_settings_downloaded(response);
  });
}

// Whatever the outcome, on_settings_updated runs at the end, so a failed download or a refused
// answer still leads to applying the settings already held.
bool LibAdsV2::on_settings_downloaded(const engine::HttpResponse& response) {
  if (response.isError) {
    debug_("Remote settings download error!");
  } else {
    // The time is stored for any answer that is not a transport error, even if the body is refused
    // below. should_update_settings then waits the full interval before asking again, whereas an
    // error leaves the old time in place.
    data["last_update"] = now();
    save_data_file();
    auto document = engine::parse_json(response.body);
    if (!document)
      game_.engine.log().print("LIB_ADS_V2: the settings answer is refused: not JSON or nested too deep");
    if (document && check_settings(*document)) {
      cache_usable_hooks(*document, shell::text_or(zelmor_settings(), "targetPlatform", ""), provider_list,
                         game_.engine.log());
      // The document reaches `settings` through the file: it is saved, then load_settings reads it
      // back and checks it like any cache.
      game_.utils.saveTable(*document, kSettingsFile);
      load_settings();
      debug_("Settings updated!");
    } else {
      debug_("No updated settings!");
    }
  }
  on_settings_updated();
  return true;
}

// Accepts a document made for this app and store, and turns the priorities of its hooks into
// numbers on the way, so the argument may change although the method is const.
bool LibAdsV2::check_settings(json& document) const {
  const auto& s = zelmor_settings();
  if (!document.is_object()) return false;
  const auto* app = shell::field(document, "a");
  const auto* expected = shell::field(s, "more_games_app_id");
  // The ids are compared as JSON values, so the number 12 and the text "12" do not match.
  if (!app || !expected || *app != *expected) return false;
  auto stores = document.find("s");
  if (stores == document.end() || !stores->is_object()) return false;
  auto list = stores->find(shell::text_or(s, "targetPlatform", ""));
  if (list == stores->end() || !is_set(&*list)) return false;
  if (list->is_object()) return true;  // a record counts as a list without hooks
  if (!list->is_array()) return false;
  for (auto& hook : *list) {
    if (!hook.is_object()) return false;
    // One hook with a missing, null or false field refuses the whole document. A priority of 0
    // passes, since is_set counts it as present.
    for (const char* key : {"p", "pid", "pr", "ty"})
      if (!is_set(shell::field(hook, key))) return false;
  }
  // A second pass, so that a document refused because of a later hook has not been partly
  // rewritten.
  for (auto& hook : *list) {
    if (auto pr = to_number(hook["pr"]))
      hook["pr"] = *pr;
    else
      hook.erase("pr");  // sorted after every numbered hook
  }
  return true;
}

void LibAdsV2::on_settings_updated() {
  const auto& s = zelmor_settings();
  // Settings that fail the check leave the road map, listeners and timers as they were, and the
  // "init" event is not raised.
  if (!check_settings(settings)) {
    debug_("settings are not valid: nothing applied");
    return;
  }
  const auto tba = to_number(settings.value("tba", json()));
  if (tba && *tba > 0) {
    constants.MIN_TIME_BETWEEN_ADS = *tba;
    debug_("Setting MIN_TIME_BETWEEN_ADS to: " + text_of(*tba));
  } else {
    constants.MIN_TIME_BETWEEN_ADS = 60;
    debug_("Setting MIN_TIME_BETWEEN_ADS to default: 60");
  }
  // Handled after `tba`, so a positive time_between_ads from the app's own settings is applied on
  // top of the downloaded value.
  if (const auto* between = shell::field(s, "time_between_ads"))
    if (auto seconds = to_number(*between); seconds && *seconds > 0) set_min_time_between_ads(*seconds);

  // Everything below depends on this call: the listeners, the banner border and the unit gates
  // read the road map, and init_providers reads the provider records.
  parse_settings();

  listen_to_units();
  auto& events = game_.engine.events();
  if (ads_response_listener_) events.removeEventListener(ads_response_listener_);
  ads_response_listener_ =
      events.addEventListener("ads_response", [this](const json& e) { debug_("ads_response: " + e.dump()); });

  if (shell::is_true(s, "showAds") || show_rewarded) {
    // Provider starts are staggered, so the preload times move back by the delay of the last one.
    // With three providers armed that is two steps, 2 * kProviderStartStepMs / 1000 seconds.
    const auto starts = init_providers();
    for (auto& [unit, seconds] : constants.PRELOAD_AFTER_TIME) seconds += starts.last_delay_ms / 1000;
    debug_("PRELOAD_AFTER_TIME delayed for (s): " + text_of(starts.last_delay_ms / 1000));
  }
  // front() has an element here because parse_settings creates a unit's record from at least one
  // hook.
  if (json* banners = unit_record("banner")) show_banner_border(true, &(*banners)["hooks"].front());
  // Replaces the gates of an earlier pass. While this optional is empty, check_can_serve refuses
  // all units.
  can_serve_ads.emplace();
  for (const char* unit : kUnits) set_preload_timer(unit, constants.PRELOAD_AFTER_TIME[unit]);
  raise_lib_ads_event("init", "initialized");
}

// One listener per ad unit the road map holds.
void LibAdsV2::listen_to_units() {
  auto& events = game_.engine.events();
  struct Unit {
    const char* unit;
    const char* event;
    // Points at the member that keeps the listener's id, so the loop can remove the old listener
    // and store the new one.
    engine::ListenerId* id;
    void (LibAdsV2::*handler)(const json&);
  };
  for (const Unit& u :
       {Unit{"interstitial", "interstitial_event", &interstitial_listener_, &LibAdsV2::on_interstitial_event},
        Unit{"banner", "banner_event", &banner_listener_, &LibAdsV2::on_banner_event},
        Unit{"video", "video_event", &video_listener_, &LibAdsV2::on_video_event},
        Unit{"panel", "panel_event", &panel_listener_, &LibAdsV2::on_panel_event}}) {
    // The old listener goes first; otherwise applying settings again would deliver each event
    // twice. A unit that has left the road map ends with id 0.
    if (*u.id) events.removeEventListener(*u.id);
    *u.id = 0;
    // The handler is captured by value because the row `u` refers to is gone once the loop ends.
    if (road_map.contains(u.unit))
      *u.id = events.addEventListener(u.event,
                                      [this, handler = u.handler](const json& e) { (this->*handler)(e); });
  }
}

// Rebuilds the provider records, hook names and road map from `settings` in three steps: remap and
// remove hooks in the store's list, create records and group the rest by unit, then sort and cap
// each unit. The first step edits `settings` itself.
void LibAdsV2::parse_settings() {
  const auto& s = zelmor_settings();
  const bool ads_on = shell::is_true(s, "showAds");
  providers_data.clear();
  road_map = json::object();
  hook_names.clear();

  is_eu = text_of(settings.value("eu", json())) == "1";
  game_.lib_ads_utils.gdpr_request = is_eu;

  // Interstitials stay off until `h` yields at least one name, and with showAds off it is not read
  // at all.
  interstitials_disabled = true;
  const auto* names = shell::field(settings, "h");
  if (ads_on && names && names->is_string()) {
    std::string text;
    for (char c : names->get<std::string>())
      if (!std::isspace(static_cast<unsigned char>(c))) text += c;
    std::size_t start = 0;
    // Splits at commas and skips empty names. For "a,,b" the ranges are 0 to 1, an empty one at 2,
    // and 3 to 4, giving "a" and "b"; start then becomes 5 and ends the loop. Clipping find's
    // result to the size covers the last name, which has no comma after it.
    while (start <= text.size()) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      if (comma > start) {
        hook_names.insert(text.substr(start, comma - start));
        interstitials_disabled = false;
      }
      start = comma + 1;
    }
  }

  json* list = nullptr;
  if (auto stores = settings.find("s"); stores != settings.end() && stores->is_object())
    if (auto it = stores->find(shell::text_or(s, "targetPlatform", ""));
        it != stores->end() && it->is_array())
      list = &*it;
  json units = json::object();
  if (list) {
    // Remaps and removals, from the last hook to the first. The removed ones are dropped in one pass
    // afterwards: erasing each in place costs a shift of the rest every time.
    std::vector<bool> removed(list->size(), false);
    for (std::size_t i = list->size(); i-- > 0;) {
      json& hook = (*list)[i];
      const std::string type = text_of(hook["ty"]);
      const std::string old = text_of(hook["p"]);
      const std::string p = remapped_provider(hook);
      if (p == old + "_disabled") {
        debug_("disabling legacy version of " + old);
      } else if (p == kHouseAds && old == "chartboost") {
        // The original id is kept in `p_orig` before `p` is overwritten below. House ads take
        // their ids from `tid`, so it replaces both `pid` and `sid`.
        hook["p_orig"] = old;
        hook["pid"] = hook["tid"];
        hook["sid"] = hook["tid"];
        debug_("remapping crosspromo " + type + " / " + old + " to zelmor id: " + text_of(hook["tid"]));
      } else if (p != old) {
        hook["p_orig"] = old;
        debug_("remapping " + type + " / " + old + " to " + p);
      }
      hook["p"] = p;
      // The first matching reason wins. With a check_provider_disabled callback set, the chain
      // ends at that branch and the ad unit test after it is not evaluated. Without one, showAds
      // off leaves just rewarded videos, and those only with show_rewarded.
      const char* why = nullptr;
      if (!provider_list.count(p))
        why = "removing hook due to no provider lib: ";
      else if (banners_disabled && type == "banner")
        why = "removing hook due to disabled banners: ";
      else if (interstitials_disabled && (type == "interstitial" || type == "interstitial_video"))
        why = "removing hook due to disabled interstitials: ";
      else if (rewarded_videos_disabled && type == "rewarded_video")
        why = "removing hook due to disabled rewarded videos: ";
      else if (check_provider_disabled) {
        if (check_provider_disabled(p)) why = "removing hook due to disabled provider: ";
      } else if (!ads_on && !(type == "rewarded_video" && show_rewarded)) {
        why = "removing hook due to disabled ad unit: ";
      }
      if (why) {
        debug_(why + type + " / " + p);
        removed[i] = true;
      }
    }
    json kept = json::array();
    for (std::size_t i = 0; i < list->size(); ++i)
      if (!removed[i]) kept.push_back(std::move((*list)[i]));
    *list = std::move(kept);
    // Provider records and the units' hook lists, in document order.
    for (const auto& original : *list) {
      // A copy, since the fields merged from `par` belong in the road map and not in the settings'
      // own list.
      json hook = original;
      const std::string p = text_of(hook["p"]);
      const std::string type = text_of(hook["ty"]);
      auto found = providers_data.find(p);
      if (found == providers_data.end()) {
        ProviderRecord record;
        record.provider = p;
        const std::string& module = provider_list[p];
        if (simulated_ads_ && p != kHouseAds) debug_("simulated network serves " + p + " as " + module);
        // If no library comes back the record is stored all the same; init_providers and
        // provider_ready both test for it.
        record.lib = game_.lib_ads_modules.load(module);
        if (record.lib) debug_("loaded provider library: " + module);
        // Taken before `par` is merged below, so ids that appear only in `par` do not reach the
        // provider's start parameters.
        record.init_params = id_fields(hook);
        if (p == "appodeal") record.init_params[type] = true;
        // These two start with a list of `sid` values, one from each remaining hook: "x" here and
        // "y" from a later hook give ["x","y"].
        if (p == "adcolony" || p == "vungle")
          record.init_params["sid"] = json::array({hook.value("sid", json())});
        providers_data.emplace(p, std::move(record));
      } else if (p == "admob") {
        // Each later AdMob interstitial replaces the ids, so the last one in document order
        // decides.
        if (type == "interstitial") found->second.init_params = id_fields(hook);
      } else if (p == "appodeal") {
        found->second.init_params[type] = true;
      } else if (p == "adcolony" || p == "vungle") {
        found->second.init_params["sid"].push_back(hook.value("sid", json()));
      }
      const auto* par = shell::field(hook, "par");
      if (par && par->is_string() && !par->get_ref<const std::string&>().empty()) {
        // `par` is JSON inside a text. Text that does not parse to an object is ignored, and its
        // values fill just those fields that the hook lacks or has as null or false.
        const json extra = engine::parse_json(par->get<std::string>()).value_or(json());
        if (extra.is_object())
          for (const auto& [key, value] : extra.items())
            if (!is_set(shell::field(hook, key))) hook[key] = value;
      }
      const std::string unit = unit_of(type);
      // The provider record already exists at this point, so a provider whose hooks have no known
      // unit can still be started.
      if (unit.empty()) continue;
      units[unit].push_back(std::move(hook));
    }
  }
  for (const char* unit : kUnits) {
    if (!units.contains(unit)) {
      debug_(std::string("removing adunit type due to no hooks: ") + unit);
      continue;
    }
    json hooks = units[unit];
    // Stable, so equal priorities keep document order: 2, 1, none, 1 becomes the second hook, the
    // fourth, the first and then the third. The cap has to follow the sort, or it would cut by
    // document position.
    std::stable_sort(hooks.begin(), hooks.end(), by_priority);
    if (hooks.size() > kMaxUnitHooks) {
      game_.engine.log().print("LIB_ADS_V2: the " + std::string(unit) + " unit lists " +
                               std::to_string(hooks.size()) + " hooks; only the first " +
                               std::to_string(kMaxUnitHooks) + " by priority are kept");
      hooks.erase(hooks.begin() + kMaxUnitHooks, hooks.end());
    }
    road_map[unit] = {{"hooks", std::move(hooks)}, {"counter", 0}};
    reset_road_map(unit);
  }
  if (debug_.enabled()) game_.utils.print_r(road_map, "ROAD MAP:");
}

// Clears the display progress of a unit but keeps its hooks and their order. A unit without a
// record is left alone.
void LibAdsV2::reset_road_map(const std::string& unit) {
  auto it = road_map.find(unit);
  if (it == road_map.end() || !it->contains("hooks")) return;
  for (auto& hook : (*it)["hooks"]) hook["displayed"] = 0;
  (*it)["counter"] = 0;
  for (const char* key : {"listen_to", "last_provider_shown", "skipped", "mode"}) it->erase(key);
  debug_("reset roadmap for " + unit);
}

LibAdsV2::ProviderStarts LibAdsV2::init_providers() {
  auto& timers = game_.engine.timers();
  // Starts still pending from an earlier pass are cancelled, so a provider is not armed twice.
  for (auto& [id, timer] : provider_init_timers) timers.cancel(timer);
  provider_init_timers.clear();
  ProviderStarts starts;
  for (auto& [id, record] : providers_data) {
    if (record.initialized) {
      debug_("provider already initialized: " + id);
      continue;
    }
    if (!record.lib || record.init_params.is_null() || !record.lib->init) {
      debug_("provider initialization failed: " + id);
      continue;
    }
    // The delay counts armed providers, so skipped ones take up no slot. If the second of three
    // has no library, the first starts at 0 and the third after one step.
    const double delay = starts.armed * kProviderStartStepMs;
    debug_("WARNING: set init timer for provider: " + id + " in " + text_of(delay / 1000) + "s");
    provider_init_timers[id] = timers.performWithDelay(delay, [this, id = id]() {
      provider_init_timers.erase(id);
      // Looked up again by id, because parse_settings may have rebuilt the records between arming
      // and firing.
      auto it = providers_data.find(id);
      if (it == providers_data.end() || !it->second.lib || !it->second.lib->init) return;
      debug_("initializing provider: " + id);
      auto lib = it->second.lib;  // the adapter's init may raise events that reach the core
      // Set before the call, so provider_ready already answers true for events raised during the
      // adapter's init.
      it->second.initialized = true;
      lib->init(it->second.init_params);
    });
    starts.last_delay_ms = delay;
    ++starts.armed;
  }
  return starts;
}

// With showAds off, show_rewarded still keeps the video unit on.
bool LibAdsV2::ads_on_for(const std::string& unit) const {
  return shell::is_true(zelmor_settings(), "showAds") || (show_rewarded && unit == "video");
}

bool LibAdsV2::check_can_serve(const std::string& unit) {
  if (!initialized_) {
    debug_("Not initialized - cant serve ads!");
    // The re-init does not rescue the current request: the answer stays false and the caller has
    // to ask again.
    if (auto_reinit_mode) {
      debug_("trying to auto re-init...");
      init();
    }
    return false;
  }
  if (!ads_on_for(unit)) {
    debug_("Ads disabled - cant serve ads!");
    return false;
  }
  if (!can_serve_ads || !(*can_serve_ads)[unit]) {
    debug_(unit + " not ready yet - cant serve ads!");
    return false;
  }
  return true;
}

// Ready means the library is loaded and its init has been called; it does not say that an ad is
// available.
bool LibAdsV2::provider_ready(const std::string& provider) const {
  auto it = providers_data.find(provider);
  return it != providers_data.end() && it->second.lib && it->second.initialized;
}

bool LibAdsV2::ad_unit_enabled(const std::string& unit) const {
  if (stand_ins.ad_unit_enabled) return stand_ins.ad_unit_enabled(unit);
  if (!ads_on_for(unit)) return false;
  auto it = road_map.find(unit);
  // Says that the unit has hooks to show, not that it may serve now: initialization and the gates
  // are checked in check_can_serve.
  return it != road_map.end() && it->contains("hooks") && !(*it)["hooks"].empty();
}

}  // namespace lib_ads
