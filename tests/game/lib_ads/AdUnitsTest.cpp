// The banner, rewarded-video and panel units of the core, the iOS audio around full-screen ads and the
// scene-change ad.
#include <gtest/gtest.h>

#include "AdsFixture.h"
#include "game/shell/fields.h"

namespace ads_test {
namespace {

// The hook comes in by value, so the caller's json keeps its own type. Hooks left without this
// call serve as interstitials in the tests below.
json typed(json h, const std::string& ty) {
  h["ty"] = ty;
  return h;
}

// units() scripts a fake network, start() brings the core up over it, and loads() reads back what
// the core asked of that network. Tests set the fill flags between units() and start(), since the
// first loads happen during start().
class AdUnits : public AdsFixture {
 protected:
  // A network whose banner, rewarded-video and panel members answer as its fill flags say.
  struct Units {
    // Read at the moment of each load through a captured reference, so a test can change them
    // after units() has returned.
    bool banner_fill = true, video_fill = true, panel_fill = true;
    // Entries have the form "member:pid", such as "load_banner:a", in the order the core made the
    // calls.
    std::vector<std::string> calls;
  };
  // The lambdas keep a reference to the entry in units_. Adding another provider to a std::map
  // leaves that reference valid, but clearing the map does not, so after a clear the network has
  // to be scripted again through units() before it is used.
  Units& units(const std::string& provider) {
    auto& u = units_[provider];
    auto module = network(provider).module();
    auto& events = engine().events();
    // The event goes out inside the load call itself, so the core hears the result before its call
    // to the module returns. The provider is captured by value because the lambda outlives this
    // function's argument.
    auto answer = [&events, provider](const char* event, const char* action, bool success) {
      events.dispatchEvent(event, {{"provider", provider}, {"action", action}, {"success", success}});
    };
    module->load_banner = [&u, answer](const json& h) {
      // Recorded before the answer, because a failed answer can make the core load the next hook
      // at once and the log should keep the true order.
      u.calls.push_back("load_banner:" + h.value("pid", ""));
      answer("banner_event", "show", u.banner_fill);
    };
    module->hide_banner = [&u](const json& h) { u.calls.push_back("hide_banner:" + h.value("pid", "")); };
    module->destroy_banner = [&u](const json& h) {
      u.calls.push_back("destroy_banner:" + h.value("pid", ""));
    };
    module->load_rewarded_video = [&u, answer](const json& h) {
      u.calls.push_back("load_rewarded_video:" + h.value("pid", ""));
      answer("video_event", "preload", u.video_fill);
    };
    module->show_rewarded_video = [&u](const json& h) {
      u.calls.push_back("show_rewarded_video:" + h.value("pid", ""));
    };
    // Readiness follows the fill flag and nothing else: it stays true after a show, so a refusal
    // after a show comes from the core's own state.
    module->is_rewarded_video_ready = [&u](const json&) { return u.video_fill; };
    module->load_panel = [&u, answer](const json& h) {
      u.calls.push_back("load_panel:" + h.value("pid", ""));
      answer("panel_event", "preload", u.panel_fill);
    };
    module->show_panel = [&u](const json& h) { u.calls.push_back("show_panel:" + h.value("pid", "")); };
    module->hide_panel = [&u](const json& h) { u.calls.push_back("hide_panel:" + h.value("pid", "")); };
    return u;
  }
  // Starts the core on the document with banners allowed, past every unit's first preload.
  void start(const json& doc, const std::vector<std::string>& networks) {
    // The setting, the allowed networks and the cached document are all in place before core() is
    // called, which is when the core works from them.
    game().zelmor_settings.erase("banners_disabled");
    for (const auto& n : networks) allow(n);
    network("zelmor");
    cache(doc);
    core();
    // The wait grows with the number of networks: 1000 + 2000 + 12000 = 15 s for one network and
    // 16 s for two.
    wait(1000 + 1000 * (networks.size() + 1) + 12'000);
  }
  std::vector<std::string> loads(const Units& u, const std::string& member) {
    std::vector<std::string> out;
    for (const auto& c : u.calls)
      if (c.rfind(member + ":", 0) == 0) out.push_back(c.substr(member.size() + 1));
    return out;
  }
  // Stays empty unless the test itself registers a listener for rewarded_video_event.
  std::vector<json> rewarded;
  std::map<std::string, Units> units_;
};

TEST_F(AdUnits, ShippedEditionsShowNoBanner) {
  // make() starts afresh for each edition, so the hide requested at the end of one pass does not
  // carry over to the next.
  for (const std::string edition : {"play", "itunes", "amazon", "tressolani"}) {
    make("android", edition);
    ASSERT_TRUE(shell::is_true(game().zelmor_settings, "banners_disabled")) << edition;
    auto& u = units("net_a");
    allow("net_a");
    cache(document({typed(hook("net_a", "a", 1), "banner")}, edition));
    core();
    wait(20'000);
    EXPECT_FALSE(core().road_map.contains("banner")) << edition << ": the parse removes banner hooks";
    EXPECT_FALSE(core().show_banner()) << edition;
    // A refused show leaves the flag alone; it takes the explicit hide below to set it.
    EXPECT_FALSE(core().keep_banner_hidden) << edition;
    core().hide_banner();
    EXPECT_TRUE(core().keep_banner_hidden) << edition;
    EXPECT_TRUE(loads(u, "load_banner").empty()) << edition;
  }
}

TEST_F(AdUnits, TheBannerWaterfallMovesOnOnlyWhenABannerFails) {
  auto& a = units("net_a");
  auto& b = units("net_b");
  // A's failed answer arrives inside its load call and moves the core on to B, which fills, so
  // both have one load when start() returns.
  a.banner_fill = false;
  start(document({typed(hook("net_a", "a", 1), "banner"), typed(hook("net_b", "b", 2), "banner")}),
        {"net_a", "net_b"});
  EXPECT_EQ(loads(a, "load_banner").size(), 1u);
  EXPECT_EQ(loads(b, "load_banner").size(), 1u) << "A's failure loads B at once";
  core().show_banner(false, true);  // the timer after a full-screen ad
  EXPECT_EQ(loads(b, "load_banner").size(), 2u) << "the same position again";

  // Both failing: one pass stops where it began, the retries walk past hooks that failed recently.
  make();
  units_.clear();
  auto& a2 = units("net_a");
  auto& b2 = units("net_b");
  a2.banner_fill = b2.banner_fill = false;
  start(document({typed(hook("net_a", "a", 1), "banner"), typed(hook("net_b", "b", 2), "banner")}),
        {"net_a", "net_b"});
  EXPECT_EQ(loads(a2, "load_banner").size(), 1u);
  EXPECT_EQ(loads(b2, "load_banner").size(), 1u);
  // Two hooks were tried, and the position left here decides where the retry begins.
  EXPECT_EQ(core().road_map["banner"]["counter"], 2);
  // Both loads fell within the 16 s of start(), so this wait ends at most 61 s after them, and the
  // next one ends at least 90 s after them. The retry has to fall between those two points.
  wait(45'000);
  EXPECT_EQ(loads(a2, "load_banner").size() + loads(b2, "load_banner").size(), 2u)
      << "inside the no-fill time";
  wait(45'000);
  EXPECT_EQ(loads(b2, "load_banner").size(), 2u) << "B first, where the passes stopped";
}

TEST_F(AdUnits, ABannerDestroyedOnNoFillGoesOnToTheNextHook) {
  auto& a = units("net_a");
  auto& b = units("net_b");
  a.banner_fill = false;
  // start() erases this setting too, but core() is already called on the next line, so it has to
  // be gone before that.
  game().zelmor_settings.erase("banners_disabled");
  core().destroy_banner_on_no_fill = true;
  start(document({typed(hook("net_a", "a", 1), "banner"), typed(hook("net_b", "b", 2), "banner")}),
        {"net_a", "net_b"});
  EXPECT_EQ(loads(a, "destroy_banner").size(), 1u);
  EXPECT_EQ(loads(b, "load_banner").size(), 1u);
  // Destroying a banner for lack of fill is not an outside hide. If it set this flag, B's banner
  // would be held back as well.
  EXPECT_FALSE(core().keep_banner_hidden);
}

TEST_F(AdUnits, AnOutsideHideKeepsTheBannerAwayUntilAnOutsideShow) {
  auto& a = units("net_a");
  units("net_b");
  // The interstitial closes as soon as it is shown, so the banner timer that follows a close runs
  // within this test.
  network("net_b").close_at_once = true;
  start(document({typed(hook("net_a", "a", 1), "banner"), hook("net_b", "b", 2, {{"s", 1}})}),
        {"net_a", "net_b"});
  ASSERT_EQ(loads(a, "load_banner").size(), 1u);
  core().hide_banner();
  ASSERT_TRUE(core().show_interstitial("minigame_finished", true));
  EXPECT_EQ(loads(a, "hide_banner").size(), 2u) << "the outside hide and the full-screen ad's";
  wait(2000);  // the banner timer 1 s after the close
  // Still the one load from start(): the timer fired but respected the outside hide. Without the
  // flag this would be 2.
  EXPECT_EQ(loads(a, "load_banner").size(), 1u);
  core().show_banner();
  EXPECT_EQ(loads(a, "load_banner").size(), 2u);
  EXPECT_FALSE(core().keep_banner_hidden);
}

TEST_F(AdUnits, RewardedReadinessAndItsCaps) {
  auto& a = units("net_a");
  // The limits travel as a JSON string inside "par", hence the dump(). "1" is given as text on
  // purpose: a limit in a string has to count like a number.
  const json caps = {{"hookname_1", {{"shows_per_day", 3}}},
                     {"hour_limited", {{"shows_per_hour", "1"}}},
                     {"off", {{"shows_per_hour", 0}}}};
  start(document({typed(hook("net_a", "a", 1, {{"cap", "10"}, {"par", caps.dump()}}), "rewarded_video")}),
        {"net_a"});
  ASSERT_EQ(loads(a, "load_rewarded_video").size(), 1u);
  auto& c = core();
  // A limit of 0 is reported as a disabled hook name, not as a cap that has been reached.
  EXPECT_EQ(c.is_video_ready("off").reason, "hookname_disabled");
  const double now = static_cast<double>(engine().clock().epochSeconds());
  // With a limit of 3, the entry 86401 s old is dropped and the other two stay, so one more show
  // is allowed. The push below makes it three and the day cap refuses.
  c.data["hookname_1"] = {now - 86401, now - 86400, now - 10};
  const auto below_cap = c.is_video_ready("hookname_1", true);
  EXPECT_TRUE(below_cap.ready);
  EXPECT_EQ(below_cap.reason, "videos_disabled") << "a true answer carries the preliminary reason";
  EXPECT_EQ(c.data["hookname_1"].size(), 2u) << "a show exactly a day old stays, an older one goes";
  c.data["hookname_1"].push_back(now);
  EXPECT_EQ(c.is_video_ready("hookname_1", true).reason, "day_cap_reached");
  c.data["hour_limited"] = {now - 3600};
  EXPECT_TRUE(c.is_video_ready("hour_limited").ready) << "a show exactly an hour ago does not count";
  // One second younger than an hour, so this show counts and already fills the limit of 1.
  c.data["hour_limited"] = {now - 3599};
  EXPECT_EQ(c.is_video_ready("hour_limited").reason, "hour_cap_reached");

  c.show_video("hookname_1");
  EXPECT_EQ(loads(a, "show_rewarded_video").size(), 1u);
  // The module still answers ready, since video_fill is true, so this reason comes from what the
  // show changed in the core.
  EXPECT_EQ(c.is_video_ready().reason, "bad_hook_settings_0");
  c.rewarded_videos_disabled = true;
  // The switch is reported ahead of the hook reason seen just above.
  EXPECT_EQ(c.is_video_ready().reason, "rewarded_videos_disabled");
}

TEST_F(AdUnits, ReadinessAskedDuringASlowLoadWaitsForItsAnswer) {
  // A network that takes 3 s to answer a rewarded load; readiness is asked every second meanwhile.
  struct Slow {
    std::vector<std::string> loads, shows;
    bool loaded = false;
  } slow;
  auto module = network("net_a").module();
  auto& events = engine().events();
  auto& timers = engine().timers();
  module->load_rewarded_video = [&](const json& h) {
    slow.loads.push_back(h.value("pid", ""));
    // The lambda refers to locals of the test, which is fine because the timer fires during the
    // waits below, while they still exist.
    timers.performWithDelay(3000, [&] {
      slow.loaded = true;
      events.dispatchEvent("video_event", {{"provider", "net_a"}, {"action", "preload"}, {"success", true}});
    });
  };
  module->is_rewarded_video_ready = [&](const json&) { return slow.loaded; };
  module->show_rewarded_video = [&](const json& h) { slow.shows.push_back(h.value("pid", "")); };
  events.addEventListener("rewarded_video_event", [this](const json& e) { rewarded.push_back(e); });
  const json video = typed(hook("net_a", "a1", 1, {{"cap", "10"}}), "rewarded_video");
  json second = video;
  // Both hooks belong to net_a and the answer names just the provider, so a second load would show
  // up in the log as "a2" while a1 was still pending.
  second["pid"] = "a2";
  second["pr"] = 2;
  allow("net_a");
  network("zelmor");
  cache(document({video, second}));
  core();
  // Steps of 100 ms, for at most 30 s, stop soon after the first load begins, which leaves nearly
  // all of its 3 s for the questions below.
  for (int step = 0; step < 300 && slow.loads.empty(); ++step) wait(100);
  ASSERT_EQ(slow.loads, std::vector<std::string>{"a1"});
  for (int second_asked = 0; second_asked <= 3; ++second_asked) {
    // The load may have started up to 100 ms before this loop, so by the question at 3 s its
    // answer can be in and the no-fill check no longer applies.
    if (!slow.loaded) {
      EXPECT_EQ(core().is_video_ready().reason, "no_fill") << "at " << second_asked << " s";
    }
    wait(1000);
  }
  EXPECT_EQ(slow.loads.size(), 1u) << "readiness started a second load while the first was pending";
  ASSERT_EQ(rewarded.size(), 1u) << "the pending load's answer was dropped";
  EXPECT_EQ(rewarded[0]["success"], true);
  EXPECT_TRUE(core().is_video_ready().ready);
  core().show_video();
  EXPECT_EQ(slow.shows, slow.loads) << "the hook that answered is the one shown";
}

TEST_F(AdUnits, AVideoReachesTheGameOnceWithItsReward) {
  units("net_a");
  engine().events().addEventListener("rewarded_video_event",
                                     [this](const json& e) { rewarded.push_back(e); });
  start(document({typed(hook("net_a", "a", 1, {{"cap", "10"}}), "rewarded_video")}), {"net_a"});
  auto video = [this](const char* action, bool success = true) {
    engine().events().dispatchEvent("video_event",
                                    {{"provider", "net_a"}, {"action", action}, {"success", success}});
  };
  // The preload answer during start() also reaches the game as a rewarded_video_event, so it is
  // dropped before counting.
  rewarded.clear();
  video("displayed");
  video("playback_ended");
  // The reward was reported at playback_ended, so the close must add nothing.
  video("closed");
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0]["success"], true);
  rewarded.clear();
  video("displayed");
  // Closed without playback_ended: the game still gets one event, a playback_ended with success
  // false, so it is not left waiting for a result.
  video("closed");
  ASSERT_EQ(rewarded.size(), 1u);
  EXPECT_EQ(rewarded[0],
            json({{"name", "rewarded_video_event"}, {"action", "playback_ended"}, {"success", false}}));
}

TEST_F(AdUnits, PanelsStayHiddenUntilAskedAndSkipOneShowAfterAnInterstitial) {
  auto& a = units("net_a");
  start(document({typed(hook("net_a", "a", 1), "panel")}), {"net_a"});
  EXPECT_EQ(loads(a, "load_panel").size(), 1u);
  EXPECT_TRUE(loads(a, "show_panel").empty()) << "panels start hidden";
  // This call neither shows the panel nor lifts the hidden state; the plain show_panel() below
  // does both.
  EXPECT_FALSE(core().show_panel(true));
  EXPECT_TRUE(core().keep_panel_hidden);
  core().show_panel();
  EXPECT_EQ(loads(a, "show_panel").size(), 1u);
  // The flag is used up by the show it refuses, so the call after that one goes through.
  core().panel_disabled_on_next_show = true;
  EXPECT_FALSE(core().show_panel());
  core().show_panel();
  EXPECT_EQ(loads(a, "show_panel").size(), 2u);
}

TEST_F(AdUnits, TheIosEditionMutesNetworkAdsAndRestoresTheAudioASecondAfter) {
  make("ios", "itunes");
  network("net_a");
  auto& audio = engine().audio();
  auto interstitial = [this](const char* provider, const char* action) {
    engine().events().dispatchEvent("interstitial_event", {{"provider", provider}, {"action", action}});
  };
  start(document({hook("net_a", "a", 1)}, "itunes"), {"net_a"});
  interstitial("zelmor", "displayed");
  EXPECT_EQ(audio.getMasterVolume(), 1) << "a house ad does not mute";
  interstitial("net_a", "displayed");
  // The volume drops to a tiny value, not to 0, and is compared with a tolerance because it is a
  // floating-point number.
  EXPECT_NEAR(audio.getMasterVolume(), 0.0001, 1e-9);
  interstitial("net_a", "closed");
  // The two waits bracket the one-second delay: still muted at 983 ms, restored by 983 + 34 = 1017
  // ms.
  wait(983);
  EXPECT_NEAR(audio.getMasterVolume(), 0.0001, 1e-9);
  wait(34);
  EXPECT_EQ(audio.getMasterVolume(), 1);

  make();  // every other edition leaves the audio alone
  core().on_ios_ads_event({{"mode", false}});
  EXPECT_EQ(engine().audio().getMasterVolume(), 1);
}

TEST_F(AdUnits, ChangeSceneShowsOnEveryNthCallWhenThePacingAllows) {
  auto& a = network("net_a");
  a.close_at_once = true;
  start(document({hook("net_a", "a", 1, {{"s", 1}})}), {"net_a"});
  auto& c = core();
  // Six calls bring the counter to 6, the bad hook name makes it 7, and the next valid call shows
  // the ad and resets it to 0. A JSON null does not equal false, so the two kinds of refusal stay
  // distinct.
  for (int i = 1; i < 7; ++i) EXPECT_EQ(c.change_scene("minigame_finished"), false) << i;
  EXPECT_TRUE(c.change_scene("not_a_hook").is_null()) << "a bad hook name answers nothing";
  EXPECT_EQ(c.change_scene_counter, 7) << "and does not reset the counter";
  EXPECT_EQ(c.change_scene("minigame_finished"), true);
  EXPECT_EQ(c.change_scene_counter, 0);
  EXPECT_EQ(a.count("show_interstitial"), 1);
  // The pacing refuses right after a show: the counter stays at the period and every call tries again.
  c.change_scene_counter = 7;
  EXPECT_EQ(c.change_scene("minigame_finished"), false);
  EXPECT_EQ(c.change_scene_counter, 8);
}

}  // namespace
}  // namespace ads_test
