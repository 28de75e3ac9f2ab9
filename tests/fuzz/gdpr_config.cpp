// The GDPR notice service's answer, as the notice takes it when it is first loaded: the bar shown with
// its text, time-out and privacy link, then closed by its time.
#include "FuzzRun.h"
#include "Targets.h"
#include "game/services/lib_gdpr_notice.h"

int fuzz::gdpr_config(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.answer(
      fuzz::service_answers(services::LibGdprNotice::kPath, std::string(fuzz::input_text(data, size))));
  run.game().load_lib_gdpr_notice();
  run.frames(240);
  return 0;
}
