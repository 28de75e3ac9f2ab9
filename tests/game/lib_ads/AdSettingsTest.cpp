/*
 * Checks the way from a settings document to what the ad core runs on. check_settings accepts or
 * refuses a document, and parse_settings turns one into hook names, the units of road_map and
 * start records for the providers; the tests read those fields directly. Some tests set the
 * provider list and the document by hand and call parse_settings themselves. Others write a cache
 * or script an answer and let virtual time run the start, so the cache has to be in place before
 * that time passes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "AdsFixture.h"
#include "game/lib_ads/lib_ads_config.h"
#include "game/lib_ads/lib_ads_settings.h"
#include "game/lib_ads/lib_ads_utils.h"

namespace ads_test {
namespace {

TEST(AdConstants, DefaultsDebugValuesPreloadKeysAndIronsourceMediation) {
  struct Case {
    json settings;
    double suspend, no_fill, loop, after_interstitial, after_video, after_banner, delay_video;
  };
  // Debug shortens the two waits from 3600 to 600 and from 60 to 10. A preload time may be text:
  // "4" gives 4. With both a key and the mediation flag the interstitial time is 10, not 3.
  const std::vector<Case> cases = {
      {json::object(), 3600, 60, 45, 7, 5, 1, 0.1},
      {{{"debug", true}}, 600, 10, 45, 7, 5, 1, 0.1},
      {{{"ironsource_mediation", true}}, 3600, 60, 5, 10, 12, 1, 2},
      {{{"preload_time_interstitial", 3}, {"preload_time_banner", "4"}}, 3600, 60, 45, 3, 5, 4, 0.1},
      // ironSource mediation's values replace the keys'.
      {{{"preload_time_interstitial", 3}, {"ironsource_mediation", true}, {"debug", true}},
       600,
       10,
       5,
       10,
       12,
       1,
       2},
  };
  for (const auto& c : cases) {
    const auto k = lib_ads::make_ad_constants(c.settings);
    SCOPED_TRACE(c.settings.dump());
    EXPECT_EQ(k.MIN_TIME_BETWEEN_ADS, 60);
    EXPECT_EQ(k.SUSPEND_REINIT_TIME, c.suspend);
    EXPECT_EQ(k.NO_FILL_RETRY_TIME, c.no_fill);
    EXPECT_EQ(k.LOOP_RETRY_TIME, c.loop);
    EXPECT_EQ(k.PRELOAD_AFTER_TIME.at("interstitial"), c.after_interstitial);
    EXPECT_EQ(k.PRELOAD_AFTER_TIME.at("video"), c.after_video);
    EXPECT_EQ(k.PRELOAD_AFTER_TIME.at("banner"), c.after_banner);
    EXPECT_EQ(k.PRELOAD_AFTER_TIME.at("panel"), 5);
    EXPECT_EQ(k.PRELOAD_DELAY.at("interstitial"), 1);
    EXPECT_EQ(k.PRELOAD_DELAY.at("video"), c.delay_video);
    EXPECT_EQ(k.DEFAULT_CAP.at("interstitial"), 1);
  }
}

TEST(AdDocuments, BuiltInTextsAreValidJsonWithTheirStores) {
  const json doc = json::parse(lib_ads::default_settings_text());
  EXPECT_EQ(doc["a"], "verdigo");
  EXPECT_EQ(doc["h"], "new_customer,play_button");
  EXPECT_EQ(doc["s"]["play"].size(), 8u);
  EXPECT_EQ(doc["s"]["itunes"].size(), 5u);
  EXPECT_EQ(doc["s"].size(), 2u);
  for (const auto& h : doc["s"]["play"]) EXPECT_EQ(h["v"], "17");
  // The table says which networks a store's edition may use; the next test sees the same ids come
  // back as provider_list.
  const json table = json::parse(lib_ads::enablement_text());
  EXPECT_EQ(table["play"], json({{"zelmor", true}}));
  EXPECT_EQ(table["itunes"], json({{"zelmor", true}, {"ironsource", true}}));
}

class AdSettings : public AdsFixture {};

TEST_F(AdSettings, DefaultDocumentOnPlayAndItunesGivesTwoHouseAdHooksAndOnlyTheHouseAds) {
  struct Case {
    std::string device, edition, id;
    std::vector<std::string> providers;
  };
  for (const Case& c :
       {Case{"android", "play", "21", {"zelmor"}}, Case{"ios", "itunes", "113", {"ironsource", "zelmor"}}}) {
    make(c.device, c.edition);
    auto& house = network("zelmor");
    std::vector<std::string> listed;
    for (const auto& [id, module] : core().provider_list) listed.push_back(id);
    EXPECT_EQ(listed, c.providers);
    wait(1000);  // the auto-init; offline, the download fails and the start-up document applies
    wait(100);
    ASSERT_TRUE(core().initialized());
    const json hooks = unit()["hooks"];
    ASSERT_EQ(hooks.size(), 2u) << c.edition;
    // The document names chartboost, and a tid that is not empty turns the hook into a house ad: p
    // is rewritten, p_orig keeps the name from the document, and pid and sid hold the same id as
    // tid.
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(hooks[i]["p"], "zelmor");
      EXPECT_EQ(hooks[i]["p_orig"], "chartboost");
      EXPECT_EQ(hooks[i]["pid"], c.id);
      EXPECT_EQ(hooks[i]["sid"], c.id);
      EXPECT_EQ(hooks[i]["fpe"], 1);
      EXPECT_EQ(hooks[i]["displayed"], 0);
    }
    EXPECT_EQ(hooks[0]["pr"], 1);
    EXPECT_EQ(hooks[1]["pr"], 3);
    EXPECT_EQ(core().road_map.size(), 1u);
    // On itunes two networks are listed, yet only the one with a hook gets a start record.
    ASSERT_EQ(core().providers_data.size(), 1u);
    EXPECT_EQ(core().providers_data["zelmor"].init_params,
              json({{"pid", c.id}, {"sid", c.id}, {"tid", c.id}}));
    EXPECT_EQ(house.calls, std::vector<std::string>{"init:" + c.id});  // started at 0 ms
    EXPECT_EQ(core().hook_names, (std::set<std::string>{"new_customer", "play_button"}));
    // The popups' hook names are not among them.
    wait(8000);
    EXPECT_FALSE(core().check_will_show_interstitial("minigame_finished"));
    EXPECT_FALSE(core().show_interstitial("minigame_exit"));
  }
}

TEST_F(AdSettings, Validation) {
  struct Case {
    const char* what;
    json doc;
    bool valid;
  };
  // The bad cases each spoil one thing in a document that is otherwise good, so a refusal can be
  // put down to it.
  const json good = hook("zelmor", "1", 1);
  const std::vector<Case> cases = {
      {"valid", document({good}), true},
      {"empty list", document(json::array()), true},
      {"object as list", document(json::object()), true},
      {"empty texts", document({hook("zelmor", "", 1)}), true},
      {"other app",
       [&] {
         json d = document({good});
         d["a"] = "other";
         return d;
       }(),
       false},
      {"no app",
       [&] {
         json d = document({good});
         d.erase("a");
         return d;
       }(),
       false},
      {"no list for the store", document({good}, "itunes"), false},
      {"list false",
       [&] {
         json d = document({good});
         d["s"]["play"] = false;
         return d;
       }(),
       false},
      {"list text",
       [&] {
         json d = document({good});
         d["s"]["play"] = "x";
         return d;
       }(),
       false},
      {"list number",
       [&] {
         json d = document({good});
         d["s"]["play"] = 3;
         return d;
       }(),
       false},
      {"hook not object", document({good, "x"}), false},
      {"hook without pid",
       [&] {
         json h = good;
         h.erase("pid");
         return document({h});
       }(),
       false},
      {"hook with ty false",
       [&] {
         json h = good;
         h["ty"] = false;
         return document({h});
       }(),
       false},
      {"hook without pr",
       [&] {
         json h = good;
         h.erase("pr");
         return document({h});
       }(),
       false},
      {"not a record", json::array(), false},
      {"s not a record",
       [&] {
         json d = document({good});
         d["s"] = json::array();
         return d;
       }(),
       false},
  };
  for (const auto& c : cases) {
    // check_settings may change the document it is given, as the priorities below show, so it
    // works on a copy of the const row.
    json doc = c.doc;
    EXPECT_EQ(core().check_settings(doc), c.valid) << c.what;
  }
  // A priority in text becomes a number, "2" to 2. One that cannot be read is removed and the
  // document still passes, whereas a hook that has no pr from the start is refused.
  json doc = document({hook("zelmor", "1", 0, {{"pr", "2"}}), hook("zelmor", "2", 0, {{"pr", "high"}})});
  ASSERT_TRUE(core().check_settings(doc));
  EXPECT_EQ(doc["s"]["play"][0]["pr"], 2);
  EXPECT_TRUE(doc["s"]["play"][0]["pr"].is_number());
  EXPECT_FALSE(doc["s"]["play"][1].contains("pr"));
}

TEST_F(AdSettings, RemapsRemovalRulesParInitParamsAndHookNames) {
  auto& c = core();
  for (const char* id : {"mobvista", "superawesome", "chartboost", "admob", "adcolony", "appodeal", "other"})
    c.provider_list[id] = lib_ads::AdapterModules::module_name(id);
  // "other" is given a module name and then taken out again, so its hook stands for a network that
  // the build lacks.
  c.provider_list.erase("other");
  // The first four hooks come down to two, m3 and s2, under the ids without a number. The native
  // hook makes no panel unit, and the hook of "other" is dropped. A par that holds a JSON object
  // adds its yAlign but cannot replace pid; one that holds an array is ignored.
  c.settings = document(
      {
          hook("mobvista3", "m3", 1),
          hook("mobvista", "m1", 2),
          hook("superawesome2", "s2", 3, {{"ty", "interstitial_video"}}),
          hook("superawesome", "s1", 4),
          house_hook("7", 5),
          hook("chartboost", "cb", 6),  // tid "": stays a Chartboost hook
          hook("admob", "banner-id", 7, {{"ty", "banner"}, {"sid", "b"}}),
          hook("admob", "int-id", 8, {{"sid", "i"}}),
          hook("adcolony", "ac", 9, {{"sid", "A"}}),
          hook("adcolony", "ac", 10, {{"sid", "B"}, {"ty", "rewarded_video"}}),
          hook("adcolony", "ac", 11, {{"sid", "A"}, {"ty", "native"}}),
          hook("appodeal", "ap", 12, {{"ty", "rewarded_video"}}),
          hook("appodeal", "ap", 13),
          hook("other", "o", 14),
          hook("admob", "par", 15, {{"par", R"({"yAlign":"bottom","pid":"no"})"}}),
          hook("admob", "bad-par", 16, {{"par", "[1]"}}),
      },
      "play", " minigame_finished , ,minigame_exit ");
  c.settings["eu"] = 1;
  c.parse_settings();

  // The text's spaces are trimmed and its blank entry is dropped, so two names are left.
  EXPECT_EQ(c.hook_names, (std::set<std::string>{"minigame_finished", "minigame_exit"}));
  EXPECT_FALSE(c.interstitials_disabled);
  EXPECT_TRUE(c.is_eu);
  EXPECT_TRUE(game().lib_ads_utils.gdpr_request);
  std::vector<std::string> ps;
  for (const auto& h : c.road_map["interstitial"]["hooks"])
    ps.push_back(h["p"].get<std::string>() + ":" + h["pid"].get<std::string>());
  EXPECT_EQ(ps, (std::vector<std::string>{"mobvista:m3", "superawesome:s2", "zelmor:7", "chartboost:cb",
                                          "admob:int-id", "adcolony:ac", "appodeal:ap", "admob:par",
                                          "admob:bad-par"}));
  const auto& hooks = c.road_map["interstitial"]["hooks"];
  EXPECT_EQ(hooks[0]["p_orig"], "mobvista3");
  EXPECT_EQ(hooks[2]["sid"], "7");
  EXPECT_EQ(hooks[7]["yAlign"], "bottom");
  EXPECT_EQ(hooks[7]["pid"], "par");
  EXPECT_FALSE(hooks[8].contains("yAlign"));
  // A unit that is not there reads as a null value whose size is 0, so the line holds whether
  // banners are disabled or not.
  EXPECT_EQ(c.road_map["banner"]["hooks"].size(), 0u + (c.banners_disabled ? 0 : 1));
  EXPECT_EQ(c.road_map["video"]["hooks"].size(), 2u);
  EXPECT_FALSE(c.road_map.contains("panel"));
  // The document itself carries the remapped ids.
  EXPECT_EQ(c.settings["s"]["play"][0]["p"], "mobvista");

  EXPECT_EQ(c.providers_data["admob"].init_params,
            json({{"pid", "bad-par"}, {"sid", ""}, {"tid", ""}}));  // the last interstitial
  // The start record gathers the sid of each adcolony hook, in document order and with repeats;
  // the second "A" comes from the native hook.
  EXPECT_EQ(c.providers_data["adcolony"].init_params["sid"], json({"A", "B", "A"}));
  EXPECT_EQ(c.providers_data["appodeal"].init_params["rewarded_video"], true);
  EXPECT_EQ(c.providers_data["appodeal"].init_params["interstitial"], true);
  EXPECT_FALSE(c.providers_data.count("other"));
  EXPECT_FALSE(c.providers_data.count("mobvista_disabled"));
}

// Every other hook of a network the build lacks: the rest stay, in document order. (Its speed, linear
// in the hooks, is measured by the settings benchmark.)
TEST_F(AdSettings, AlternatingRemovalsKeepTheOthersInOrder) {
  auto& c = core();
  c.provider_list["admob"] = "lib_ads_admob";
  json hooks = json::array();
  for (int i = 0; i < 4000; ++i) hooks.push_back(hook(i % 2 ? "gone" : "admob", std::to_string(i), i + 1));
  c.settings = document(hooks);
  c.parse_settings();
  const auto& kept = c.settings["s"]["play"];
  ASSERT_EQ(kept.size(), 2000u);
  // Hooks 0, 2, 4 and so on survive, so the one at i was hook 2 * i: kept[97] is "194". The step
  // of 97 samples the list along its whole length.
  for (std::size_t i = 0; i < kept.size(); i += 97) EXPECT_EQ(kept[i]["pid"], std::to_string(2 * i));
}

// A road map of thousands of hooks would walk one failed load after another for hours, every pass over
// all of them: a unit keeps the first hooks by priority, and says so.
TEST_F(AdSettings, AUnitKeepsItsFirstFiftyHooksByPriority) {
  make("android", "play", /*debug=*/true);
  std::vector<std::string> lines;
  engine().log().setTap([&](std::string_view line) { lines.emplace_back(line); });
  auto& c = core();
  c.provider_list["admob"] = "lib_ads_admob";
  json hooks = json::array();
  // Priorities run against document order: hook 2999 has priority 1 and hook 2950 has 50, so the
  // fifty kept are the last fifty of the document, in reverse.
  for (int i = 0; i < 3000; ++i) hooks.push_back(hook("admob", std::to_string(i), 3000 - i));
  c.settings = document(hooks);
  c.parse_settings();
  const auto& kept = c.road_map["interstitial"]["hooks"];
  ASSERT_EQ(kept.size(), lib_ads::LibAdsV2::kMaxUnitHooks);
  EXPECT_EQ(kept.front()["pid"], "2999");
  EXPECT_EQ(kept.back()["pid"], std::to_string(3000 - lib_ads::LibAdsV2::kMaxUnitHooks));
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("the interstitial unit lists 3000 hooks; only the first 50") != std::string::npos;
  }));
  // The tap holds a reference to lines, so it has to be taken off before lines goes out of scope.
  engine().log().setTap({});
}

// An answer far longer than the units keep is cached as the hooks a start can use, so the next start
// reads a small file: the road map and the providers' start records built from it are those of the
// whole answer. A cache an older build wrote whole is cut down at the next start.
TEST_F(AdSettings, ALongAnswerIsCachedAsTheHooksAStartCanUse) {
  // Fills in the provider list of the current core. It has to be called again after make, which
  // gives the test a fresh core.
  auto setup = [this] {
    auto& c = core();
    for (const char* id : {"admob", "appodeal", "chartboost", "mobvista"})
      c.provider_list[id] = lib_ads::AdapterModules::module_name(id);
    return &c;
  };
  json hooks = json::array();
  for (int i = 0; i < 600; ++i) {
    // Within one kind this takes 15 values for 100 hooks, so each priority comes six or seven
    // times, and a cut that ordered ties differently from the parse would change the road map.
    const double pr = (i * 37) % 90;  // many equal priorities, in no order
    switch (i % 6) {
      case 0:
        hooks.push_back(hook("admob", "a" + std::to_string(i), pr, {{"sid", std::to_string(i)}}));
        break;
      case 1:
        hooks.push_back(hook("admob", "b" + std::to_string(i), pr, {{"ty", "banner"}}));
        break;
      case 2:
        hooks.push_back(house_hook(std::to_string(i), pr));
        break;
      case 3:
        hooks.push_back(hook("appodeal", "p" + std::to_string(i), 200 + pr, {{"ty", "rewarded_video"}}));
        break;
      case 4:
        hooks.push_back(hook("gone", "g" + std::to_string(i), pr));
        break;
      default:
        hooks.push_back(hook("mobvista", "m" + std::to_string(i), pr, {{"ty", "native"}}));
        break;
    }
  }
  // Far past the first fifty by priority, yet the start records need both: admob takes its ids
  // from the last interstitial hook, and appodeal's interstitial flag comes from p-int alone.
  hooks.push_back(hook("admob", "last", 500, {{"sid", "late"}}));  // the start record's ids, never served
  hooks.push_back(hook("appodeal", "p-int", 500));                 // the only appodeal interstitial
  const json whole = document(hooks);

  auto* c = setup();
  c->settings = whole;
  c->parse_settings();
  // The baseline is what the whole document gives with no cut before caching, and the downloaded
  // answer has to reproduce it. Copies are taken because the next parse rebuilds both.
  const json road_map = c->road_map;
  std::map<std::string, json> starts;
  for (const auto& [id, record] : c->providers_data) starts[id] = record.init_params;

  engine::HttpResponse answer;
  answer.status = 200;
  answer.body = whole.dump();
  c->on_settings_downloaded(answer);
  const auto cached = game().utils.loadTable(lib_ads::LibAdsV2::kSettingsFile);
  ASSERT_TRUE(cached);
  const std::size_t kept = (*cached)["s"]["play"].size();
  EXPECT_LT(kept, 300u);
  EXPECT_EQ((*cached)["s"]["play"][0], whole["s"]["play"][0]) << "the settings version stays";
  EXPECT_EQ(c->road_map, road_map);
  for (const auto& [id, params] : starts) EXPECT_EQ(c->providers_data[id].init_params, params) << id;

  make();
  cache(whole);
  setup();
  wait(1100);
  const auto cut = game().utils.loadTable(lib_ads::LibAdsV2::kSettingsFile);
  ASSERT_TRUE(cut);
  // The start cuts a long cache to the same number of hooks as it leaves of a long answer.
  EXPECT_EQ((*cut)["s"]["play"].size(), kept);
}

// An answer nested 100 000 deep would overflow the stack when it is copied or dumped: it is refused,
// and the cached settings stay.
TEST_F(AdSettings, AnAnswerNestedTooDeepIsRefusedAndTheCacheKept) {
  make("android", "play", /*debug=*/true);  // the log speaks
  std::vector<std::string> lines;
  engine().log().setTap([&](std::string_view line) { lines.emplace_back(line); });
  const json cached = document({house_hook("21", 1)});
  cache(cached);
  // A stamp seven hours old makes the cache due for a refresh, so the request goes out.
  ASSERT_TRUE(game().utils.saveTable({{"last_update", kEpoch - 7 * 3600}}, lib_ads::LibAdsV2::kDataFile));
  testing_support::FakeHttpTransport::Reply deep;
  // The app and the store are right, so the depth is what is left as the ground for refusing it.
  deep.body =
      R"({"a": "verdigo", "s": {"play": )" + std::string(100000, '[') + std::string(100000, ']') + "}}";
  http().script("https://services.zelmor.invalid/ads/get_settings_v3.php*", deep);
  core();
  wait(1500);
  const auto urls = http().urls();
  // One request shows that the answer was asked for; without it an untouched cache would prove
  // nothing.
  ASSERT_EQ(
      std::count_if(urls.begin(), urls.end(),
                    [](const std::string& u) { return u.find("get_settings_v3") != std::string::npos; }),
      1);
  EXPECT_EQ(game().utils.loadTable(lib_ads::LibAdsV2::kSettingsFile), cached);
  EXPECT_EQ(core().settings["s"]["play"][0]["tid"], "21");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("settings answer is refused") != std::string::npos;
  }));
  engine().log().setTap({});
}

TEST_F(AdSettings, RemovalRulesForDisabledUnits) {
  auto& c = core();
  c.provider_list["admob"] = "lib_ads_admob";
  const json doc = document({hook("admob", "i", 1), hook("admob", "b", 2, {{"ty", "banner"}}),
                             hook("admob", "v", 3, {{"ty", "rewarded_video"}})});
  struct Case {
    const char* what;
    std::function<void()> set;
    std::vector<std::string> units;
  };
  const std::vector<Case> cases = {
      {"all on", [&] { c.banners_disabled = false; }, {"banner", "interstitial", "video"}},
      {"banners off", [&] { c.banners_disabled = true; }, {"interstitial", "video"}},
      {"no hook names", [&] { c.settings["h"] = ""; }, {"banner", "video"}},
      {"rewarded off", [&] { c.rewarded_videos_disabled = true; }, {"banner", "interstitial"}},
      {"provider check",
       [&] { c.check_provider_disabled = [](const std::string& p) { return p == "admob"; }; },
       {}},
      {"ads off", [&] { game().zelmor_settings["showAds"] = false; }, {}},
      {"ads off, rewarded forced",
       [&] {
         game().zelmor_settings["showAds"] = false;
         c.show_rewarded = true;
       },
       {"video"}},
      // A provider check replaces the ads-off rule.
      {"ads off with a check",
       [&] {
         // The check allows the network, so banner and video stay although ads are off; the
         // interstitial goes even then.
         game().zelmor_settings["showAds"] = false;
         c.check_provider_disabled = [](const std::string&) { return false; };
       },
       {"banner", "video"}},
  };
  for (const auto& cs : cases) {
    // The document and the switches are put back before each case because parse_settings rewrites
    // the document in place. set has to come after that, since one case empties the hook names in
    // the fresh copy.
    c.settings = doc;
    c.banners_disabled = c.rewarded_videos_disabled = c.show_rewarded = false;
    c.check_provider_disabled = nullptr;
    game().zelmor_settings["showAds"] = true;
    cs.set();
    c.parse_settings();
    std::vector<std::string> units;
    // The keys of a JSON object come out sorted, so the expected units are in alphabetical order.
    for (const auto& [u, r] : c.road_map.items()) units.push_back(u);
    EXPECT_EQ(units, cs.units) << cs.what;
  }
}

TEST_F(AdSettings, FreshnessRule) {
  struct Case {
    json uh;
    std::optional<double> age_hours;
    bool debug, due;
  };
  // An interval of 6 hours is over at exactly 6, not at 5.9. A stamp from the future is not due.
  // With uh missing, an age of 1 hour is due, and with text that is no number even an age of 0 is.
  // Debug makes the settings due within the interval too.
  const std::vector<Case> cases = {
      {"6", std::nullopt, false, true}, {"6", 5, false, false},    {"6", 6, false, true},
      {"6", -5, false, false},          {nullptr, 1, false, true}, {"x", 0, false, true},
      {6, 5.9, false, false},           {"6", 1, true, true},
  };
  for (const auto& c : cases) {
    make("android", "play", c.debug);
    core().settings = document(json::array());
    if (c.uh.is_null())
      core().settings.erase("uh");
    else
      core().settings["uh"] = c.uh;
    // Turns hours into seconds: an age of 5 gives a stamp 18 000 before kEpoch. Without an age no
    // stamp is set.
    if (c.age_hours) core().data["last_update"] = kEpoch - *c.age_hours * 3600;
    EXPECT_EQ(core().should_update_settings(), c.due) << c.uh << " " << c.age_hours.value_or(-1);
  }
}

TEST_F(AdSettings, PacingIntervalFromTbaAndTheSetting) {
  struct Case {
    json tba, setting;
    double seconds;
  };
  // The game's setting goes before tba: 90 with a setting of 30 gives 30. A value that is not a
  // positive number is passed over, so "-5" with 0 falls back to 60 and 45 with -1 stays 45.
  // Numbers in text are read.
  const std::vector<Case> cases = {
      {"0", nullptr, 60}, {"90", nullptr, 90}, {"90", 30, 30}, {nullptr, nullptr, 60},
      {"x", "45", 45},    {"-5", 0, 60},       {45, -1, 45}};
  for (const auto& c : cases) {
    make();
    json doc = document({house_hook("21", 1)});
    if (c.tba.is_null())
      doc.erase("tba");
    else
      doc["tba"] = c.tba;
    if (!c.setting.is_null()) game().zelmor_settings["time_between_ads"] = c.setting;
    cache(doc);
    core();
    wait(1016);
    EXPECT_EQ(core().get_min_time_between_ads(), c.seconds) << c.tba << " " << c.setting;
  }
  // The last case left 45. The setter takes neither text nor 0, although the same setting may be
  // text when it is read at the start.
  core().set_min_time_between_ads("20");
  core().set_min_time_between_ads(0);
  EXPECT_EQ(core().get_min_time_between_ads(), 45);
  core().set_min_time_between_ads(20);
  EXPECT_EQ(core().get_min_time_between_ads(), 20);
}

TEST_F(AdSettings, ProvidersStartOneSecondApartAndDelayTheFirstPreloads) {
  auto& a = network("net_a");
  auto& b = network("net_b");
  auto& house = network("zelmor");
  allow("net_a");
  allow("net_b");
  cache(document({hook("net_a", "a", 1), hook("net_b", "b", 2), house_hook("21", 3)}));
  wait(1000);  // init; the document applies at once
  const double applied = engine().clock().nowMs();
  // Three providers start at 0, 1 and 2 s, and those 2 s are added to the preload times:
  // interstitial goes from 7 to 9 and banner from 1 to 3.
  EXPECT_EQ(core().constants.PRELOAD_AFTER_TIME.at("interstitial"), 9);
  EXPECT_EQ(core().constants.PRELOAD_AFTER_TIME.at("banner"), 3);
  wait(3000);
  std::vector<double> starts;
  for (auto* n : {&a, &b, &house}) {
    // Cuts the id out of the recorded call, so the check is that there was one call and that it
    // was an init.
    ASSERT_EQ(n->calls, std::vector<std::string>{"init:" + n->calls.front().substr(5)});
    starts.push_back(n->call_times.front() - applied);
  }
  // The test does not fix which provider starts first, so the times are sorted and only their
  // spacing is compared.
  std::sort(starts.begin(), starts.end());
  EXPECT_LE(starts[0], 20);
  EXPECT_NEAR(starts[1], 1000, 20);
  EXPECT_NEAR(starts[2], 2000, 20);
  // The first walk comes 9 s after the apply and loads position 1.
  wait(9000 - 3000 - 50);
  // About 8950 ms have passed since the apply, 50 short of the first walk; the next wait goes 50
  // past it.
  EXPECT_EQ(a.count("load_interstitial"), 0);
  wait(100);
  EXPECT_EQ(a.count("load_interstitial"), 1);

  // A re-start grows the delay again: 11 s at the second apply.
  core().restart_ads();
  EXPECT_EQ(core().constants.PRELOAD_AFTER_TIME.at("interstitial"), 11);
}

TEST_F(AdSettings, AProviderWithoutInitOrModuleIsNeverStarted) {
  allow("net_a");
  network("net_a").module()->init = nullptr;
  core().provider_list["net_b"] = "lib_ads_net_b";  // no such module
  cache(document({hook("net_a", "a", 1), hook("net_b", "b", 2)}));
  // The second part of the wait outlasts the preload delay, so a load would have been asked for if
  // net_a had counted as ready.
  wait(1000 + 9000);
  EXPECT_FALSE(core().provider_ready("net_a"));
  EXPECT_FALSE(core().provider_ready("net_b"));
  EXPECT_EQ(network("net_a").count("load_interstitial"), 0);
}

}  // namespace
}  // namespace ads_test
