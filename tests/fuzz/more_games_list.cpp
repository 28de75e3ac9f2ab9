// The more-games service's list, as the title's panel asks for it: its version kept, the list stored,
// its icons downloaded and shown in the panel.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/services/lib_crosspromo_v3.h"

int fuzz::more_games_list(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.answer(fuzz::service_answers(services::LibCrosspromoV3::kServicePath,
                                   std::string(fuzz::input_text(data, size))));
  auto& module = run.game().load_lib_crosspromo_v3();
  const auto panel = module.new_crosspromo();
  run.frames(240);
  return 0;
}
