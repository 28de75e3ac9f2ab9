// The cross-promotion service's list, as the hub's icon button asks for it: filtered and stored, its
// images downloaded, the icon shown and the carousel opened over it.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/shell/fields.h"

int fuzz::crosspromo_list(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.answer(fuzz::service_answers(services::LibCrosspromoIcon::kServicePath,
                                   std::string(fuzz::input_text(data, size))));
  auto& module = run.game().load_lib_crosspromo_icon();
  const auto button = module.new_crosspromo_button();
  run.wait(services::LibCrosspromoIcon::kRequestDelayMs + 1000);
  const auto& list = module.get_games_data();
  if (const auto* entries = shell::field(list, "assets_data");
      entries && entries->is_array() && !entries->empty())
    module.new_crosspromo(shell::text_or(entries->front(), "app_sku", ""));
  run.frames(60);
  return 0;
}
