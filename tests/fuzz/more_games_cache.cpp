// The stored more-games list ("crosspromo_v3.json") and its version file, as the next panel reads them.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/services/lib_crosspromo_v3.h"

int fuzz::more_games_cache(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  const auto text = fuzz::input_text(data, size);
  run.write_document(services::LibCrosspromoV3::kListFile, text);
  run.write_document(services::LibCrosspromoV3::kVersionFile, text);
  run.answer(fuzz::service_answers(services::LibCrosspromoV3::kServicePath,
                                   fuzz::fixture("standin/lumeno_games_list.json")));
  auto& module = run.game().load_lib_crosspromo_v3();
  const auto panel = module.new_crosspromo();
  run.frames(240);
  return 0;
}
