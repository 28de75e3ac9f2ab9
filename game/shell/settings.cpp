/*
 * Builds the JSON table of settings that the shell reads, from the store edition and a few facts
 * about the device. settings_context() gathers those facts from the engine, and build_settings()
 * turns them into the table without touching the engine itself. The table is filled in numbered
 * steps whose order matters, because later steps read, copy or override what earlier ones wrote.
 * is_secret_setting() classifies keys by their spelling.
 */
#include "game/shell/settings.h"

#include <algorithm>

#include "engine/Engine.h"

namespace shell {

namespace {

using nlohmann::json;

// The service keys and ids of this build (implementer's values, in the forms the services expect).
constexpr const char* kSingularApiKey = "plants_5c1e07a2";
constexpr const char* kSingularSecret = "3fec419129a5b3362564191eebbd2c1b";
constexpr const char* kIronsourceAdqualityAppKey = "8e4b2d17";
constexpr const char* kCmpAppKey = "6f1c9e2a-3b7d-4e85-9a40-c2d7b1e9f036";
constexpr const char* kWebAnalyticsId = "UA-4817263-05";
// The Fyber debug panel's start-up ids (a test app).
constexpr const char* kFyberTestAppId = "40917";
constexpr const char* kFyberTestSecurityToken = "5d0e8b3f27a94c61b8e2f0a7c3d91e46";
// The InMobi account every edition's ads run under.
constexpr const char* kInmobiAccountId = "c6e91f04a2d87b53e0c4f6a19d2b7e85";
// The StartApp debug panel's app id.
constexpr const char* kStartappTestAppId = "571395328";
// The app key the Mintegral and Mobvista plugins start with, and the Appodeal debug panel's test app key.
constexpr const char* kMintegralAppKey = "9a6ec7b84988b69b651d89f841cff8f7";
constexpr const char* kAppodealTestAppKey = "3c62441ae5c638aac4285b1dccc7978bd693048e5c2d5cbc";

// The Android and Amazon store links are built from this id, so a change here also reaches the
// sharing text and those editions' review links.
constexpr const char* kSku = "com.zelmor.verdigo";
constexpr const char* kAppName = "Plantivo";

json notification_list() {
  struct Note {
    const char* alert;
    int category;
  };
  static constexpr Note kNotes[] = {
      {"Customers are waiting at your market stand! 🧺🥕", 1},
      {"Decorate your farm with new stickers! 🐄🌻", 2},
      {"Fresh goods are ready to trade at the stand! 🍅💰", 3},
      {"The gardener needs your help today! 👩‍🌾🌿", 2},
      {"The fruit is ripe, come and pick it! 🍎🍐🍋", 2},
      {"Make a beautiful bouquet for your customers! 💐", 1},
      {"Your crops are growing, come and water them! 🌱💧", 2},
      {"Plant new seeds in the greenhouse! 🍆🌶️", 3},
      {"Harvest time in the vegetable garden! 🥬🎃🍓", 3},
      {"The sun is out, let's do some gardening! ☀️🌷", 3},
  };
  json list = json::array();
  // Every element inside the outer braces is a pair that starts with a string, which makes
  // nlohmann::json build an object and not an array. Badge and custom payload are the same for all
  // notes; text and category come from the row.
  for (const auto& n : kNotes)
    list.push_back(
        {{"alert", n.alert}, {"badge", 1}, {"custom", {{"msg", "bar"}}}, {"category", n.category}});
  return list;
}

}  // namespace

const std::vector<std::string>& editions() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned reference.
  static const std::vector<std::string> kEditions = {"play",    "itunes", "amazon",
                                                     "windows", "huawei", "tressolani"};
  return kEditions;
}

// The match is exact and case-sensitive. build_settings() does not check the name itself: "Play"
// would pass through it as an edition without ads, a store page or an analytics property.
bool is_edition(std::string_view name) {
  const auto& all = editions();
  return std::find(all.begin(), all.end(), name) != all.end();
}

SettingsContext settings_context(engine::Engine& engine, std::string edition) {
  const auto& device = engine.system().info();
  const auto& insets = engine.screen().safeInsets();
  SettingsContext c;
  c.edition = std::move(edition);
  c.debug = engine.config().debug;
  c.simulator = device.isSimulator();
  c.platform = device.platform;
  c.android_api_level = device.androidApiLevel;
  // The safe width (actual width less twice the larger side inset) falls short of the actual width.
  c.side_insets = std::max(insets.left, insets.right) > 0;
  return c;
}

// Starts from values common to all editions and branches on the edition's name. When adding a
// setting, place it after the keys it is derived from and before step 13 if the partner edition
// must be able to override it.
json build_settings(const SettingsContext& c) {
  json s = json::object();
  const std::string& edition = c.edition;

  // 1. Build and edition.
  s["design_game_width"] = 360;
  s["design_game_height"] = 704;
  s["app_version"] = "1.36";
  // This is the store edition, not the operating system; the device's platform is used here only
  // to choose network_mode.
  s["targetPlatform"] = edition;
  s["nativeBuild"] = true;
  s["debug"] = c.debug;

  // 2. Ads on or off by store.
  if (edition == "amazon") s["showAds"] = false;
  if (edition == "play" || edition == "itunes") s["showAds"] = true;
  // The editions windows, huawei and tressolani have no showAds key at this point and read as
  // false, so ads_free becomes true for them just as it does for amazon.
  const bool show_ads = s.value("showAds", false);

  // 3. Content switches and build flags.
  s["child_directed"] = true;
  s["dff"] = false;
  s["greenhouse"] = true;
  s["fruitorchard"] = true;
  s["ads_free"] = !show_ads;
  s["hide_crosspromo"] = false;
  s["show_ad_loading_screen"] = c.side_insets;
  // Both conditions are needed: a debug build on a real device does not force simulated ads, nor
  // does a release build on the simulator.
  s["force_simulated_ads"] = c.debug && c.simulator;
  s["ads_test_mode"] = false;
  s["fyber_test_app_id"] = kFyberTestAppId;
  s["fyber_test_security_token"] = kFyberTestSecurityToken;
  s["inmobi_account_id"] = kInmobiAccountId;
  s["startapp_test_app_id"] = kStartappTestAppId;
  s["mintegral_app_key"] = kMintegralAppKey;
  // Shares the Mintegral constant, so the two plugins' keys change together.
  s["mobvista_app_key"] = kMintegralAppKey;
  s["appodeal_test_app_key"] = kAppodealTestAppKey;
  s["debug_osd"] = false;
  s["simulateAds"] = false;
  s["orientation"] = "landscape";
  s["push_notifications"] = true;
  s["lib_system_ui_min_api"] = 19;

  // 4. Analytics.
  if (edition == "play" || edition == "itunes") {
    s["google_analytics"] = false;
    s["google_firebase"] = true;
  } else {
    // google_firebase stays absent here, not false, so readers must cope with a missing key; only
    // the partner edition sets it to false, in step 13.
    s["google_analytics"] = true;
  }

  // 5. Attribution.
  s["singular_enabled"] = edition == "itunes";
  s["singular_api_key"] = kSingularApiKey;
  s["singular_secret"] = kSingularSecret;

  // 6. Android 4.4 devices cannot negotiate the services' TLS.
  s["network_mode"] = (c.platform == "android" && c.android_api_level == 19) ? "http://" : "https://";

  // 7. Rate dialog timing; the remote configuration switches it on.
  s["rate_after_days"] = 1;
  // Seconds, measured from the session's first_run. RateDialog compares with a strict "greater
  // than", so 600 opens the shortcut from second 601. The value must stay a number, as any other
  // type turns the shortcut off.
  s["rate_after_first_run"] = 600;
  // While this is false, RateDialog::rateDialog() returns before it looks at dates or choices.
  s["rateDialog"] = false;

  // 8. Ads by store.
  if (edition == "amazon" || edition == "play" || edition == "itunes") {
    // Of the three stores in this branch amazon is the one without ads, so it gets no provider
    // mode.
    if (edition != "amazon") s["ads_provider_mode"] = "config";
    s["ads_offset"] = 0;
    s["banners_disabled"] = true;
  }
  if (edition == "itunes") {
    if (s["ads_free"] == true) s["parental_gate"] = true;
    // Gives 60 in a debug build and 180 otherwise.
    s["push_notifications_delay"] = 60 * (c.debug ? 1 : 3);
    s["ironsource_mediation"] = true;
    s["ironsource_impressions_log_singular"] = true;
    s["ironsource_impressions_log_firebase"] = true;
    s["ironsource_adquality"] = true;
    s["ironsource_adquality_app_key"] = kIronsourceAdqualityAppKey;
    s["show_cmp"] = true;
    s["cmp_sfbx_appkey"] = kCmpAppKey;
  }

  // 9. An ad-free build has no waterfall.
  if (s["ads_free"] == true) {
    // Erasing a key that is absent does nothing, so no check is needed.
    s.erase("ads_provider_mode");
    s["ads_offset"] = 0;
  }

  // 10. Files, identity, store links, sharing and rate-dialog texts.
  s["session_data_file"] = "session.dat";
  s["credits_data_file"] = "credits.dat";
  s["minigame_data_file"] = "minigame.dat";
  s["unlocked_items_data_file"] = "uitems.dat";
  s["sku"] = kSku;
  s["appName"] = kAppName;
  s["appLongName"] = kAppName;
  s["more_games_app_id"] = "verdigo";
  s["appURL"] = "https://www.zelmor.invalid";
  s["AndroidURL"] = std::string("market://details?id=") + kSku;
  s["IOSURL"] = "itms-apps://itunes.apple.com/app/id1488402117";
  s["AmazonURL"] = std::string("amzn://apps/android?p=") + kSku;
  s["WindowsURL"] = "ms-windows-store://pdp/?ProductId=9NV3RD1G0PLT";
  s["WindowsReviewURL"] = "ms-windows-store://review/?ProductId=9NV3RD1G0PLT";
  // The short links are copies made now. The full links must be set first, since reading a missing
  // key with [] would insert null and copy that.
  s["shortAndroidURL"] = s["AndroidURL"];
  s["shortIOSURL"] = s["IOSURL"];
  s["shortAmazonURL"] = s["AmazonURL"];
  s["shortWindowsURL"] = s["WindowsURL"];
  s["attachment_filename"] = "image.jpg";
  s["email_subject"] = kAppName;
  // The links are read back as strings, and get<std::string>() throws on null, so this text has to
  // come after the three store links it quotes.
  s["email_message"] = std::string("Get ") + kAppName + "!\n\niPhone, iPad and iPod touch:\n" +
                       s["IOSURL"].get<std::string>() + "\n\nAndroid phones and tablets:\n" +
                       s["AndroidURL"].get<std::string>() + "\n\nAmazon Kindle Fire:\n" +
                       s["AmazonURL"].get<std::string>() + "\n";
  s["gallery_save_message"] = "Image was saved to Photo library";
  s["rate_dialog_title"] = std::string("Rate ") + kAppName;
  s["rate_dialog_message"] = std::string("If you enjoy using ") + kAppName +
                             ", would you mind taking a moment to rate it? It wouldn't take more than a "
                             "minute. Thanks for your support!";

  // 11. The edition's own store page and analytics property.
  s["shortURL"] = "";
  // An edition without a branch, such as huawei, keeps the empty shortURL and gets neither
  // ReviewURL nor gaId in this step.
  if (edition == "play") {
    s["shortURL"] = s["shortAndroidURL"];
    // RateDialog opens this address when the player chooses "Rate".
    s["ReviewURL"] = s["AndroidURL"];
    s["gaId"] = kWebAnalyticsId;
  } else if (edition == "itunes") {
    s["shortURL"] = s["shortIOSURL"];
    s["ReviewURL"] = s["IOSURL"];
    s["gaId"] = kWebAnalyticsId;
  } else if (edition == "amazon") {
    s["shortURL"] = s["shortAmazonURL"];
    s["ReviewURL"] = s["AmazonURL"];
    s["gaId"] = kWebAnalyticsId;
  } else if (edition == "windows") {
    s["shortURL"] = s["shortWindowsURL"];
    // Unlike the other stores, windows has a separate review link, so the rating does not go to
    // the plain store page.
    s["ReviewURL"] = s["WindowsReviewURL"];
    s["gaId"] = "";
  }

  // 12. The local notifications.
  s["notifications"] = notification_list();

  // 13. The partner edition: no ads, no native plugins, no services; these win over everything above.
  if (edition == "tressolani") {
    s["premium_version"] = true;
    s["nativeBuild"] = false;
    s["showAds"] = false;
    s["force_show_rewarded"] = false;
    s["ads_free"] = true;
    s.erase("ads_provider_mode");
    s["ads_offset"] = 0;
    s["banners_disabled"] = true;
    // load_session() copies this into a new session, so players of this edition start with
    // notifications off.
    s["push_notifications"] = false;
    s["game_services_enabled"] = false;
    s["google_analytics"] = false;
    s["google_firebase"] = false;
    s["full_version"] = true;
    s["greenhouse"] = true;
    s["fruitorchard"] = true;
    s["rateDialog"] = false;
    s["hide_crosspromo"] = true;
    s["hide_gdpr_notice"] = true;
    s["hide_privacy_button"] = true;
    s["ReviewURL"] = "";
    s["disable_remote_config"] = true;
    s["use_device_language"] = true;
    s["hide_popup_titles"] = true;
  }
  return s;
}

// Goes by the key's spelling alone and is case-sensitive: "singular_secret" matches by the word,
// "mintegral_app_key" by "_key" and "cmp_sfbx_appkey" by "appkey". A new credential needs a name
// in one of these forms to be recognised.
bool is_secret_setting(std::string_view key) {
  auto ends_with = [&](std::string_view tail) {
    // The length test comes first because the sizes are unsigned: for the key "sku" and the tail
    // "_key", 3 - 4 would wrap to a huge position and substr would throw.
    return key.size() >= tail.size() && key.substr(key.size() - tail.size()) == tail;
  };
  return key.find("secret") != std::string_view::npos || ends_with("_key") || ends_with("appkey");
}

}  // namespace shell
