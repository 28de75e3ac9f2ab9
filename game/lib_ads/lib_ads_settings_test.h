// The debug-only test settings of the ad modules' test panels: one record per store, with the house
// ads' test hook under `interstitial_params`.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lib_ads {

nlohmann::json house_ads_test_record(const std::string& store);

}  // namespace lib_ads
