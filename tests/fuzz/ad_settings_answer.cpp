// The ad settings service's answer as the mediation core takes it at its start: validated, cached,
// applied to the waterfalls and the adapters started; the next start reads it back from the cache.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/lib_ads/lib_ads_v2.h"

int fuzz::ad_settings_answer(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean("android");
  run.answer(
      fuzz::service_answers(lib_ads::LibAdsV2::kSettingsPath, std::string(fuzz::input_text(data, size))));
  auto& core = run.game().load_lib_ads();
  run.frames(180);
  core.restart_ads();
  run.frames(60);
  return 0;
}
