#include "game/lib_ads/lib_ads_settings_test.h"

namespace lib_ads {

nlohmann::json house_ads_test_record(const std::string& store) {
  // The house-ads server's test app: every store edition asks for the same one.
  const std::string app_id = "zelmor_test_" + (store.empty() ? std::string("play") : store);
  return {{"interstitial_params",
           {{"provider", "zelmor"}, {"pid", app_id}, {"sid", app_id}, {"ty", "interstitial"}}}};
}

}  // namespace lib_ads
