// The stored cross-promotion list ("crosspromo_icon.json") and the clicked apps, as the next start of
// the hub's icon button reads them.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/services/lib_crosspromo_icon.h"
#include "game/shell/fields.h"

int fuzz::crosspromo_cache(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  const auto text = fuzz::input_text(data, size);
  run.write_document(services::LibCrosspromoIcon::kListFile, text);
  run.write_document(services::LibCrosspromoIcon::kClickedFile, text);
  run.write_document(services::LibCrosspromoIcon::kStampFile, text);
  auto& module = run.game().load_lib_crosspromo_icon();
  const auto button = module.new_crosspromo_button();
  run.frames(60);
  const auto list = module.read_stored_list();
  if (const auto* entries = shell::field(list, "assets_data");
      entries && entries->is_array() && !entries->empty())
    module.new_crosspromo(shell::text_or(entries->front(), "app_sku", ""));
  module.save_clicked(module.load_clicked());
  run.frames(30);
  return 0;
}
