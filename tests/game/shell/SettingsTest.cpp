/*
 * Checks the settings that build_settings derives from a SettingsContext: the edition, the debug
 * switch and facts about the device. A table covers the keys that depend on the edition, and the
 * other tests cover store links, fixed values, device switches and the recognition of secret keys.
 * Each call starts from a context of its own, so no test depends on another. A key that is absent
 * and a key that is false count as different results throughout.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/shell/settings.h"

using nlohmann::json;

namespace {

// Everything but the edition and the debug switch keeps the context's defaults, so these settings
// are those of a simulator run.
json settings_for(const std::string& edition, bool debug = false) {
  shell::SettingsContext c;
  c.edition = edition;
  c.debug = debug;
  return shell::build_settings(c);
}

// One derived key across the editions play, itunes, amazon, windows, tressolani; nullopt = absent.
struct DerivedKey {
  // The values stand in the order of kEditions and are looked up by position without a bounds
  // check, so each row needs exactly one entry per edition.
  std::string key;
  std::vector<std::optional<json>> values;
};

// A new edition here needs a new last column in every row of the table below, and a reordering
// needs the columns moved with it.
const std::vector<std::string> kEditions = {"play", "itunes", "amazon", "windows", "tressolani"};

}  // namespace

TEST(Settings, DerivedKeysFollowTheEdition) {
  const std::optional<json> absent;
  // Here absent means that the key must not exist. Windows, for example, has no showAds at all,
  // while amazon has it set to false.
  const std::vector<DerivedKey> table = {
      {"showAds", {true, true, false, absent, false}},
      {"ads_free", {false, false, true, true, true}},
      {"ads_provider_mode", {"config", "config", absent, absent, absent}},
      {"ads_offset", {0, 0, 0, 0, 0}},
      {"banners_disabled", {true, true, true, absent, true}},
      {"google_analytics", {false, false, true, true, false}},
      {"google_firebase", {true, true, absent, absent, false}},
      {"singular_enabled", {false, true, false, false, false}},
      {"push_notifications_delay", {absent, 180, absent, absent, absent}},
      {"ironsource_mediation", {absent, true, absent, absent, absent}},
      {"ironsource_impressions_log_singular", {absent, true, absent, absent, absent}},
      {"ironsource_impressions_log_firebase", {absent, true, absent, absent, absent}},
      {"ironsource_adquality", {absent, true, absent, absent, absent}},
      {"show_cmp", {absent, true, absent, absent, absent}},
      {"nativeBuild", {true, true, true, true, false}},
      {"push_notifications", {true, true, true, true, false}},
      {"parental_gate", {absent, absent, absent, absent, absent}},
      {"rateDialog", {false, false, false, false, false}},
      {"premium_version", {absent, absent, absent, absent, true}},
      {"full_version", {absent, absent, absent, absent, true}},
      {"use_device_language", {absent, absent, absent, absent, true}},
      {"disable_remote_config", {absent, absent, absent, absent, true}},
      {"hide_gdpr_notice", {absent, absent, absent, absent, true}},
      {"hide_privacy_button", {absent, absent, absent, absent, true}},
      {"hide_crosspromo", {false, false, false, false, true}},
      {"force_show_rewarded", {absent, absent, absent, absent, false}},
      {"greenhouse", {true, true, true, true, true}},
      {"fruitorchard", {true, true, true, true, true}},
  };
  for (std::size_t e = 0; e < kEditions.size(); ++e) {
    json s = settings_for(kEditions[e]);
    EXPECT_EQ(s["targetPlatform"], kEditions[e]);
    for (const auto& row : table) {
      const auto& want = row.values[e];
      if (want) {
        // Presence is asserted before the value is read, because operator[] on a non-const json
        // object adds a missing key as null.
        ASSERT_TRUE(s.contains(row.key)) << kEditions[e] << " " << row.key;
        EXPECT_EQ(s[row.key], *want) << kEditions[e] << " " << row.key;
      } else {
        // The streamed value is evaluated only when the check fails, so the lookup does not add
        // the key in a passing run.
        EXPECT_FALSE(s.contains(row.key)) << kEditions[e] << " " << row.key << " = " << s[row.key];
      }
    }
  }
}

TEST(Settings, StoreLinksAndKeysByEdition) {
  json play = settings_for("play"), itunes = settings_for("itunes"), amazon = settings_for("amazon"),
       windows = settings_for("windows"), partner = settings_for("tressolani");
  // The generic link is compared with the store's own key instead of a literal address, so a
  // changed address needs no change here.
  EXPECT_EQ(play["ReviewURL"], play["AndroidURL"]);
  EXPECT_EQ(play["shortURL"], play["shortAndroidURL"]);
  EXPECT_EQ(itunes["ReviewURL"], itunes["IOSURL"]);
  EXPECT_EQ(itunes["shortURL"], itunes["shortIOSURL"]);
  EXPECT_EQ(amazon["ReviewURL"], amazon["AmazonURL"]);
  EXPECT_EQ(amazon["shortURL"], amazon["shortAmazonURL"]);
  EXPECT_EQ(windows["ReviewURL"], windows["WindowsReviewURL"]);
  EXPECT_EQ(windows["shortURL"], windows["shortWindowsURL"]);
  // The partner edition has both link keys with empty text, unlike huawei below, where ReviewURL
  // does not exist.
  EXPECT_EQ(partner["ReviewURL"], "");
  EXPECT_EQ(partner["shortURL"], "");

  // An empty id and a missing one are kept apart: windows has the key, the partner edition does
  // not.
  EXPECT_EQ(windows["gaId"], "");
  EXPECT_FALSE(partner.contains("gaId"));
  for (const json* s : {&play, &itunes, &amazon}) {
    std::string id = (*s)["gaId"];
    // The length is asserted first because positions up to 10 are indexed next. Two capitals, a
    // hyphen, seven characters, a hyphen and two more make 13.
    ASSERT_EQ(id.size(), 13u);
    EXPECT_TRUE(std::isupper(id[0]) && std::isupper(id[1]) && id[2] == '-' && id[10] == '-');
  }
  // For the keys only the length is checked, so replacing one with another of the same length
  // passes, and a cut or padded one fails.
  std::string api = itunes["singular_api_key"], secret = itunes["singular_secret"];
  EXPECT_EQ(api.size(), 15u);
  EXPECT_EQ(secret.size(), 32u);
  EXPECT_EQ(std::string(itunes["ironsource_adquality_app_key"]).size(), 8u);
  EXPECT_EQ(std::string(itunes["cmp_sfbx_appkey"]).size(), 36u);
  EXPECT_FALSE(play.contains("cmp_sfbx_appkey"));
}

TEST(Settings, HuaweiGetsTheBaseValues) {
  // This edition is outside the table above. It has no showAds key but is ads_free, the same pair
  // as windows.
  json s = settings_for("huawei");
  EXPECT_FALSE(s.contains("showAds"));
  EXPECT_EQ(s["ads_free"], true);
  EXPECT_EQ(s["google_analytics"], true);
  EXPECT_FALSE(s.contains("ReviewURL"));
  EXPECT_EQ(s["shortURL"], "");
  EXPECT_EQ(s["nativeBuild"], true);
}

TEST(Settings, FixedValuesAndTexts) {
  json s = settings_for("play");
  EXPECT_EQ(s["app_version"], "1.36");
  // Width and height are given in portrait order although the orientation is landscape; on a
  // landscape screen the area is 704 wide and 360 high.
  EXPECT_EQ(s["design_game_width"], 360);
  EXPECT_EQ(s["design_game_height"], 704);
  EXPECT_EQ(s["orientation"], "landscape");
  EXPECT_EQ(s["sku"], "com.zelmor.verdigo");
  EXPECT_EQ(s["appName"], "Plantivo");
  EXPECT_EQ(s["more_games_app_id"], "verdigo");
  EXPECT_EQ(s["session_data_file"], "session.dat");
  // The two waits use different units: this one is in days, the next in seconds.
  EXPECT_EQ(s["rate_after_days"], 1);
  EXPECT_EQ(s["rate_after_first_run"], 600);
  EXPECT_EQ(s["rate_dialog_title"], "Rate Plantivo");
  EXPECT_EQ(s["rate_dialog_message"],
            "If you enjoy using Plantivo, would you mind taking a moment to rate it? It wouldn't take more "
            "than a minute. Thanks for your support!");
  EXPECT_EQ(s["lib_system_ui_min_api"], 19);
  EXPECT_EQ(s["child_directed"], true);
  EXPECT_EQ(s["dff"], false);
  EXPECT_FALSE(s.contains("default_language"));

  // The size is asserted first because the loop indexes ten entries in both arrays. Order matters
  // too, as each entry is matched with its category by position.
  ASSERT_EQ(s["notifications"].size(), 10u);
  const int categories[] = {1, 2, 3, 2, 2, 1, 2, 3, 3, 3};
  for (int i = 0; i < 10; ++i) {
    const auto& n = s["notifications"][i];
    EXPECT_EQ(n["category"], categories[i]);
    EXPECT_EQ(n["badge"], 1);
    EXPECT_EQ(n["custom"], json({{"msg", "bar"}}));
    EXPECT_FALSE(std::string(n["alert"]).empty());
  }
}

TEST(Settings, DebugAndDeviceSwitches) {
  for (bool debug : {false, true}) {
    json s = settings_for("itunes", debug);
    EXPECT_EQ(s["debug"], debug);
    // Debug shortens the delay from 180 to 60. The three switches after it stay off even in debug
    // runs.
    EXPECT_EQ(s["push_notifications_delay"], debug ? 60 : 180);
    EXPECT_EQ(s["ads_test_mode"], false);
    EXPECT_EQ(s["simulateAds"], false);
    EXPECT_EQ(s["debug_osd"], false);
    EXPECT_EQ(s["force_simulated_ads"], debug);  // the default context is the simulator
  }
  shell::SettingsContext device;
  device.debug = true;
  device.simulator = false;
  // Debug alone is not enough for simulated ads; the run must be on the simulator as well.
  EXPECT_EQ(shell::build_settings(device)["force_simulated_ads"], false);

  struct Case {
    std::string platform;
    int api;
    std::string mode;
  };
  // Plain http is used for one combination only, android at level 19 exactly. The neighbours 18
  // and 20 and ios with the same number show that neither a range nor the level alone decides.
  for (const auto& c : std::vector<Case>{{"android", 19, "http://"},
                                         {"android", 18, "https://"},
                                         {"android", 20, "https://"},
                                         {"android", 33, "https://"},
                                         {"ios", 19, "https://"},
                                         {"linux", 0, "https://"}}) {
    shell::SettingsContext ctx;
    ctx.platform = c.platform;
    ctx.android_api_level = c.api;
    EXPECT_EQ(shell::build_settings(ctx)["network_mode"], c.mode) << c.platform << " " << c.api;
  }
  shell::SettingsContext notched;
  EXPECT_EQ(shell::build_settings(notched)["show_ad_loading_screen"], false);
  // The same context is built twice with one field changed, so the difference comes from
  // side_insets alone.
  notched.side_insets = true;
  EXPECT_EQ(shell::build_settings(notched)["show_ad_loading_screen"], true);
}

TEST(Settings, SecretKeysAreRecognised) {
  for (auto key : {"singular_api_key", "singular_secret", "ironsource_adquality_app_key", "cmp_sfbx_appkey",
                   "gameanalytics_game_key", "gameanalytics_secret_key"})
    EXPECT_TRUE(shell::is_secret_setting(key)) << key;
  // The names matter here: KEY_EVENT_BLOCKED contains the word KEY and gaId is an identifier, yet
  // neither counts as secret.
  for (auto key : {"showAds", "gaId", "sku", "ReviewURL", "KEY_EVENT_BLOCKED", "notifications"})
    EXPECT_FALSE(shell::is_secret_setting(key)) << key;
  // Each edition the program lists must also be accepted by is_edition, so the two cannot drift
  // apart.
  for (const auto& e : shell::editions()) EXPECT_TRUE(shell::is_edition(e));
  EXPECT_FALSE(shell::is_edition("desktop"));
}
