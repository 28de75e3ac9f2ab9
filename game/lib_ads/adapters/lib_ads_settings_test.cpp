/*
 * Builds the table of test placements that the adapters' debug panels draw on. One literal holds
 * the networks common to both stores; a copy of it, extended by a second literal, becomes the
 * "play" entry, and the unextended one becomes "itunes". The text is parsed anew on each call and
 * the result is returned by value, so a caller may change its copy freely.
 */
#include "game/lib_ads/adapters/lib_ads_settings_test.h"

namespace lib_ads::adapters {

using nlohmann::json;

// The meaning of the ids differs by network, so a record must match what its adapter reads:
// superawesome looks up placements by pid, mytarget by sid, and a mobvista rewarded show also
// needs tid. The sid can also be a list, as in the init_params of adcolony and vungle. Malformed
// text, such as a trailing comma, makes json::parse throw when the function runs, not when it is
// compiled.
json lib_ads_settings_test() {
  // Every store's networks have the same test placements; the Android-only networks are "play"'s alone.
  const json every_store = json::parse(R"json({
  "unityads": {
    "video_params": {"pid": "test-unity-game", "sid": "video"},
    "rewarded_video_params": {"pid": "test-unity-game", "sid": "rewardedVideo"}
  },
  "superawesome": {
    "interstitial_params": {"pid": "30473"},
    "video_params": {"pid": "30479"},
    "rewarded_video_params": {"pid": "30479"}
  },
  "kidoz": {
    "init_params": {"pid": "test-kidoz-publisher", "sid": "test-kidoz-token"}
  },
  "applovin": {
    "interstitial_params": {"sid": "test-applovin-interstitial"},
    "rewarded_video_params": {"sid": "test-applovin-rewarded"}
  },
  "inmobi": {
    "interstitial_params": {"pid": "test-inmobi-interstitial"},
    "rewarded_video_params": {"pid": "test-inmobi-rewarded"},
    "interstitial_params_2": {"pid": "test-inmobi-interstitial-2"}
  },
  "mytarget": {
    "banner_params": {"sid": "test-mytarget-banner", "yAlign": "bottom"},
    "interstitial_params": {"sid": "test-mytarget-interstitial"},
    "rewarded_video_params": {"sid": "test-mytarget-rewarded"}
  },
  "adcolony": {
    "init_params": {"pid": "test-adc-app", "sid": ["test-adc-zone-i", "test-adc-zone-v"]},
    "interstitial_params": {"pid": "test-adc-app", "sid": "test-adc-zone-i"},
    "rewarded_video_params": {"pid": "test-adc-app", "sid": "test-adc-zone-v"}
  },
  "vungle": {
    "init_params": {"pid": "test-vungle-app", "sid": ["TEST_INTERSTITIAL", "TEST_REWARDED"]},
    "interstitial_params": {"pid": "test-vungle-app", "sid": "TEST_INTERSTITIAL"},
    "rewarded_video_params": {"pid": "test-vungle-app", "sid": "TEST_REWARDED"}
  },
  "mobvista": {
    "interstitial_params": {"pid": "test-mv-app", "sid": "test-mv-interstitial"},
    "video_params": {"pid": "test-mv-app", "sid": "test-mv-video"},
    "rewarded_video_params": {"pid": "test-mv-app", "sid": "test-mv-rewarded", "tid": "test-mv-reward"}
  },
  "ironsource": {
    "interstitial_params": {"pid": "test-is-app", "sid": "DefaultInterstitial"},
    "rewarded_video_params": {"pid": "test-is-app", "sid": "DefaultRewardedVideo"},
    "banner_params": {"pid": "test-is-app", "sid": "DefaultBanner"},
    "interstitial_params_do": [{"name": "IS 1", "sid": "0"}],
    "rewarded_params_do": [{"name": "RV 1", "sid": "0"}]
  },
  "admob": {
    "interstitial_params": {"pid": "test-admob/interstitial", "sid": "test-admob~app"},
    "rewarded_video_params": {"pid": "test-admob/rewarded"},
    "banner_params": {"pid": "test-admob/banner"}
  },
  "chartboost": {
    "interstitial_params": {"pid": "test-cb-app", "sid": "test-cb-signature"}
  }
})json");
  // A full copy, so the additions below leave every_store as it is for the "itunes" entry.
  json play = every_store;
  // update works on the top-level keys: a network named in both literals would have its whole
  // record replaced by the one given here, not merged with it. The four names below do not occur
  // above, so they are purely added.
  play.update(json::parse(R"json({
  "smaato": {
    "banner_params": {"pid": "test-smaato-publisher", "sid": "test-smaato-banner"},
    "interstitial_params": {"pid": "test-smaato-publisher", "sid": "test-smaato-interstitial"},
    "video_params": {"pid": "test-smaato-publisher", "sid": "test-smaato-video"},
    "rewarded_video_params": {"pid": "test-smaato-publisher", "sid": "test-smaato-rewarded"}
  },
  "huawei": {
    "interstitial_params_i": {"pid": "test-hw-image"},
    "interstitial_params_v": {"pid": "test-hw-video"},
    "rewarded_video_params": {"pid": "test-hw-rewarded"},
    "banner_params": {"pid": "test-hw-banner"}
  },
  "mintegral": {
    "interstitial_params": {"pid": "test-mtg-app", "sid": "test-mtg-placement-i", "tid": "test-mtg-unit-i"},
    "rewarded_video_params": {"pid": "test-mtg-app", "sid": "test-mtg-placement-v", "tid": "test-mtg-unit-v"},
    "banner_params": {"pid": "test-mtg-app", "sid": "test-mtg-placement-b", "tid": "test-mtg-unit-b"}
  },
  "onemobile": {
    "interstitial_params": {"pid": "test-om-site", "sid": "test-om-interstitial"},
    "banner_params": {"pid": "test-om-site", "sid": "test-om-banner"}
  }
})json"));
  // Pairs that start with a string make nlohmann build an object here, not an array. Looking up
  // "play", "onemobile", "banner_params", "sid" gives "test-om-banner", while "itunes" has no
  // "onemobile" key at all.
  return {{"play", play}, {"itunes", every_store}};
}

}  // namespace lib_ads::adapters
