// Networks that share the frame's shape, each against a recording fake of its plugin: the contract
// members it offers, the plugin calls each member makes (arguments in order) and what it logs, its
// rewarded readiness, its translation table, and one interstitial served through the core end to end.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "AdapterHarness.h"
#include "game/lib_ads/AdsFixture.h"
#include "game/lib_ads/adapters/lib_ads_applovin.h"
#include "game/lib_ads/adapters/lib_ads_avocarrot.h"
#include "game/lib_ads/adapters/lib_ads_inmobi.h"
#include "game/lib_ads/adapters/lib_ads_kidoz.h"
#include "game/lib_ads/adapters/lib_ads_mytarget.h"
#include "game/lib_ads/adapters/lib_ads_smaato.h"
#include "game/lib_ads/adapters/lib_ads_startapp.h"
#include "game/lib_ads/adapters/lib_ads_superawesome.h"
#include "game/lib_ads/adapters/lib_ads_unityads.h"

namespace adapters_test {
namespace {

using lib_ads::adapters::NetworkAdapter;

// One member call and what it must make of it.
struct Step {
  // Looked up by invoke in its own table, so it has to be a name listed there; any other name
  // makes at() throw.
  std::string member;
  // May be null: rows such as kidoz and startapp pass nullptr to show that a member copes without
  // a hook.
  json hook;
  // Compared as a whole and in order with what new_calls returns, so an empty array demands that
  // the plugin is left alone.
  json calls;  // the plugin calls it makes, each {op: args}
  // An empty list demands silence, which tells a call refused before logging from one that logs
  // and then finds no id.
  std::vector<std::string> logged;
};

// One row of the table that networks() fills and both parameterised suites run. Provider, event
// and make are set by position in the braces, so they must stay the first three members in this
// order; the rest are assigned by name, and a row that leaves one out relies on its default here.
struct Network {
  std::string provider, event;
  // Hides the concrete adapter type, so that rows for different networks fit in one vector, and
  // builds a new adapter on each call instead of sharing one.
  std::function<std::shared_ptr<NetworkAdapter>(game::Game&)> make;
  std::vector<std::string> ops;
  // Must follow the order of the table in offered(), since the two vectors are compared element by
  // element.
  std::vector<std::string> members;  // the contract members offered
  json init_params;
  // The list is exact and ordered: a repeated, missing or swapped call fails the start test.
  json start_calls;  // at load and through the first init
  std::vector<Step> steps;
  // Readiness: the plugin's answer to ready_op, or (ready_op empty) the adapter's record of the last
  // rewarded load; a ready show makes show_call.
  std::string ready_op;
  // Left unset it is a null json, which is what kidoz, avocarrot and startapp ask with.
  json ready_hook;
  // Held only against the last call of a ready show, because networks with a ready_op query the
  // plugin first.
  json show_call;
  std::vector<Translated> translations;
  // The interstitial served through the core: the hook's type, and the statuses of a shown ad.
  std::string interstitial_type = "interstitial";
  // The scripted show of the core run sends these two statuses in this order. Five rows report a
  // shown ad as "displayed", and unityads reports the end as "finished".
  std::string shown = "opened", closed = "closed";
  // Its plugin's events carry their name and provider, and only those are heard.
  bool events_carry_sender = true;
};

// The shared pointer to Adapter converts to one to NetworkAdapter on return, so Adapter has to
// derive from it publicly and take the game as its only required constructor argument.
template <class Adapter>
std::function<std::shared_ptr<NetworkAdapter>(game::Game&)> maker() {
  return [](game::Game& g) { return std::make_shared<Adapter>(g); };
}

// Turns the contract object into a list of names: a member counts as offered when its function is
// set, and an empty one is left out. The result has the order of the table below, not the order in
// which the adapter filled its members.
std::vector<std::string> offered(const lib_ads::Adapter& a) {
  std::vector<std::string> out;
  // A contract member without a line here goes unseen by the comparison, so a new one needs a line
  // here as well as an entry in the rows that offer it.
  const std::pair<const char*, bool> all[] = {{"init", bool(a.init)},
                                              {"load_interstitial", bool(a.load_interstitial)},
                                              {"load_video", bool(a.load_video)},
                                              {"show_interstitial", bool(a.show_interstitial)},
                                              {"show_video", bool(a.show_video)},
                                              {"load_rewarded_video", bool(a.load_rewarded_video)},
                                              {"show_rewarded_video", bool(a.show_rewarded_video)},
                                              {"is_rewarded_video_ready", bool(a.is_rewarded_video_ready)},
                                              {"load_banner", bool(a.load_banner)},
                                              {"hide_banner", bool(a.hide_banner)},
                                              {"destroy_banner", bool(a.destroy_banner)},
                                              {"load_panel", bool(a.load_panel)},
                                              {"onSystemEvent", bool(a.onSystemEvent)}};
  for (const auto& [name, present] : all)
    if (present) out.push_back(name);
  return out;
}

// Calls a contract member by name, as the core would.
void invoke(lib_ads::Adapter& a, const std::string& member, const json& hook) {
  // The functions are copied into one signature, and the readiness query is wrapped so that its
  // answer is dropped. load_panel, destroy_banner and onSystemEvent are not in this table, so no
  // step may name them.
  const std::map<std::string, std::function<void(const json&)>> members = {
      {"init", a.init},
      {"load_interstitial", a.load_interstitial},
      {"load_video", a.load_video},
      {"show_interstitial", a.show_interstitial},
      {"show_video", a.show_video},
      {"load_rewarded_video", a.load_rewarded_video},
      {"show_rewarded_video", a.show_rewarded_video},
      {"is_rewarded_video_ready", [&a](const json& h) { a.is_rewarded_video_ready(h); }},
      {"load_banner", a.load_banner},
      {"hide_banner", a.hide_banner}};
  const auto& f = members.at(member);
  // The assertion leaves only this function, so an absent member is reported and the caller's loop
  // goes on with its next step instead of calling an empty function.
  ASSERT_TRUE(f) << member;
  f(hook);
}

// Puts one network row into a run of its own, with a recording plugin, the adapter and its
// contract object. Tests drive module, send plugin events through run and read the resulting
// plugin calls through new_calls.
struct RowRun {
  explicit RowRun(const Network& n, RunOptions o = {}) : run(o) {
    // The fake has to be in place before the adapter is made, or calls made while the adapter
    // loads would be lacking from the start calls.
    plugin = run.plugin(n.provider, n.ops);
    adapter = n.make(*run.game);
    module = adapter->module();
  }
  // The calls made since the last look.
  json new_calls() {
    // calls_of gives the whole history, so the part from seen onwards is copied out and seen moves
    // to the end. With 2 calls seen and 5 recorded it returns those at 2, 3 and 4, and an
    // immediate second look returns an empty array. Tests also call it just to discard what came
    // before.
    json all = calls_of(*plugin);
    json fresh = json::array();
    for (std::size_t i = seen; i < all.size(); ++i) fresh.push_back(all[i]);
    seen = all.size();
    return fresh;
  }
  // Declared first so that it is destroyed last: the adapter is built on a reference to this run's
  // game, and the members below are released before the game goes.
  AdapterRun run;
  std::shared_ptr<FakePlugin> plugin;
  std::shared_ptr<NetworkAdapter> adapter;
  std::shared_ptr<lib_ads::Adapter> module;
  // Index of the first recorded call not yet handed out. It starts at zero, so the first look
  // includes calls made during construction.
  std::size_t seen = 0;
};

// The core's event names as the translation rows expect them; P appears only in kidoz's panelView
// rows.
const std::string I = "interstitial_event", V = "video_event", B = "banner_event", P = "panel_event";

// Writes a plugin call in the shape calls_of reports: one key, the op, holding the argument array.
// call("init", {"k1", "k2"}) gives {"init": ["k1", "k2"]}; without arguments the value is an empty
// array, not null.
json call(const std::string& op, json args = json::array()) { return {{op, std::move(args)}}; }

// The frame's usual translation, as the networks on it raise it.
std::vector<Translated> usual_rows() {
  // The last three rows add to the shared helpers: a clicked rewarded video is logged but raises
  // no event, while a rewarded close and a displayed interstitial do neither. Networks that do
  // react to one of these replace its row through rows_with.
  return rows({usual_interstitial_rows(),
               usual_banner_rows(),
               usual_rewarded_rows(),
               {
                   {"rewardedVideo", "clicked", "", "", nullptr, nullptr, "rewarded_clicked"},
                   {"rewardedVideo", "closed", "", "", nullptr, nullptr, ""},
                   {"interstitial", "displayed", "", "", nullptr, nullptr, ""},
               }});
}

// The usual rows with some replaced (same type and status) or added.
std::vector<Translated> rows_with(std::vector<Translated> rows, const std::vector<Translated>& changes) {
  // A change whose type and status are already listed takes over that row in place; otherwise it
  // is appended. For example, interstitial_displayed replaces the silent "displayed" row of
  // usual_rows instead of adding a second, contradictory expectation for the same event.
  for (const auto& c : changes) {
    // Only the first match is replaced, which relies on a pair of type and status standing in the
    // list once.
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const Translated& r) { return r.type == c.type && r.status == c.status; });
    if (it != rows.end())
      *it = c;
    else
      rows.push_back(c);
  }
  return rows;
}

// Expects a status to raise no event and log nothing. Such a row says more than leaving the status
// out, since a status without a row goes untested.
Translated nothing(const std::string& type, const std::string& status) {
  return {type, status, "", "", nullptr, nullptr, ""};
}

const std::vector<std::string> kRewardedOps = {"load_video", "is_video_loaded", "show_video"};

// The start calls of each row include both SetDebugMode and init, so these go in front here and a
// row lists only the ops beyond them. The result is the list of ops its fake plugin is created
// with.
std::vector<std::string> ops(std::vector<std::string> own) {
  own.insert(own.begin(), {"SetDebugMode", "init"});
  return own;
}

// Builds the rows anew on each call, and the two suites instantiate from separate calls. A further
// network is one more row pushed here, which then runs through both suites; the fields it leaves
// at their defaults must suit it.
std::vector<Network> networks() {
  // Shared by the five rows whose plugins report a shown interstitial as "displayed" instead of
  // "opened". Each of them also sets shown to "displayed", so that the core run sends the status
  // its table translates.
  const Translated interstitial_displayed = {
      "interstitial", "displayed", I, "displayed", nullptr, nullptr, "interstitial_displayed"};
  std::vector<Network> all;

  // Unityads offers no load_interstitial: its interstitials are the skippable videos behind
  // load_video and show_video, while the plugin's own load_video op serves rewarded ads. The same
  // name therefore means different ads as a step's member and as a plugin op.
  Network unity{"unityads", "UnityAdsEvent", maker<lib_ads::adapters::LibAdsUnityads>()};
  unity.ops = ops({"load_skippable_video", "is_skippable_video_loaded", "show_skippable_video", "load_video",
                   "is_video_loaded", "show_video"});
  unity.members = {"init",
                   "load_video",
                   "show_video",
                   "load_rewarded_video",
                   "show_rewarded_video",
                   "is_rewarded_video_ready"};
  unity.init_params = {{"pid", "g1"}, {"sid", "ignored"}};
  // The debug call carries two arguments here and one in the other rows. The sid given to init
  // must not turn up in the start.
  unity.start_calls = {call("SetDebugMode", {true, false}), call("init", {"g1", false, false, false})};
  // Slots come from sid. A hook with only a pid, or an empty one, still logs but reaches no plugin
  // op. The shows stop after their query because the plugin has not been scripted to say that an
  // ad is loaded.
  unity.steps = {
      {"load_video", {{"sid", "v"}}, {call("load_skippable_video", {"v"})}, {"interstitial_load"}},
      {"load_video", {{"pid", "v"}}, json::array(), {"interstitial_load"}},
      {"show_video", {{"sid", "v"}}, {call("is_skippable_video_loaded", {"v"})}, {"interstitial_show"}},
      {"load_rewarded_video", {{"sid", "r"}}, {call("load_video", {"r"})}, {"rewarded_load"}},
      {"show_rewarded_video", {{"sid", "r"}}, {call("is_video_loaded", {"r"})}, {"rewarded_show"}},
      {"show_rewarded_video", json::object(), json::array(), {"rewarded_show"}},
  };
  unity.ready_op = "is_video_loaded";
  unity.ready_hook = {{"sid", "r"}};
  unity.show_call = call("show_video", {"r"});
  // This plugin ends an interstitial with "finished", which becomes the core's closed event, so
  // its "closed" has to stay silent or one ad could close twice. In the same way "opened" is
  // silent beside "displayed".
  unity.translations = rows_with(
      usual_rows(), {{"interstitial", "noads", I, "preload", false, nullptr, "interstitial_noads"},
                     nothing("interstitial", "opened"),
                     interstitial_displayed,
                     {"interstitial", "finished", I, "closed", nullptr, nullptr, "interstitial_closed"},
                     nothing("interstitial", "closed"),
                     nothing("interstitial", "clicked"),
                     nothing("rewardedVideo", "show_video_error"),
                     nothing("rewardedVideo", "clicked"),
                     nothing("banner", "loaded"),
                     nothing("banner", "noads"),
                     nothing("banner", "clicked")});
  // Makes the hook of the core run ask for a video interstitial and the test watch the skippable
  // ops, since this row has no load_interstitial op.
  unity.interstitial_type = "interstitial_video";
  unity.shown = "displayed";
  unity.closed = "finished";
  all.push_back(unity);

  Network superawesome{"superawesome", "SuperawesomeEvent", maker<lib_ads::adapters::LibAdsSuperawesome>()};
  superawesome.ops = ops({"set_test_mode", "set_parental_gate_mode", "load_interstitial", "show_interstitial",
                          "is_interstitial_loaded", "load_skippable_video", "show_skippable_video",
                          "is_skippable_video_loaded", "load_video", "is_video_loaded", "show_video"});
  superawesome.members = {
      "init",       "load_interstitial",   "load_video",          "show_interstitial",
      "show_video", "load_rewarded_video", "show_rewarded_video", "is_rewarded_video_ready"};
  superawesome.init_params = {{"pid", "ignored"}};
  // The pid given must not reach init, which takes no arguments here, and the test mode is set
  // after the start.
  superawesome.start_calls = {call("SetDebugMode", {true}), call("init"), call("set_test_mode", {false})};
  // Here pid is the slot. Without one, the interstitial load and the rewarded show return before
  // logging, whereas unityads's rewarded show logs in that case. Skippable videos are logged under
  // the interstitial names, and both non-rewarded shows go to the plugin without a query.
  superawesome.steps = {
      {"load_interstitial", {{"pid", "a"}}, {call("load_interstitial", {"a"})}, {"interstitial_load"}},
      {"load_interstitial", {{"sid", "a"}}, json::array(), {}},
      {"show_interstitial", {{"pid", "a"}}, {call("show_interstitial", {"a"})}, {"interstitial_show"}},
      {"load_video", {{"pid", "b"}}, {call("load_skippable_video", {"b"})}, {"interstitial_load"}},
      {"show_video", {{"pid", "b"}}, {call("show_skippable_video", {"b"})}, {"interstitial_show"}},
      {"load_rewarded_video", {{"pid", "c"}}, {call("load_video", {"c"})}, {"rewarded_load"}},
      {"show_rewarded_video", {{"pid", "c"}}, {call("is_video_loaded", {"c"})}, {"rewarded_show"}},
      {"show_rewarded_video", json::object(), json::array(), {}},
  };
  superawesome.ready_op = "is_video_loaded";
  superawesome.ready_hook = {{"pid", "c"}};
  superawesome.show_call = call("show_video", {"c"});
  // Unlike the usual table, a rewarded close raises an event here. An aborted rewarded show is
  // silent, and so are the three banner statuses, as the network offers no banner members.
  superawesome.translations =
      rows_with(usual_rows(), {nothing("interstitial", "opened"),
                               interstitial_displayed,
                               nothing("rewardedVideo", "show_video_aborted"),
                               {"rewardedVideo", "closed", V, "closed", nullptr, nullptr, "rewarded_closed"},
                               nothing("banner", "loaded"),
                               nothing("banner", "noads"),
                               nothing("banner", "clicked")});
  superawesome.shown = "displayed";
  all.push_back(superawesome);

  // Kidoz takes its ids once, at init. Loads, shows and the readiness query pass no arguments, so
  // what a hook holds makes no difference to them.
  Network kidoz{"kidoz", "KidozEvent", maker<lib_ads::adapters::LibAdsKidoz>()};
  kidoz.ops = ops({"load_interstitial", "show_interstitial", "is_interstitial_loaded", "load_video",
                   "is_video_loaded", "show_video"});
  kidoz.members = {"init",
                   "load_interstitial",
                   "show_interstitial",
                   "load_rewarded_video",
                   "show_rewarded_video",
                   "is_rewarded_video_ready"};
  kidoz.init_params = {{"pid", "k1"}, {"sid", "k2"}};
  kidoz.start_calls = {call("SetDebugMode", {true}), call("init", {"k1", "k2"})};
  kidoz.steps = {
      {"load_interstitial", {{"pid", "x"}}, {call("load_interstitial")}, {"interstitial_load"}},
      {"load_interstitial", nullptr, {call("load_interstitial")}, {"interstitial_load"}},
      {"show_interstitial", {{"pid", "x"}}, {call("show_interstitial")}, {"interstitial_show"}},
      {"load_rewarded_video", {{"pid", "x"}}, {call("load_video")}, {"rewarded_load"}},
      {"show_rewarded_video", {{"pid", "x"}}, {call("is_video_loaded")}, {"rewarded_show"}},
  };
  // Its events are accepted on type and status alone, so HearsOnlyItsOwnEvents expects four of its
  // five probes to be heard instead of none.
  kidoz.events_carry_sender = false;
  kidoz.ready_op = "is_video_loaded";
  kidoz.show_call = call("show_video");
  // Written out in full because this plugin's words differ: "failed" stands where the others send
  // "noads", and "reward" ends a rewarded playback. The last three rows check that the usual words
  // "noads", "clicked" and "show_video_finished" do nothing here.
  kidoz.translations = {
      {"interstitial", "loaded", I, "preload", true, nullptr, "interstitial_loaded"},
      {"interstitial", "failed", I, "preload", false, nullptr, "interstitial_noads"},
      {"interstitial", "closed", I, "closed", nullptr, nullptr, "interstitial_closed"},
      interstitial_displayed,
      {"banner", "loaded", B, "show", true, nullptr, "banner_loaded"},
      {"banner", "failed", B, "show", false, nullptr, "banner_noads"},
      {"panelView", "loaded", P, "preload", true, nullptr, "panel_loaded"},
      {"panelView", "failed", P, "preload", false, nullptr, "panel_noads"},
      {"panelView", "closed", P, "closed", nullptr, nullptr, "panel_closed"},
      {"panelView", "displayed", P, "displayed", nullptr, nullptr, "panel_displayed"},
      {"rewardedVideo", "loaded", V, "preload", true, nullptr, "rewarded_loaded"},
      {"rewardedVideo", "failed", V, "preload", false, nullptr, "rewarded_noads"},
      {"rewardedVideo", "reward", V, "playback_ended", true, nullptr, "rewarded_finished"},
      {"rewardedVideo", "closed", V, "closed", nullptr, nullptr, "rewarded_closed"},
      {"rewardedVideo", "displayed", V, "displayed", nullptr, nullptr, "rewarded_displayed"},
      nothing("interstitial", "noads"),
      nothing("interstitial", "clicked"),
      nothing("rewardedVideo", "show_video_finished"),
  };
  kidoz.shown = "displayed";
  all.push_back(kidoz);

  Network applovin{"applovin", "ApplovinEvent", maker<lib_ads::adapters::LibAdsApplovin>()};
  applovin.ops = ops({"set_test_mode", "load_interstitial", "show_interstitial", "is_interstitial_loaded",
                      "load_video", "is_video_loaded", "show_video"});
  applovin.members = {"init",
                      "load_interstitial",
                      "show_interstitial",
                      "load_rewarded_video",
                      "show_rewarded_video",
                      "is_rewarded_video_ready"};
  applovin.init_params = {{"pid", "ignored"}};
  applovin.start_calls = {call("SetDebugMode", {true}), call("init", {false, false}),
                          call("set_test_mode", {false})};
  // The sid is optional and passed on as it stands: an empty text still becomes an argument,
  // whereas a null hook or one without sid gives a call with no arguments at all. No step is
  // refused for want of an id.
  applovin.steps = {
      {"load_interstitial", {{"sid", "z"}}, {call("load_interstitial", {"z"})}, {"interstitial_load"}},
      {"load_interstitial", {{"sid", ""}}, {call("load_interstitial", {""})}, {"interstitial_load"}},
      {"load_interstitial", nullptr, {call("load_interstitial")}, {"interstitial_load"}},
      {"show_interstitial", {{"sid", "z"}}, {call("show_interstitial", {"z"})}, {"interstitial_show"}},
      {"load_rewarded_video", json::object(), {call("load_video")}, {"rewarded_load"}},
      {"show_rewarded_video", {{"sid", "z"}}, {call("is_video_loaded", {"z"})}, {"rewarded_show"}},
  };
  applovin.ready_op = "is_video_loaded";
  applovin.ready_hook = {{"sid", "z"}};
  applovin.show_call = call("show_video", {"z"});
  // A cancelled rewarded show ends the playback with success false, while an aborted one is
  // silent.
  applovin.translations = rows_with(usual_rows(), {nothing("interstitial", "opened"),
                                                   interstitial_displayed,
                                                   nothing("rewardedVideo", "show_video_aborted"),
                                                   {"rewardedVideo", "show_video_cancelled", V,
                                                    "playback_ended", false, nullptr, "rewarded_cancelled"},
                                                   nothing("banner", "loaded"),
                                                   nothing("banner", "noads"),
                                                   nothing("banner", "clicked")});
  applovin.shown = "displayed";
  all.push_back(applovin);

  const std::vector<std::string> banner_ops = {"load_banner", "show_banner", "hide_banner"};
  // Shared by the last five rows and kept in offered()'s order. These networks can hide a banner
  // but offer no destroy_banner, and they take system events, which the first four rows do not.
  const std::vector<std::string> banner_members = {"init",
                                                   "load_interstitial",
                                                   "show_interstitial",
                                                   "load_rewarded_video",
                                                   "show_rewarded_video",
                                                   "is_rewarded_video_ready",
                                                   "load_banner",
                                                   "hide_banner",
                                                   "onSystemEvent"};

  Network inmobi{"inmobi", "InMobiEvent", maker<lib_ads::adapters::LibAdsInmobi>()};
  inmobi.ops = ops({"load_interstitial", "show_interstitial", "is_interstitial_loaded", "load_banner",
                    "show_banner", "hide_banner", "load_video", "is_video_loaded", "show_video"});
  inmobi.members = banner_members;
  inmobi.init_params = {{"pid", "ignored"}};
  // The pid in init_params must leave no trace here: the arguments of init do not come from the
  // hook.
  inmobi.start_calls = {call("SetDebugMode", {true}),
                        call("init", {"c6e91f04a2d87b53e0c4f6a19d2b7e85", false, 0, true})};
  // Loads without a pid return before logging, while shows without one log first and then make no
  // call. The interstitial show goes straight to the plugin, the rewarded one asks first. A banner
  // sits at "top" unless yAlign says otherwise, and hiding it is not logged.
  inmobi.steps = {
      {"load_interstitial", {{"pid", "i"}}, {call("load_interstitial", {"i"})}, {"interstitial_load"}},
      {"load_interstitial", {{"sid", "i"}}, json::array(), {}},
      {"show_interstitial", {{"sid", "i"}}, json::array(), {"interstitial_show"}},
      {"show_interstitial", {{"pid", "i"}}, {call("show_interstitial", {"i"})}, {"interstitial_show"}},
      {"load_banner", {{"pid", "b"}}, {call("load_banner", {"b", "top"})}, {"banner_load"}},
      {"load_banner",
       {{"pid", "b"}, {"yAlign", "bottom"}},
       {call("load_banner", {"b", "bottom"})},
       {"banner_load"}},
      {"load_banner", {{"sid", "b"}}, json::array(), {}},
      {"hide_banner", nullptr, {call("hide_banner")}, {}},
      {"load_rewarded_video", {{"pid", "r"}}, {call("load_video", {"r"})}, {"rewarded_load"}},
      {"show_rewarded_video", {{"pid", "r"}}, {call("is_video_loaded", {"r"})}, {"rewarded_show"}},
      {"show_rewarded_video", json::object(), json::array(), {"rewarded_show"}},
  };
  inmobi.ready_op = "is_video_loaded";
  inmobi.ready_hook = {{"pid", "r"}};
  inmobi.show_call = call("show_video", {"r"});
  inmobi.translations = usual_rows();
  all.push_back(inmobi);

  // This plugin has no loaded query, so ready_op stays empty and RewardedReadinessAndShow feeds
  // the adapter "noads" and "loaded" events instead of scripting an answer.
  Network mytarget{"mytarget", "MyTargetEvent", maker<lib_ads::adapters::LibAdsMytarget>()};
  mytarget.ops = ops({"load_interstitial", "show_interstitial", "load_banner", "show_banner", "hide_banner",
                      "load_video", "show_video"});
  mytarget.members = banner_members;
  mytarget.init_params = {{"pid", "ignored"}};
  mytarget.start_calls = {call("SetDebugMode", {true}), call("init", {false, false})};
  // Loads need a sid, but shows hand no id to the plugin. The rewarded show makes no call because
  // no "loaded" event is sent in that test, so the adapter has no ready ad on record.
  mytarget.steps = {
      {"load_interstitial", {{"sid", "s"}}, {call("load_interstitial", {"s"})}, {"interstitial_load"}},
      {"load_interstitial", {{"pid", "s"}}, json::array(), {}},
      {"show_interstitial", {{"sid", "s"}}, {call("show_interstitial")}, {"interstitial_show"}},
      {"load_banner", {{"sid", "b"}}, {call("load_banner", {"b", "top"})}, {"banner_load"}},
      {"load_banner", {{"pid", "b"}}, json::array(), {}},
      {"hide_banner", nullptr, {call("hide_banner")}, {}},
      {"load_rewarded_video", {{"sid", "r"}}, {call("load_video", {"r"})}, {"rewarded_load"}},
      {"load_rewarded_video", {{"pid", "r"}}, json::array(), {}},
      {"show_rewarded_video", {{"sid", "r"}}, json::array(), {"rewarded_show"}},
  };
  mytarget.show_call = call("show_video");
  // No load names this slot: the adapter's record is not kept per slot, so asking with a different
  // sid must still find the ad ready.
  mytarget.ready_hook = {{"sid", "another slot"}};
  mytarget.translations = usual_rows();
  all.push_back(mytarget);

  Network avocarrot{"avocarrot", "AvocarrotEvent", maker<lib_ads::adapters::LibAdsAvocarrot>()};
  avocarrot.ops = ops({"load_interstitial", "is_interstitial_ready", "show_interstitial", "load_banner",
                       "show_banner", "hide_banner", "load_video", "is_video_ready", "show_video"});
  avocarrot.members = banner_members;
  avocarrot.init_params = {{"pid", "ignored"}};
  avocarrot.start_calls = {call("SetDebugMode", {true}), call("init", {false})};
  // Loads take the slot from pid, but the ready queries carry no arguments. The banner's size
  // comes from size and is "small" without one. Both shows stop at their query, as nothing is
  // scripted as ready.
  avocarrot.steps = {
      {"load_interstitial", {{"pid", "p"}}, {call("load_interstitial", {"p"})}, {"interstitial_load"}},
      {"load_interstitial", {{"sid", "p"}}, json::array(), {}},
      {"show_interstitial", {{"pid", "p"}}, {call("is_interstitial_ready")}, {"interstitial_show"}},
      {"load_banner", {{"pid", "b"}}, {call("load_banner", {"b", "top", "small"})}, {"banner_load"}},
      {"load_banner",
       {{"pid", "b"}, {"yAlign", "bottom"}, {"size", "large"}},
       {call("load_banner", {"b", "bottom", "large"})},
       {"banner_load"}},
      {"hide_banner", nullptr, {call("hide_banner")}, {}},
      {"load_rewarded_video", {{"pid", "r"}}, {call("load_video", {"r"})}, {"rewarded_load"}},
      {"load_rewarded_video", json::object(), json::array(), {}},
      {"show_rewarded_video", {{"pid", "r"}}, {call("is_video_ready")}, {"rewarded_show"}},
  };
  // The query has a different name here. Its interstitial counterpart, is_interstitial_ready, is
  // scripted in the core run because the interstitial show asks it first.
  avocarrot.ready_op = "is_video_ready";
  avocarrot.show_call = call("show_video");
  avocarrot.translations = rows_with(usual_rows(), {nothing("interstitial", "opened"), interstitial_displayed,
                                                    nothing("rewardedVideo", "show_video_error")});
  avocarrot.shown = "displayed";
  all.push_back(avocarrot);

  Network smaato{"smaato", "SmaatoEvent", maker<lib_ads::adapters::LibAdsSmaato>()};
  smaato.ops = ops({"load_interstitial", "show_interstitial", "load_banner", "show_banner", "hide_banner",
                    "load_skippable_video", "show_skippable_video", "load_video", "show_video"});
  smaato.members = banner_members;
  // The positions follow offered()'s order, and the second one counts the element just added.
  // After the first insert the list begins init, load_interstitial, load_video, show_interstitial,
  // load_rewarded_video, so index 4 puts show_video right after show_interstitial.
  smaato.members.insert(smaato.members.begin() + 2, "load_video");
  smaato.members.insert(smaato.members.begin() + 4, "show_video");
  smaato.init_params = {{"pid", "pub"}};
  smaato.start_calls = {call("SetDebugMode", {true}), call("init", {"pub"})};
  const json both = {{"pid", "p"}, {"sid", "s"}};
  // Loads need pid and sid together; the steps with just one are refused without a log line.
  // Skippable videos are logged as video_load and video_show, not under the interstitial names
  // that unityads and superawesome use. The rewarded show goes by the adapter's record, as
  // mytarget's does, and finds nothing.
  smaato.steps = {
      {"load_interstitial", both, {call("load_interstitial", {"p", "s"})}, {"interstitial_load"}},
      {"load_interstitial", {{"pid", "p"}}, json::array(), {}},
      {"load_interstitial", {{"sid", "s"}}, json::array(), {}},
      {"show_interstitial", both, {call("show_interstitial")}, {"interstitial_show"}},
      {"load_banner", both, {call("load_banner", {"p", "s", "top", "small"})}, {"banner_load"}},
      {"load_video", both, {call("load_skippable_video", {"p", "s"})}, {"video_load"}},
      {"show_video", both, {call("show_skippable_video")}, {"video_show"}},
      {"load_rewarded_video", both, {call("load_video", {"p", "s"})}, {"rewarded_load"}},
      {"show_rewarded_video", both, json::array(), {"rewarded_show"}},
  };
  smaato.show_call = call("show_video");
  smaato.ready_hook = nullptr;
  smaato.translations = usual_rows();
  all.push_back(smaato);

  Network startapp{"startapp", "StartAppEvent", maker<lib_ads::adapters::LibAdsStartapp>()};
  startapp.ops = ops({"load_interstitial", "show_interstitial", "is_interstitial_loaded", "load_banner",
                      "show_banner", "hide_banner", "load_video", "is_video_loaded", "show_video"});
  startapp.members = banner_members;
  // The id stays text on its way to the plugin: init must receive "571", not a number.
  startapp.init_params = {{"pid", "571"}};
  startapp.start_calls = {call("SetDebugMode", {true}), call("init", {"571"})};
  // Only init takes an id, so loads and shows work with a null hook, and the banner call passes
  // just its position.
  startapp.steps = {
      {"load_interstitial", {{"pid", "x"}}, {call("load_interstitial")}, {"interstitial_load"}},
      {"show_interstitial", nullptr, {call("show_interstitial")}, {"interstitial_show"}},
      {"load_banner", nullptr, {call("load_banner", {"top"})}, {"banner_load"}},
      {"load_banner", {{"yAlign", "bottom"}}, {call("load_banner", {"bottom"})}, {"banner_load"}},
      {"load_rewarded_video", nullptr, {call("load_video")}, {"rewarded_load"}},
      {"show_rewarded_video", nullptr, {call("is_video_loaded")}, {"rewarded_show"}},
  };
  startapp.ready_op = "is_video_loaded";
  startapp.show_call = call("show_video");
  startapp.translations = usual_rows();
  all.push_back(startapp);
  return all;
}

// GoogleTest makes this the last part of the test's name, so each provider must be unique and
// consist of letters, digits or underscores.
std::string name_of(const ::testing::TestParamInfo<Network>& info) { return info.param.provider; }

// Each test reads its row through GetParam and builds its own run from it, so the tests share no
// state and do not depend on their order.
class NetworkSuite : public ::testing::TestWithParam<Network> {};

TEST_P(NetworkSuite, OffersItsContractMembers) {
  const Network& n = GetParam();
  RowRun a(n);
  // Equality rather than inclusion: a member offered beyond the row's list fails just as a missing
  // one does.
  EXPECT_EQ(offered(*a.module), n.members);
}

// One start per run: a second init leaves the plugin alone and the listener registered once.
TEST_P(NetworkSuite, StartsOnceWithItsArgumentsInOrder) {
  const Network& n = GetParam();
  RowRun a(n);
  a.module->init(n.init_params);
  a.module->init(n.init_params);
  EXPECT_EQ(a.new_calls(), json(n.start_calls));
  EXPECT_EQ(a.run.logged, std::vector<std::string>{"init"});
  EXPECT_TRUE(a.adapter->initialized);
  // One plugin event has to give exactly one raised event; a listener registered by both inits
  // would give two. Kidoz is sent "failed" because its table keeps "noads" silent.
  a.run.plugin_event(n.event, n.provider, "rewardedVideo", n.provider == "kidoz" ? "failed" : "noads");
  EXPECT_EQ(a.run.raised.size(), 1u);
}

TEST_P(NetworkSuite, MembersCallThePluginWithTheHooksIds) {
  const Network& n = GetParam();
  RowRun a(n);
  a.module->init(n.init_params);
  // Discards the calls of the start, so that the first step is compared with its own calls only.
  a.new_calls();
  for (const auto& step : n.steps) {
    // Adds the member and its hook to a failure message, since the steps of a row share the
    // expectations below.
    SCOPED_TRACE(step.member + " " + step.hook.dump());
    a.run.clear();
    invoke(*a.module, step.member, step.hook);
    EXPECT_EQ(a.new_calls(), step.calls);
    EXPECT_EQ(a.run.logged, step.logged);
    // Members only talk to the plugin: as the fake sends no event back here, no step may raise one
    // by itself.
    EXPECT_TRUE(a.run.raised.empty());
  }
}

// Readiness follows the plugin's answer, or the adapter's record of the last rewarded load (which a show
// uses up); a ready show plays the video.
TEST_P(NetworkSuite, RewardedReadinessAndShow) {
  const Network& n = GetParam();
  RowRun a(n);
  a.module->init(n.init_params);
  // Nothing has been scripted or loaded yet, so both kinds of network must say no.
  EXPECT_FALSE(a.module->is_rewarded_video_ready(n.ready_hook));
  // Without a query op the adapter's record follows the events: "noads" leaves it false and
  // "loaded" turns it true.
  if (n.ready_op.empty()) {
    a.run.plugin_event(n.event, n.provider, "rewardedVideo", "noads");
    EXPECT_FALSE(a.module->is_rewarded_video_ready(n.ready_hook));
    a.run.plugin_event(n.event, n.provider, "rewardedVideo", "loaded");
  } else {
    // The answer has to hold for more than one question, as the query below asks and the show asks
    // again before it plays.
    a.plugin->script(n.ready_op, {true});
  }
  EXPECT_TRUE(a.module->is_rewarded_video_ready(n.ready_hook));
  a.new_calls();
  a.module->show_rewarded_video(n.ready_hook);
  const json calls = a.new_calls();
  // Stops the test before back() is taken of an empty array.
  ASSERT_FALSE(calls.empty());
  // Only the last call counts, because a network with a query op makes two, for unityads
  // is_video_loaded and then show_video.
  EXPECT_EQ(calls.back(), n.show_call);
  if (n.ready_op.empty()) {
    EXPECT_FALSE(a.module->is_rewarded_video_ready(n.ready_hook));
  }
}

TEST_P(NetworkSuite, TranslatesItsPluginEvents) {
  const Network& n = GetParam();
  RowRun a(n);
  a.module->init(n.init_params);
  expect_translations(a.run, n.event, n.provider, n.translations);
}

// Only the network's own plugin event is heard, and only under its name and provider: another network's
// events, or ones under a wrong provider (also with no provider or name at all), raise and log nothing.
// A plugin that sends only a type and a status has each of its events heard as its network's.
TEST_P(NetworkSuite, HearsOnlyItsOwnEvents) {
  const Network& n = GetParam();
  RowRun a(n);
  a.module->init(n.init_params);
  // Drops the log line of the start, so that the number of lines can be compared with heard at the
  // end.
  a.run.clear();
  // Used directly for the two shapes that leave fields out: an event without a provider, and one
  // with neither provider nor name.
  auto& events = a.run.engine().events();
  a.run.plugin_event(n.event, "ironsource", "interstitial", "loaded");
  a.run.plugin_event(n.event, "", "interstitial", "loaded");
  events.dispatchEvent(n.event, {{"name", n.event}, {"type", "interstitial"}, {"status", "loaded"}});
  events.dispatchEvent(n.event, {{"type", "interstitial"}, {"status", "loaded"}});
  a.run.plugin_event("IronsourceEvent", n.provider, "interstitial", "loaded");
  // Four probes go out under n.event: a foreign provider, an empty one, a missing one, and neither
  // name nor provider. A plugin whose events carry no sender has these four heard, while the
  // fifth, sent under another plugin's event name, is heard by no network.
  const std::size_t heard = n.events_carry_sender ? 0 : 4;
  ASSERT_EQ(a.run.raised.size(), heard);
  for (const auto& e : a.run.raised) {
    // Whatever provider the probe claimed, be it "ironsource" or an empty text, the raised event
    // carries the adapter's own.
    EXPECT_EQ(e["provider"], n.provider);
    EXPECT_EQ(e["action"], "preload");
  }
  EXPECT_EQ(a.run.logged.size(), heard);
}

// A build without native plugins runs every member as a logged no-op: no call, no event, never ready.
TEST_P(NetworkSuite, WithoutAPluginMembersOnlyLog) {
  const Network& n = GetParam();
  AdapterRun run;
  // Set before the adapter is made, because the adapter must already come up without a plugin.
  run.settings()["nativeBuild"] = false;
  // The fake is installed all the same, so that a call slipping through would be recorded and fail
  // the check below.
  auto plugin = run.plugin(n.provider, n.ops);
  auto adapter = n.make(*run.game);
  EXPECT_FALSE(adapter->plugin());
  auto module = adapter->module();
  module->init(n.init_params);
  // The steps' expected calls and logs are not compared here, but invoke still reports a missing
  // member, so the contract has to stay filled even without a plugin.
  for (const auto& step : n.steps) invoke(*module, step.member, step.hook);
  EXPECT_FALSE(module->is_rewarded_video_ready(n.ready_hook));
  EXPECT_TRUE(plugin->calls().empty());
  EXPECT_TRUE(run.raised.empty());
  EXPECT_FALSE(run.logged.empty());
}

// Gives names such as Networks/NetworkSuite.OffersItsContractMembers/unityads, so one network can
// be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Networks, NetworkSuite, ::testing::ValuesIn(networks()), name_of);

}  // namespace
}  // namespace adapters_test

namespace ads_test {
namespace {

using adapters_test::Network;

// The core loads the network's adapter for a hook of its settings, its walk loads the ad, the show
// request plays it and its close reaches the core as "interstitialClose".
class NetworkServed : public AdsFixture, public ::testing::WithParamInterface<Network> {};

// No adapter is made here as RowRun does; the core creates it from its provider list and the
// cached settings. The plugin's answers are therefore scripted in advance, and the test then only
// moves time on and calls the core.
TEST_P(NetworkServed, AnInterstitialThroughTheCore) {
  const Network& n = GetParam();
  const bool skippable = n.interstitial_type == "interstitial_video";
  const std::string load_op = skippable ? "load_skippable_video" : "load_interstitial";
  const std::string show_op = skippable ? "show_skippable_video" : "show_interstitial";
  // Fills in name and provider, without which the networks that check the sender would ignore the
  // event; kidoz accepts this fuller shape too.
  const auto plugin_event = [&](const std::string& status) {
    return std::pair<std::string, json>{
        n.event, {{"name", n.event}, {"provider", n.provider}, {"type", "interstitial"}, {"status", status}}};
  };
  auto plugin = std::make_shared<testing_support::FakePlugin>(n.ops);
  // Installed before any time passes, since the core brings the adapter up by itself during the
  // wait.
  game().plugins.install(engine::plugin_names::ad_network(n.provider), plugin);
  // The load is answered at once with a "loaded" event, which is what lets the core count an
  // interstitial as available further down.
  plugin->script(load_op,
                 {nullptr, testing_support::FakePlugin::When::Now, std::nullopt, {plugin_event("loaded")}});
  // A single show sends the shown status and then the closing one: "displayed" and "finished" for
  // unityads, "opened" and "closed" for inmobi.
  plugin->script(show_op, {nullptr,
                           testing_support::FakePlugin::When::Now,
                           std::nullopt,
                           {plugin_event(n.shown), plugin_event(n.closed)}});
  // Shows that ask first find the ad loaded.
  for (const char* ready : {"is_skippable_video_loaded", "is_interstitial_ready"})
    plugin->script(ready, {true});

  // The settings name SuperAwesome's placements "superawesome2".
  const std::string settings_name = n.provider == "superawesome" ? "superawesome2" : n.provider;
  // The hook carries a sid besides "p1" because the rows differ in the id they load from: mytarget
  // needs the sid, and smaato needs both.
  cache(document({hook(settings_name, "p1", 1, {{"sid", "s1"}, {"ty", n.interstitial_type}, {"s", 1}})}));
  // Keyed by the row's provider even for superawesome, whose hook goes by settings_name instead.
  core().provider_list[n.provider] = lib_ads::AdapterModules::module_name(n.provider);
  wait(1000 + 7000 + 200);
  ASSERT_EQ(plugin->calls_of(load_op).size(), 1u);
  ASSERT_TRUE(core().is_interstitial_available());
  ASSERT_TRUE(core().check_will_show_interstitial("minigame_finished"));
  core().show_interstitial("minigame_finished");
  wait(3000);
  EXPECT_EQ(plugin->calls_of(show_op).size(), 1u);
  // One close for the two scripted events: the shown status must not count as an end as well.
  EXPECT_EQ(closes, 1);
}

INSTANTIATE_TEST_SUITE_P(Networks, NetworkServed, ::testing::ValuesIn(adapters_test::networks()),
                         adapters_test::name_of);

}  // namespace
}  // namespace ads_test
