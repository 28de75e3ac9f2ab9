// The house-ads server's layout template answer, for the stand-in's creative and images.
#include "HouseAds.h"
#include "Targets.h"

int fuzz::house_ad_template(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  fuzz::run_house_ad(run, fuzz::fixture("standin/zelmor_xp.json"), std::string(fuzz::input_text(data, size)));
  return 0;
}
