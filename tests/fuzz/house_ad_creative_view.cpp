// The house-ads server's creative answer alone: its assets made into the creative view with the
// stand-in's template.
#include "FuzzRun.h"
#include "Readers.h"
#include "Targets.h"
#include "engine/Json.h"

int fuzz::house_ad_creative_view(const std::uint8_t* data, std::size_t size) {
  const auto creative = engine::parse_json(fuzz::input_text(data, size));
  if (!creative || !creative->is_object() || !creative->contains("assets")) return 0;
  static const auto answer = engine::parse_json(fuzz::fixture("standin/zelmor_xp.tpl.json"));
  auto& run = fuzz::FuzzRun::clean();
  fuzz::build_creative_view(run, (*creative)["assets"],
                            answer ? answer->value("template", nlohmann::json()) : nullptr);
  return 0;
}
