/*
 * Passes interstitial, banner, skippable video and rewarded video requests to the native Smaato
 * plugin. Loads send the hook's pid and sid, and the show and hide methods take nothing from their
 * hook, so a load has to come first for them to have something to act on. Rewarded shows and
 * readiness go through the shared preloaded-video record instead of a plugin query.
 */
#include "game/lib_ads/adapters/lib_ads_smaato.h"

#include "engine/Engine.h"
#include "game/Game.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace lib_ads::adapters {

using nlohmann::json;

LibAdsSmaato::LibAdsSmaato(game::Game& game)
    : NetworkAdapterOf(game, {kProvider, "SmaatoEvent", "SMAATO ADS EVENT:", false, true},
                       Translations::standard()) {
  choose_plugin();
  set_debug_mode();
}

void LibAdsSmaato::init(const json& init_params) { init_with_app_id(init_params); }

void LibAdsSmaato::load_interstitial(const json& hook) {
  relay_ids("load_interstitial", hook, {"pid", "sid"}, "interstitial_load", "load_interstitial");
}

void LibAdsSmaato::show_interstitial(const json&) {
  relay("show_interstitial", "interstitial_show", "show_interstitial");
}

void LibAdsSmaato::load_banner(const json& hook) {
  debug("load_banner");
  json args = banner_ids(hook, {"pid", "sid"});
  // This check must stay ahead of push_back: nlohmann turns a null value into an array when
  // something is pushed, so a hook without its ids would otherwise reach the plugin as a list
  // holding just the size.
  if (args.is_null()) return;
  args.push_back(hook_text(hook, "size", "small"));
  call("load_banner", args);
}

void LibAdsSmaato::hide_banner(const json&) { relay("hide_banner", "", "hide_banner"); }

void LibAdsSmaato::show_banner(const json&) { relay("show_banner", "", "show_banner"); }

void LibAdsSmaato::load_video(const json& hook) {
  // Skippable videos have their own plugin method; the plugin's load_video is the one for rewarded
  // videos.
  relay_ids("load_video", hook, {"pid", "sid"}, "video_load", "load_skippable_video");
}

bool LibAdsSmaato::show_video(const json&) {
  relay("show_video", "video_show", "show_skippable_video");
  return plugin() != nullptr;
}

void LibAdsSmaato::load_rewarded_video(const json& hook) {
  relay_ids("load_rewarded_video", hook, {"pid", "sid"}, "rewarded_load", "load_video");
}

void LibAdsSmaato::show_rewarded_video(const json&) { show_preloaded_video(); }

bool LibAdsSmaato::is_rewarded_video_ready(const json&) {
  debug("is_rewarded_video_ready");
  // The hook is ignored, so asking with another placement's ids gives the same answer.
  return ready_answer(rewarded_video_preloaded);
}

std::shared_ptr<engine::Group> LibAdsSmaato::test(double x, double y) {
  const json banner = test_params("banner_params"), interstitial = test_params("interstitial_params"),
             video = test_params("video_params"), rewarded = test_params("rewarded_video_params");
  // Printed ahead of the panel check below, so a debug build shows the records even when
  // test_panel gives no panel.
  if (debug_build())
    game_.utils.print_r({{"banner_params", banner},
                         {"interstitial_params", interstitial},
                         {"video_params", video},
                         {"rewarded_video_params", rewarded}},
                        "SMAATO TEST PARAMS:");
  auto built = test_panel(x, y);
  if (!built) return nullptr;
  auto& panel = *built;
  // The smaato test entry has no init_params; the interstitial record supplies the publisher's pid
  // for the start.
  panel.add("Init", [this, interstitial](auto&) { init(interstitial); });
  panel.gap();
  add_banner_rows(panel, banner);
  panel.gap();
  add_interstitial_rows(panel, interstitial);
  panel.gap();
  panel.add("Load video", [this, video](auto&) { load_video(video); });
  panel.add("Show video", [this](auto&) { show_video(); });
  panel.gap();
  add_rewarded_rows(panel, rewarded);
  return panel.group();
}

}  // namespace lib_ads::adapters
