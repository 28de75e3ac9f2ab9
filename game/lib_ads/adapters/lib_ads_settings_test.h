#pragma once
#include <nlohmann/json.hpp>

namespace lib_ads::adapters {

// The placements the adapters' debug test panels use, by store, then provider id, then
// init_params, interstitial_params, rewarded_video_params, video_params or banner_params. They are
// the simulated networks' own test placements: a device build's panels ask a network for them.
nlohmann::json lib_ads_settings_test();

}  // namespace lib_ads::adapters
