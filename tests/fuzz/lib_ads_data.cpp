// "lib_ads_data.json", the mediation core's own record (the last settings update, counters), read at
// its start and written back as it goes.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/lib_ads/lib_ads_v2.h"

int fuzz::lib_ads_data(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean("android");
  run.write_document(lib_ads::LibAdsV2::kDataFile, fuzz::input_text(data, size));
  run.answer(fuzz::service_answers(lib_ads::LibAdsV2::kSettingsPath,
                                   fuzz::fixture("standin/ads_get_settings_v3.json")));
  auto& core = run.game().load_lib_ads();
  run.frames(180);
  core.set_data("fuzz", 1, "counters");
  core.get_data("fuzz", "counters");
  return 0;
}
