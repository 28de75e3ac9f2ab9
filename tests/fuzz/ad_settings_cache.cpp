// The cached ad settings ("lib_ads_settings.json") as the mediation core reads them at a start while the
// service cannot be reached.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/lib_ads/lib_ads_v2.h"

int fuzz::ad_settings_cache(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean("android");
  run.write_document(lib_ads::LibAdsV2::kSettingsFile, fuzz::input_text(data, size));
  run.game().load_lib_ads();
  run.frames(180);
  return 0;
}
