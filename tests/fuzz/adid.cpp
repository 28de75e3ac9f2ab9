// "adid.json", the saved advertising id, as the mediation core's start reads it and the house ads
// encipher their identifiers with it.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/lib_ads/lib_ads_utils.h"
#include "game/lib_ads/lib_ads_v2.h"

int fuzz::adid(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean("android");
  run.write_document(lib_ads::LibAdsUtils::ADID_FILENAME, fuzz::input_text(data, size));
  run.answer(fuzz::service_answers(lib_ads::LibAdsV2::kSettingsPath,
                                   fuzz::fixture("standin/ads_get_settings_v3.json")));
  auto& game = run.game();
  game.session["adid_removed"] = true;  // an earlier start already cleared the old file
  game.load_lib_ads();
  run.frames(180);
  return 0;
}
