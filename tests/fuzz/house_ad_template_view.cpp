// The house-ads server's layout template answer alone: the stand-in's creative made into a view with the
// template it holds.
#include "FuzzRun.h"
#include "Readers.h"
#include "Targets.h"
#include "engine/Json.h"

int fuzz::house_ad_template_view(const std::uint8_t* data, std::size_t size) {
  const auto answer = engine::parse_json(fuzz::input_text(data, size));
  if (!answer || !answer->is_object() || !answer->contains("template")) return 0;
  static const auto creative = engine::parse_json(fuzz::fixture("standin/zelmor_xp.json"));
  auto& run = fuzz::FuzzRun::clean();
  fuzz::build_creative_view(run, creative ? creative->value("assets", nlohmann::json()) : nlohmann::json(),
                            (*answer)["template"]);
  return 0;
}
