/*
 * Passes ad requests to a native plugin picked at construction. init starts the SDK once and then
 * subscribes to the plugin's events, which are translated by the table below. Interstitial, banner
 * and rewarded loads take their placement from the hook, while interstitial and rewarded shows
 * first ask the plugin whether an ad is ready and send nothing if not. The asynchronous readiness
 * check leaves its answer in rewarded_video_preloaded for later readers.
 */
#include "game/lib_ads/adapters/lib_ads_avocarrot.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/shell/fields.h"

namespace lib_ads::adapters {

using nlohmann::json;

namespace {

// An interstitial is shown as "displayed"; a rewarded video fails only by being aborted.
Translations avocarrot_translations() {
  // Status "displayed" takes the place of "opened": it is logged as interstitial_displayed and
  // raised as interstitial_event with action "displayed".
  return Translations::standard()
      .drop("interstitial", "opened")
      .drop("rewardedVideo", "show_video_error")
      .set({"interstitial", "displayed", "interstitial_displayed", "interstitial_event", "displayed"});
}

// The debug panel's own placements.
const json kTestBanner = {
    {"pid", "6b2e9f41-7c05-4d8a-93e1-b5f0a2c76d18"}, {"yAlign", "top"}, {"size", "small"}};
const json kTestInterstitial = {{"pid", "0f8d3a62-e4b7-49c1-a85d-2c7e15e8a043"}};
const json kTestRewarded = {{"pid", "d5a17c93-2e6f-4b08-8c4d-91f3e05b7a26"}};

}  // namespace

LibAdsAvocarrot::LibAdsAvocarrot(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "AvocarrotEvent", "AVOCARROT ADS EVENT:", false, true},
                       avocarrot_translations()),
      test_devices(game.lib_ads_utils.get_test_devices()) {
  choose_plugin();
  set_debug_mode();
}

// The params are ignored, as placements come with each load. The start command carries one
// argument, the test mode flag, so changing that setting later has no effect through here.
void LibAdsAvocarrot::init(const json&) {
  debug("init");
  if (initialized) return;
  log("init");
  initialized = true;
  call("init", json::array({shell::is_true(settings(), "ads_test_mode")}));
  listen();
}

void LibAdsAvocarrot::load_interstitial(const json& hook) {
  relay_ids("load_interstitial", hook, {"pid"}, "interstitial_load", "load_interstitial");
}

// The log entry is written before the readiness check, so it counts requests, not ads shown. An
// unready ad raises no event from here.
void LibAdsAvocarrot::show_interstitial(const json&) {
  debug("show_interstitial");
  log("interstitial_show");
  if (is_yes(call("is_interstitial_ready"))) call("show_interstitial");
}

void LibAdsAvocarrot::load_banner(const json& hook) {
  debug("load_banner");
  json args = banner_ids(hook, {"pid"});
  // A null answer means there is nothing to ask for. Without this check push_back would turn the
  // null into an array holding the size alone. The size goes last because the plugin's arguments
  // are positional.
  if (args.is_null()) return;
  args.push_back(hook_text(hook, "size", "small"));
  call("load_banner", args);
}

void LibAdsAvocarrot::hide_banner(const json&) { relay("hide_banner", "", "hide_banner"); }

void LibAdsAvocarrot::show_banner(const json&) { relay("show_banner", "", "show_banner"); }

// The plugin says "video" for a rewarded video, hence load_video here and show_video and
// is_video_ready below.
void LibAdsAvocarrot::load_rewarded_video(const json& hook) {
  relay_ids("load_rewarded_video", hook, {"pid"}, "rewarded_load", "load_video");
}

void LibAdsAvocarrot::show_rewarded_video(const json& hook) {
  debug("show_rewarded_video");
  log("rewarded_show");
  if (is_rewarded_video_ready(hook)) call("show_video");
}

// Takes the answer from the call's return value; the asynchronous check below sends a different
// command and gets its answer in a callback.
bool LibAdsAvocarrot::is_rewarded_video_ready(const json&) {
  debug("is_rewarded_video_ready");
  return ready_answer(is_yes(call("is_video_ready")));
}

void LibAdsAvocarrot::is_rewarded_video_ready_check_async(const json&) {
  debug("is_rewarded_video_ready_check_async");
  // shared_from_this yields the base type, hence the cast. Locking inside the callback keeps the
  // adapter alive until the callback ends, and an answer that comes after its destruction is
  // dropped. Until an answer comes the flag keeps its old value.
  std::weak_ptr<LibAdsAvocarrot> weak = std::static_pointer_cast<LibAdsAvocarrot>(shared_from_this());
  call("is_video_loaded", json::array(), [weak](const json& answer) {
    auto self = weak.lock();
    if (!self) return;
    self->rewarded_video_preloaded = is_yes(answer);
    self->debug(std::string("is_rewarded_video_ready_check_native: ") +
                yes_no(self->rewarded_video_preloaded));
  });
}

std::shared_ptr<engine::Group> LibAdsAvocarrot::test(double x, double y) {
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  panel.add("Init", [this](auto&) { init(kTestInterstitial); });
  panel.gap();
  add_banner_rows(panel, kTestBanner);
  panel.gap();
  add_interstitial_rows(panel, kTestInterstitial);
  panel.gap();
  add_rewarded_rows(panel, kTestRewarded);
  panel.gap();
  panel.add("Set Test Devices", [this](auto&) {
    // The list travels as a single argument, so two devices go out as [[a, b]]. With no list known
    // it is [[]], the same as the clear button sends.
    call("set_test_devices", json::array({test_devices ? json(*test_devices) : json::array()}));
  });
  panel.add("List Test Devices", [this](auto&) { call("list_test_devices"); });
  panel.add("Clear Test Devices", [this](auto&) { call("set_test_devices", json::array({json::array()})); });
  return panel.group();
}

}  // namespace lib_ads::adapters
