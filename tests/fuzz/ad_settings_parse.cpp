// The ad settings answer alone, as the mediation core takes it: validated, then parsed into the road
// map, whose units never keep more hooks than the core walks.
#include <cstdlib>

#include "FuzzRun.h"
#include "Targets.h"
#include "engine/Json.h"
#include "game/lib_ads/lib_ads_v2.h"

int fuzz::ad_settings_parse(const std::uint8_t* data, std::size_t size) {
  auto document = engine::parse_json(fuzz::input_text(data, size));
  if (!document) return 0;
  auto& run = fuzz::FuzzRun::clean("android");
  lib_ads::LibAdsV2 core(run.game());
  if (!core.check_settings(*document)) return 0;
  core.settings = std::move(*document);
  core.parse_settings();
  for (const auto& [unit, record] : core.road_map.items())
    if (const auto hooks = record.find("hooks");
        hooks != record.end() && hooks->is_array() && hooks->size() > lib_ads::LibAdsV2::kMaxUnitHooks)
      std::abort();
  return 0;
}
