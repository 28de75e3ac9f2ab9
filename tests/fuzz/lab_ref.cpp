// "lab_ref.json", the house ads' mark of a confirmed referrer report, read when the module starts.
#include "HouseAds.h"
#include "Targets.h"
#include "game/lib_ads/lib_ads_zelmor_wire.h"

int fuzz::lab_ref(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.write_document(lib_ads::zelmor::kReferrerFile, fuzz::input_text(data, size));
  fuzz::run_house_ad(run, fuzz::fixture("standin/zelmor_xp.json"),
                     fuzz::fixture("standin/zelmor_xp.tpl.json"));
  return 0;
}
