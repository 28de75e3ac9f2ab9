/*
 * Checks the advertising helpers: which actions become analytics events, which stores have test
 * devices, how the advertising id is kept in adid.json, and when consent flags are taken from the
 * settings. Most tests use the game's own lib_ads_utils; where a setting has to be there at
 * construction, the test writes it first and then builds a LibAdsUtils itself. The installation
 * test runs further engines over the same or another documents directory, which is what makes them
 * a restart or a new installation.
 */
#include <gtest/gtest.h>

#include <regex>

#include "AdsFixture.h"
#include "engine/Files.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/utils.h"

namespace ads_test {
namespace {

class AdUtils : public AdsFixture {};

TEST_F(AdUtils, OnlyWhitelistedActionsReachAnalyticsAndNetworksAlsoLogAdDisplayed) {
  struct Case {
    std::string category, action;
    std::vector<std::string> logged;
  };
  // A displayed ad from a network gives two events, the action first and then ad_displayed, while
  // ads_zelmor gives just the action. An empty list means the action is dropped.
  const std::vector<Case> cases = {
      {"ads_ironsource", "interstitial_displayed", {"interstitial_displayed", "ad_displayed"}},
      {"ads_zelmor", "interstitial_displayed", {"interstitial_displayed"}},
      {"ads_admob", "rewarded_displayed", {"rewarded_displayed", "ad_displayed"}},
      {"ads_admob", "rewarded_finished", {"rewarded_finished"}},
      {"ads_admob", "interstitial_clicked", {"interstitial_clicked"}},
      {"ads_admob", "init", {}},
      {"ads_admob", "interstitial_closed", {}},
  };
  // Filled in step with analytics, so params[0] belongs to the action and params[1] to
  // ad_displayed. Both are cleared for each case.
  std::vector<json> params;
  engine().events().addEventListener("analytics_event",
                                     [&](const json& e) { params.push_back(e["log_params"]); });
  for (const auto& c : cases) {
    analytics.clear();
    params.clear();
    game().lib_ads_utils.log({{"category", c.category}, {"action", c.action}});
    EXPECT_EQ(analytics, c.logged) << c.category << " " << c.action;
    if (c.logged.size() == 2) {
      EXPECT_EQ(params[0], json({{"network", c.category}}));
      // The ad type is the part before the first underscore: "rewarded_displayed" gives
      // "rewarded".
      const std::string type = c.action.substr(0, c.action.find('_'));
      EXPECT_EQ(params[1], json({{"network", c.category}, {"ad_type", type}}));
    }
  }
  analytics.clear();
  // A null event and one without a category are both ignored, even though the second carries a
  // whitelisted action.
  game().lib_ads_utils.log(nullptr);
  game().lib_ads_utils.log({{"action", "interstitial_displayed"}});
  EXPECT_TRUE(analytics.empty());
}

TEST_F(AdUtils, NothingIsLoggedWhileLoggingIsDisabledOrAdsAreOff) {
  game().zelmor_settings["lib_ads_logging_disabled"] = true;
  // Built after the setting was written, so logging is already disabled when it is constructed.
  lib_ads::LibAdsUtils disabled(engine(), game().utils, game().zelmor_settings);
  disabled.log({{"category", "ads_admob"}, {"action", "interstitial_displayed"}});
  EXPECT_TRUE(analytics.empty());

  game().zelmor_settings["showAds"] = false;
  game().lib_ads_utils.log({{"category", "ads_admob"}, {"action", "interstitial_displayed"}});
  EXPECT_TRUE(analytics.empty());
}

TEST_F(AdUtils, TestDevicesByStoreAndAndroidPlugins) {
  auto& utils = game().lib_ads_utils;
  EXPECT_TRUE(utils.get_test_devices("huawei").has_value());
  EXPECT_TRUE(utils.get_test_devices("amazon").has_value());
  EXPECT_TRUE(utils.get_test_devices("itunes").has_value());
  EXPECT_FALSE(utils.get_test_devices("windows").has_value());
  EXPECT_FALSE(utils.get_test_devices("tressolani").has_value());
  // Giving "play" a list of its own shows that the call without an argument picks the entry of the
  // build's store.
  utils.TEST_DEVICES["play"] = {"A1"};
  EXPECT_EQ(utils.get_test_devices(), std::vector<std::string>{"A1"});  // the build's store
  EXPECT_TRUE(utils.use_android_plugins);                               // "play" on an Android device

  make("simulator");
  EXPECT_FALSE(game().lib_ads_utils.use_android_plugins);
}

TEST_F(AdUtils, AdvertisingIdFile) {
  auto& utils = game().lib_ads_utils;
  // False means there is no file; a file without an id gives null further down. Callers have to
  // tell the two apart.
  EXPECT_EQ(utils.load_adid(), json(false));  // no file

  // A null id writes nothing, so no file appears that would later look like a stored id.
  utils.save_adid(nullptr);
  EXPECT_FALSE(engine::Files::exists(documents() / "adid.json"));

  utils.save_adid("0f8fad5b-d9cb-469f-a165-70867728950e", true);
  EXPECT_EQ(game().utils.loadTable("adid.json"),
            json({{"adid", "0f8fad5b-d9cb-469f-a165-70867728950e"}, {"uuid", true}}));
  // Dropping the id held in memory makes sure the next load takes it from the file and sets ADID
  // again.
  utils.ADID.reset();
  EXPECT_EQ(utils.load_adid(), json("0f8fad5b-d9cb-469f-a165-70867728950e"));
  EXPECT_EQ(utils.ADID, "0f8fad5b-d9cb-469f-a165-70867728950e");

  // Without the second argument the id is stored as not being a generated UUID, replacing the
  // earlier true.
  utils.save_adid("abc");
  EXPECT_EQ(game().utils.loadTable("adid.json")->at("uuid"), false);

  // A table without "adid" also clears ADID, so the "abc" saved before does not linger.
  game().utils.saveTable({{"other", 1}}, "adid.json");
  EXPECT_EQ(utils.load_adid(), json(nullptr));
  EXPECT_FALSE(utils.ADID.has_value());

  utils.delete_adid();
  EXPECT_FALSE(engine::Files::exists(documents() / "adid.json"));
  utils.delete_adid();  // a missing file is no error
}

// A device carries the native utility: its random UUID becomes the installation's advertising id at the
// core's first start (so the house ads don't send the all-zero id), the next start keeps it, and it
// comes from the system's random source, not from the run's seed and clock.
TEST_F(AdUtils, ADeviceMakesItsAdvertisingIdOncePerInstallation) {
  ASSERT_TRUE(game().plugins.find(engine::plugin_names::kNativeUtils));
  core();
  // The id does not have to exist as soon as core() returns; it is there after this wait.
  wait(1100);
  const auto id = game().lib_ads_utils.ADID;
  ASSERT_TRUE(id);
  // The pattern is that of a random, version 4 UUID: the third group starts with 4 and the fourth
  // with 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(
      *id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << *id;
  EXPECT_EQ(game().utils.loadTable("adid.json"), json({{"adid", *id}, {"uuid", true}}));

  // The next start of the same installation, with other random numbers.
  engine::EngineConfig config;
  // The documents directory is the one thing shared with the first run. The clock is a day later
  // and the seed differs, so an equal id must have come from storage.
  config.documents = documents();
  config.device = "android";
  config.epoch = kEpoch + 86400;
  config.seed = 2;
  config.make_http_transport = [] { return std::make_unique<testing_support::FakeHttpTransport>(); };
  engine::Engine next_engine(config);
  game::Game next(next_engine, "play");
  next.session = next.utils.loadTable("session.dat").value_or(json::object());  // as start-up reads it
  next.load_lib_ads();
  next_engine.advance(1100);
  EXPECT_EQ(next.lib_ads_utils.ADID, id);

  // Another installation started in the same second with the same seed makes an id of its own.
  const testing_support::TempDir other_documents;
  config.documents = other_documents.path();
  // Back to the first run's clock and seed: an id derived from them would repeat here, and the
  // check for a different id would fail.
  config.epoch = kEpoch;
  config.seed = 1;
  engine::Engine other_engine(config);
  game::Game other(other_engine, "play");
  other.load_lib_ads();
  other_engine.advance(1100);
  ASSERT_TRUE(other.lib_ads_utils.ADID);
  EXPECT_NE(other.lib_ads_utils.ADID, id);

  // The desktop simulator has no such utility.
  config.device = "simulator";
  engine::Engine simulator_engine(config);
  game::Game simulator(simulator_engine, "play");
  EXPECT_FALSE(simulator.plugins.find(engine::plugin_names::kNativeUtils));
}

TEST_F(AdUtils, ConsentFlagsComeFromTheSettingsOnlyInDebugBuilds) {
  for (bool debug : {false, true}) {
    // Each pass gets a fresh game, so the settings are written again before the object under test
    // is built from them.
    make("android", "play", debug);
    game().zelmor_settings["gdpr_request"] = true;
    game().zelmor_settings["gdpr_consent"] = true;
    lib_ads::LibAdsUtils utils(engine(), game().utils, game().zelmor_settings);
    EXPECT_EQ(utils.gdpr_request, debug);
    EXPECT_EQ(utils.gdpr_consent, debug);
    // Holds in both builds, unlike the two consent flags, which stay false in a release build
    // although the settings say true.
    EXPECT_TRUE(utils.vungle_restrict_device_id);
  }
}

}  // namespace
}  // namespace ads_test
