// The remote configuration service's answer, applied to the settings as the start-up asks for it; the
// ad core's gates and the notification rule then read what it set.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/lib_ads/lib_ads_v2.h"
#include "game/services/lib_remote_config.h"

int fuzz::remote_config(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.answer(
      fuzz::service_answers(services::LibRemoteConfig::kPath, std::string(fuzz::input_text(data, size))));
  auto& game = run.game();
  const auto config = game.load_lib_remote_config().new_config();
  config->get_config();
  run.frames(2);
  game.load_lib_ads();
  game.load_lib_notification();
  run.frames(120);
  return 0;
}
