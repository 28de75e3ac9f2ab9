#include "game/lib_ads/adapters/lib_ads_settings_test.h"

namespace lib_ads::adapters {

nlohmann::json lib_ads_settings_test() {
  return nlohmann::json::parse(R"json({
  "play": {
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
  },
  "itunes": {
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
  }
})json");
}

}  // namespace lib_ads::adapters
