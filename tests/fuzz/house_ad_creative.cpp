// The house-ads server's creative answer, with the stand-in's template and images.
#include "HouseAds.h"
#include "Targets.h"

int fuzz::house_ad_creative(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  fuzz::run_house_ad(run, std::string(fuzz::input_text(data, size)),
                     fuzz::fixture("standin/zelmor_xp.tpl.json"));
  return 0;
}
