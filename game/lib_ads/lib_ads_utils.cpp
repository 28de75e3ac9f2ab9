/*
 * Serves the ad modules with a filter from ad actions to analytics, a choice of test devices, and
 * one advertising id held both in memory and in a file. The constructor copies the store, the
 * logging switch and the consent flags, so later changes to those settings have no effect here.
 * The settings themselves are kept by reference and read again later, so they must outlive this
 * object.
 */
#include "game/lib_ads/lib_ads_utils.h"

#include <algorithm>
#include <array>

#include "engine/Engine.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads {

namespace {

// The ad actions that reach analytics.
constexpr std::array<const char*, 5> kLoggedActions = {"interstitial_displayed", "interstitial_clicked",
                                                       "rewarded_finished", "rewarded_displayed",
                                                       "rewarded_clicked"};

bool is_logged_action(const std::string& action) {
  return std::find(kLoggedActions.begin(), kLoggedActions.end(), action) != kLoggedActions.end();
}

}  // namespace

LibAdsUtils::LibAdsUtils(engine::Engine& engine, shell::Utils& utils, const nlohmann::json& settings)
    : engine_(engine),
      utils_(utils),
      settings_(settings),
      debug_(engine.log(), engine.clock(), settings, "LIB_ADS_UTILS"),
      target_platform_(shell::text_or(settings, "targetPlatform", "")),
      logging_disabled_(shell::is_true(settings, "lib_ads_logging_disabled")) {
  // All three stores run on Android, so they share the plugin choice; the simulator turns it off
  // whatever the store.
  const bool android_store =
      target_platform_ == "play" || target_platform_ == "amazon" || target_platform_ == "huawei";
  use_android_plugins = android_store && !engine.system().isSimulator();
  // Outside debug runs both consent flags keep their default of false here, even when the settings
  // carry them.
  if (shell::is_true(settings, "debug")) {
    gdpr_request = shell::is_true(settings, "gdpr_request");
    gdpr_consent = shell::is_true(settings, "gdpr_consent");
  }
}

void LibAdsUtils::log(const nlohmann::json& record) {
  if (logging_disabled_) return;
  if (debug_.enabled()) {
    debug_("-- LIB_ADS_UTILS.log -------------------------------");
    utils_.print_r(record, "LIB_ADS_UTILS.log");
    debug_("----------------------------------------------------");
  }
  const auto* category = shell::field(record, "category");
  const auto* action = shell::field(record, "action");
  // A record without a category, or whose action is not a text, is dropped silently.
  if (!category || category->is_null() || !action || !action->is_string()) return;
  const std::string name = action->get<std::string>();
  // A category that is not a text is written out as JSON, so the number 5 is reported as network
  // "5".
  const std::string network = category->is_string() ? category->get<std::string>() : category->dump();
  if (!is_logged_action(name)) {
    debug_("event not logged (not on list): " + name + " / " + network);
    return;
  }
  utils_.logEvent(name, {{"network", network}});
  // A display also raises the combined "ad_displayed" event, except for the house ads. Its type is
  // the action without the ending: "rewarded_displayed" has 18 characters, less 10 gives
  // "rewarded".
  if (network != "ads_zelmor" && (name == "interstitial_displayed" || name == "rewarded_displayed")) {
    const std::string ad_type = name.substr(0, name.size() - std::string("_displayed").size());
    utils_.logEvent("ad_displayed", {{"network", network}, {"ad_type", ad_type}});
  }
}

std::optional<std::vector<std::string>> LibAdsUtils::get_test_devices(
    std::optional<std::string> store) const {
  std::string name = store.value_or(target_platform_);
  if (name == "amazon" || name == "huawei") name = "play";
  // A known store with no devices answers an empty list; nothing is answered for a store missing
  // from the map.
  auto it = TEST_DEVICES.find(name);
  if (it == TEST_DEVICES.end()) return std::nullopt;
  return it->second;
}

nlohmann::json LibAdsUtils::load_adid() {
  // A missing file and an unreadable one both answer false, and `ADID` keeps the value it had.
  auto record = utils_.fileExists(ADID_FILENAME) ? utils_.loadTable(ADID_FILENAME) : std::nullopt;
  if (!record || !record->is_object()) {
    debug_("ADID not saved");
    return false;
  }
  const auto* id = shell::field(*record, "adid");
  if (id && id->is_string()) {
    ADID = id->get<std::string>();
    debug_("using saved ADID: " + *ADID);
    return *ADID;
  }
  // The record exists but holds no id, so an id from an earlier load must not linger in memory.
  ADID.reset();
  debug_("using saved ADID: (none)");
  return nullptr;
}

void LibAdsUtils::save_adid(const nlohmann::json& id, const nlohmann::json& uuid) {
  if (!id.is_string()) return;
  // Anything but the boolean true is stored as false, including the default null.
  const bool uuid_flag = uuid.is_boolean() && uuid.get<bool>();
  utils_.saveTable({{"adid", id}, {"uuid", uuid_flag}}, ADID_FILENAME);
  ADID = id.get<std::string>();
  debug_("saved new ADID: " + *ADID);
}

void LibAdsUtils::delete_adid() {
  debug_(std::string("Delete adid file: ") + ADID_FILENAME);
  auto& files = engine_.files();
  const auto path = files.documentPath(ADID_FILENAME);
  if (engine::Files::exists(path)) files.remove(path);
}

void LibAdsUtils::get_lib_ads_config_json() const {
  if (!shell::is_true(settings_, "debug")) return;
  nlohmann::json all = nlohmann::json::object();
  for (const char* id :
       {"adcolony", "admob", "applovin", "avocarrot", "chartboost", "fyber", "inmobi", "ironsource", "kidoz",
        "mobvista", "mytarget", "startapp", "superawesome", "unityads", "vungle", "smaato", "onemobile"})
    all[id] = true;
  const nlohmann::json config = {{"play", all}, {"amazon", all}};
  utils_.print_r(config, "LIB_ADS_CONFIG");
  debug_(config.dump());
}

}  // namespace lib_ads
