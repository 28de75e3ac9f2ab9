#include <gtest/gtest.h>

#include <cmath>

#include "AdsFixture.h"
#include "game/lib_ads/ad_loading_screen.h"

namespace ads_test {
namespace {

class Interstitials : public AdsFixture {
 protected:
  // Starts the core with the document cached and the networks allowed, and runs it until the first
  // walk has run (9 s after the apply with three providers, 8 s with two, 7 s with one).
  void serve(const json& doc, const std::vector<std::string>& networks) {
    for (const auto& n : networks) allow(n);
    network("zelmor");
    cache(doc);
    core();
    wait(1000 + 1000 * core().constants.PRELOAD_AFTER_TIME.at("interstitial") + 2100);
  }
  bool show(json force = nullptr) { return core().show_interstitial("minigame_finished", force); }
  bool check(json force = nullptr) { return core().check_will_show_interstitial("minigame_finished", force); }
};

TEST_F(Interstitials, HouseAdSlotsInterleaveWithNetworksUnderCapsThenANewCycle) {
  auto& house = network("zelmor");
  auto& a = network("net_a");
  auto& b = network("net_b");
  for (auto* n : {&house, &a, &b}) n->close_at_once = true;
  json s1 = {{"s", 1}};
  serve(document({house_hook("h1", 1, s1), hook("net_a", "a", 2, s1), house_hook("h3", 3, s1),
                  hook("net_b", "b", 4, s1)}),
        {"net_a", "net_b"});
  std::vector<std::string> order;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(show()) << "show " << i;
    for (auto* n : {&house, &a, &b})
      if (!n->shown_hooks.empty()) order.push_back(n->shown_hooks.back()["pid"]), n->shown_hooks.clear();
    wait(61000);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"h1", "a", "h3", "b", "h1"}));
  EXPECT_EQ(closes, 5);
}

TEST_F(Interstitials, PacingGates) {
  auto& a = network("net_a");
  a.close_at_once = true;
  serve(document({hook("net_a", "a", 1)}), {"net_a"});
  // The first opportunity of the run, with s 0: refused, also for a check, which uses it up.
  EXPECT_FALSE(check());
  // Later requests: the interval counts from the core's start.
  EXPECT_FALSE(show());
  EXPECT_EQ(a.count("show_interstitial"), 0);
  // Force skips every gate and sets no pacing stamp.
  const double start_stamp = core().global_last_ad_shown;
  EXPECT_TRUE(show(true));
  EXPECT_EQ(a.count("show_interstitial"), 1);
  EXPECT_FALSE(core().data.contains("last_suspend"));
  // The close is a pacing stamp of its own.
  EXPECT_GT(core().global_last_ad_shown, start_stamp);
  wait(1100);                        // loaded again
  EXPECT_FALSE(show(json("true")));  // force counts only as a boolean
  wait(60000);
  EXPECT_TRUE(check());
  EXPECT_TRUE(show());
  EXPECT_EQ(a.count("show_interstitial"), 2);
  EXPECT_EQ(core().data["last_suspend"], core().global_last_ad_shown);
  EXPECT_EQ(game().utils.loadTable("lib_ads_data.json")->at("last_suspend"), core().data["last_suspend"]);
}

TEST_F(Interstitials, FirstOpenDelayAndTheFirstOpportunityOfHooksThatAllowIt) {
  game().session["first_run"] = kEpoch;
  game().zelmor_settings["fo_delay_interstitial"] = 30;
  auto& a = network("net_a");
  serve(document({hook("net_a", "a", 1, {{"s", "1"}})}), {"net_a"});  // served 11 s after the first start
  EXPECT_FALSE(check());
  EXPECT_FALSE(core().was_tried_before);  // the delay refuses before the first opportunity is judged
  wait(20000);
  EXPECT_TRUE(check());  // s 1: the first opportunity may be taken; a check does not use it up
  EXPECT_TRUE(show());
  EXPECT_EQ(a.count("show_interstitial"), 1);
  EXPECT_TRUE(core().first_open_checked_interstitial);
}

TEST_F(Interstitials, HookNamesAndTheServeGate) {
  auto& a = network("net_a");
  allow("net_a");
  cache(document({hook("net_a", "a", 1, {{"s", 1}})}, "play", "minigame_finished"));
  core();
  EXPECT_FALSE(show(true));  // before the start
  EXPECT_FALSE(core().is_interstitial_available());
  wait(1000 + 500);
  EXPECT_TRUE(core().initialized());
  EXPECT_FALSE(show(true));  // started, but the first preload timer has not fired
  EXPECT_EQ(a.count("load_interstitial"), 0);
  wait(8000);
  EXPECT_TRUE(core().is_interstitial_available());
  EXPECT_FALSE(core().show_interstitial("minigame_exit", true));
  EXPECT_FALSE(core().show_interstitial(json(5), true));
  EXPECT_TRUE(show(true));
}

TEST_F(Interstitials, ConsentDelaysTheStartUntilARequestFindsItGiven) {
  bool consent = false;
  core().can_display_ads = [&] { return consent; };
  wait(1100);
  EXPECT_FALSE(core().initialized());
  EXPECT_TRUE(core().auto_reinit_mode);
  EXPECT_TRUE(core_events.empty());
  EXPECT_FALSE(check());
  consent = true;
  EXPECT_FALSE(check());  // the refusal starts the core again
  EXPECT_TRUE(core().initialized());
  EXPECT_FALSE(core().auto_reinit_mode);
  EXPECT_EQ(core_events.front()["phase"], "pre_init");
}

TEST_F(Interstitials, StartGates) {
  struct Case {
    std::string device, edition, info;
  };
  for (const auto& c : {Case{"simulator", "play", "is_simulator"}, Case{"android", "amazon", "ads_disabled"},
                        Case{"windows", "windows", "ads_disabled"}}) {
    make(c.device, c.edition);
    core();
    wait(1100);
    ASSERT_EQ(core_events.size(), 1u) << c.edition;
    EXPECT_EQ(
        core_events[0],
        json(
            {{"name", "lib_ads_v2_event"}, {"phase", "init"}, {"result", "ads_disabled"}, {"info", c.info}}));
    EXPECT_FALSE(core().initialized());
  }
  make();
  game().zelmor_settings.erase("ads_provider_mode");
  core();
  wait(1100);
  EXPECT_EQ(core_events.at(0)["info"], "no_provider_mode");
}

TEST_F(Interstitials, AutoinitRunsOnceAndASecondInitChangesNothing) {
  core().autoinit(true, 500);
  core().autoinit(true);
  wait(2200);
  auto phases = [&] {
    int pre = 0;
    for (const auto& e : core_events) pre += e["phase"] == "pre_init";
    return pre;
  };
  EXPECT_EQ(phases(), 1);
  core().init();
  EXPECT_EQ(phases(), 1);
  EXPECT_EQ(engine().events().listenerCount("system"), 1u);
  core().autoinit(true);
  core().autoinit(false);
  wait(2000);
  EXPECT_EQ(phases(), 1);
}

TEST_F(Interstitials, AcceptanceOfPreloadAnswers) {
  auto& a = network("net_a");
  auto& b = network("net_b");
  a.when = FakeAdapter::When::Never;
  serve(document({hook("net_a", "a", 1), hook("net_b", "b", 2)}), {"net_a", "net_b"});
  ASSERT_EQ(a.count("load_interstitial"), 1);
  EXPECT_EQ(unit()["listen_to"], "net_a");
  // Another provider's answer is dropped.
  b.raise("preload", true);
  EXPECT_EQ(unit()["listen_to"], "net_a");
  EXPECT_FALSE(unit()["hooks"][0].contains("success"));
  // The awaited one is taken, once.
  a.raise("preload", true);
  EXPECT_FALSE(unit().contains("listen_to"));
  EXPECT_EQ(unit()["hooks"][0]["success"], true);
  EXPECT_EQ(unit()["hooks"][0]["last_try"], engine().clock().epochSeconds());
  a.raise("preload", false);
  EXPECT_EQ(unit()["hooks"][0]["success"], true);
  EXPECT_EQ(counter(), 1);
}

TEST_F(Interstitials, NoFillMovesOnAtOnceAndIsSkippedForAWhile) {
  auto& a = network("net_a");
  auto& b = network("net_b");
  auto& c = network("net_c");
  b.fill = false;
  a.fill = false;
  for (auto* n : {&a, &b, &c}) n->close_at_once = true;
  serve(document({hook("net_a", "a", 1, {{"s", 1}}), hook("net_b", "b", 2), hook("net_c", "c", 3)}),
        {"net_a", "net_b", "net_c"});
  EXPECT_EQ(a.count("load_interstitial"), 1);
  EXPECT_EQ(b.count("load_interstitial"), 1);
  EXPECT_EQ(c.count("load_interstitial"), 1);  // at once, inside the no-fill answers
  EXPECT_EQ(counter(), 3);
  EXPECT_TRUE(show(true));
  // The next walk passes over the recent no-fills and the capped hook, which ends the cycle; the next
  // cycle, 1 s later, loads net_c again.
  wait(2200);
  EXPECT_EQ(a.count("load_interstitial"), 1);
  EXPECT_EQ(b.count("load_interstitial"), 1);
  EXPECT_EQ(c.count("load_interstitial"), 2);
  EXPECT_EQ(counter(), 3);
  a.fill = true;
  wait(60000);
  EXPECT_TRUE(show(true));
  wait(1100);
  EXPECT_EQ(a.count("load_interstitial"), 2);  // the no-fill is old enough now
  EXPECT_EQ(counter(), 1);
}

TEST_F(Interstitials, SharedMultiIdsReachTheirCapsTogether) {
  auto& a = network("net_a");
  a.close_at_once = true;
  serve(document({hook("net_a", "a1", 1, {{"mid", 4}, {"s", 1}}), hook("net_a", "a2", 2, {{"mid", 4}}),
                  hook("net_a", "a3", 3)}),
        {"net_a"});
  EXPECT_TRUE(show());
  EXPECT_EQ(unit()["hooks"][0]["displayed"], 1);
  EXPECT_EQ(unit()["hooks"][1]["displayed"], 1);
  EXPECT_EQ(unit()["hooks"][2]["displayed"], 0);
  wait(1100);
  EXPECT_EQ(a.calls.back(), "load_interstitial:a3");
}

TEST_F(Interstitials, CloseRaisesInterstitialCloseOnceFromAnyProvider) {
  auto& a = network("net_a");
  serve(document({hook("net_a", "a", 1, {{"s", 1}})}), {"net_a"});
  ASSERT_TRUE(show());
  EXPECT_EQ(closes, 0);
  a.close();
  EXPECT_EQ(closes, 1);
  network("zelmor").raise("closed");
  EXPECT_EQ(closes, 2);
  network("zelmor").raise("clicked");
  EXPECT_EQ(closes, 2);
}

// Ten thousand house hooks that may not show (cap 0), as a cached answer brings them at every start:
// the walk looks at each of them, and ends with the road map reset, without a stack frame per hook.
TEST_F(Interstitials, AWalkOverThousandsOfSkippedHooksEnds) {
  json hooks = json::array();
  for (int i = 0; i < 10000; ++i) hooks.push_back(house_hook(std::to_string(i), i + 1, {{"cap", 0}}));
  serve(document(hooks), {});
  EXPECT_EQ(network("zelmor").count("load_interstitial"), 0);
  EXPECT_EQ(core().xp_position_counter, 0);  // reset after the walk found every hook capped
  EXPECT_TRUE(core().preload_timers.count("interstitial"));
}

// A show that fails is followed by no close: the next preload is armed all the same.
TEST_F(Interstitials, ADisplayErrorArmsTheNextPreloadAsACloseDoes) {
  auto& a = network("net_a");
  serve(document({hook("net_a", "a", 1, {{"s", 1}, {"cap", 5}})}), {"net_a"});
  ASSERT_TRUE(show());
  const int loads = a.count("load_interstitial");
  a.raise("display_error", false);
  EXPECT_EQ(closes, 0);
  wait(1100);
  EXPECT_EQ(a.count("load_interstitial"), loads + 1);
}

TEST_F(Interstitials, DisplayMilestones) {
  auto& a = network("net_a");
  auto& house = network("zelmor");
  a.close_at_once = true;
  serve(document({hook("net_a", "a", 1)}), {"net_a"});
  house.raise("displayed");  // house ads are not counted
  for (int i = 0; i < 10; ++i) {
    ASSERT_TRUE(show(true)) << i;
    wait(2200);  // the capped hook ends the cycle; the next one loads 1 s later
  }
  std::vector<std::string> milestones;
  for (const auto& name : analytics)
    if (name.rfind("ads_displayed_", 0) == 0) milestones.push_back(name);
  EXPECT_EQ(milestones,
            (std::vector<std::string>{"ads_displayed_01", "ads_displayed_05", "ads_displayed_10"}));
  const json counter = game().utils.loadTable("lib_ads_data.json")->at("ads_counter");
  EXPECT_EQ(
      counter,
      json(
          {{"cnt", 10}, {"ads_displayed_01", true}, {"ads_displayed_05", true}, {"ads_displayed_10", true}}));
  core().set_ads_displayed_logging(false);
  ASSERT_TRUE(show(true));
  EXPECT_EQ(core().data["ads_counter"]["cnt"], 10);
}

// Mended: a hook whose success comes from an earlier load while its adapter holds no ad (a new load
// awaited, or the ad gone) is not shown: no display counted, no cover, false, and the walk loads again.
TEST_F(Interstitials, AShowNeedsAnAdTheAdapterStillHolds) {
  game().zelmor_settings["show_ad_loading_screen"] = true;
  auto& a = network("net_a");
  auto& b = network("net_b");
  a.close_at_once = true;
  serve(document({hook("net_a", "a", 1, {{"cap", 2}}), hook("net_b", "b", 2)}), {"net_a", "net_b"});
  ASSERT_TRUE(show(true));
  a.when = FakeAdapter::When::Never;
  wait(1100);  // the next walk asks net_a again; its earlier success is still on the hook
  ASSERT_EQ(a.count("load_interstitial"), 2);
  EXPECT_EQ(unit()["hooks"][0]["success"], true);
  EXPECT_FALSE(check(true));
  EXPECT_FALSE(show(true));
  EXPECT_EQ(a.count("show_interstitial"), 1);
  EXPECT_EQ(unit()["hooks"][0]["displayed"], 1);
  EXPECT_EQ(b.count("load_interstitial"), 1);  // the walk stepped on
  EXPECT_FALSE(core().ad_loading_screen());

  // The ad went away inside the adapter.
  ASSERT_EQ(counter(), 2);
  b.holds_ad = false;
  EXPECT_FALSE(show(true));
  EXPECT_EQ(b.count("show_interstitial"), 0);
  EXPECT_FALSE(core().ad_loading_screen());
  EXPECT_EQ(a.count("load_interstitial") + b.count("load_interstitial"), 4);
}

TEST_F(Interstitials, LongAbsenceStartsTheCoreAgainAndAdaptersSeeSystemEvents) {
  auto& a = network("net_a");
  serve(document({hook("net_a", "a", 1)}), {"net_a"});
  auto starts = [&] {
    int n = 0;
    for (const auto& e : core_events) n += e["phase"] == "pre_init";
    return n;
  };
  ASSERT_EQ(starts(), 1);
  engine().suspend();
  engine().resume(3600);
  EXPECT_EQ(starts(), 1);
  engine().suspend();
  engine().resume(3601);
  EXPECT_EQ(starts(), 2);
  EXPECT_EQ(a.count("system"), 4);
  game().zelmor_settings["showAds"] = false;
  engine().suspend();
  engine().resume(5000);
  EXPECT_EQ(starts(), 2);
}

TEST_F(Interstitials, RemoveAdsStopsTheCoreForTheRun) {
  serve(document({hook("net_a", "a", 1)}), {"net_a"});
  core().remove_ads();
  EXPECT_FALSE(core().initialized());
  EXPECT_FALSE(show(true));
  EXPECT_EQ(game().zelmor_settings["showAds"], false);
  EXPECT_EQ(core_events.back()["phase"], "ads_removed");
  game().zelmor_settings["force_show_rewarded"] = true;
  core().refresh_zelmor_settings();
  core().remove_ads();  // starts again at once, for rewarded video alone
  EXPECT_TRUE(core().initialized());
  EXPECT_FALSE(show(true));
}

class LoadingScreen : public Interstitials {
 protected:
  void SetUp() override {
    Interstitials::SetUp();
    game().zelmor_settings["show_ad_loading_screen"] = true;
  }
  void tap_cover() {
    engine().input().touch(engine::TouchPhase::Began, 240, 160);
    engine().input().touch(engine::TouchPhase::Ended, 240, 160);
  }
};

TEST_F(LoadingScreen, TapsCloseItFrom500MsAndItClosesItselfAt2000Ms) {
  core().show_ad_loading_screen(true);
  auto cover = core().ad_loading_screen();
  ASSERT_TRUE(cover);
  const auto* bg = cover->items.at("bg").display();
  EXPECT_GE(bg->contentBounds().xMax - bg->contentBounds().xMin, 480);
  wait(300);
  tap_cover();
  EXPECT_TRUE(core().ad_loading_screen());
  wait(300);
  tap_cover();
  EXPECT_FALSE(core().ad_loading_screen());
  EXPECT_TRUE(cover->destroyed());

  core().show_ad_loading_screen(true);
  wait(1980);
  EXPECT_TRUE(core().ad_loading_screen());
  wait(40);
  EXPECT_FALSE(core().ad_loading_screen());
}

TEST_F(LoadingScreen, CloseEventsAndReplacement) {
  core().show_ad_loading_screen(true);
  engine().events().dispatchEvent("rewarded_video_event", {{"action", "preload"}});
  EXPECT_TRUE(core().ad_loading_screen());
  engine().events().dispatchEvent("rewarded_video_event", {{"action", "playback_ended"}, {"success", false}});
  EXPECT_FALSE(core().ad_loading_screen());

  core().show_ad_loading_screen(true);
  wait(1500);
  core().show_ad_loading_screen(true);  // a fresh cover: its own 2000 ms
  auto second = core().ad_loading_screen();
  wait(1000);
  EXPECT_EQ(core().ad_loading_screen(), second);
  engine().events().dispatchEvent("interstitialClose");
  EXPECT_FALSE(core().ad_loading_screen());
  wait(3000);  // the cancelled timers stay silent

  core().show_ad_loading_screen(true);
  core().show_ad_loading_screen(false);
  EXPECT_FALSE(core().ad_loading_screen());

  game().zelmor_settings["show_ad_loading_screen"] = false;
  core().show_ad_loading_screen(true);
  EXPECT_FALSE(core().ad_loading_screen());
  core().show_ad_loading_screen(true, true);
  EXPECT_TRUE(core().ad_loading_screen());
}

TEST_F(LoadingScreen, ShowPutsItUpAndTheAdsCloseTakesItDown) {
  auto& a = network("net_a");
  serve(document({hook("net_a", "a", 1)}), {"net_a"});
  ASSERT_TRUE(show(true));
  EXPECT_TRUE(core().ad_loading_screen());
  wait(1000);
  a.close();
  EXPECT_FALSE(core().ad_loading_screen());
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

// Debug builds write every debug line and dump (and always download the settings).
TEST_F(Interstitials, ADebugRunServesAndClosesAnAd) {
  make("android", "play", true);
  auto& a = network("net_a");
  serve(document({hook("net_a", "a", 1, {{"s", 1}})}), {"net_a"});
  EXPECT_EQ(http().urls().size(), 1u);
  ASSERT_TRUE(show());
  a.close();
  EXPECT_EQ(closes, 1);
  engine().exit();
  EXPECT_TRUE(core().preload_timers.empty());
}

}  // namespace
}  // namespace ads_test
