// "session.dat" as the start-up reads it, then what reads the session after it: the language, the rate
// dialog and the notification switch; the session saved again must read back as a table.
#include <cstdlib>

#include "FuzzRun.h"
#include "Targets.h"
#include "game/shell/lib_languages.h"
#include "game/shell/session.h"
#include "game/shell/utils.h"

int fuzz::session_dat(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::clean();
  run.write_document("session.dat", fuzz::input_text(data, size));
  auto& game = run.game();
  game.zelmor_settings["rateDialog"] = true;
  game.zelmor_settings["rate_after_first_run"] = 0;
  shell::load_session(game.utils, game.session, game.zelmor_settings, run.engine().clock(),
                      run.engine().log());
  game.load_lib_languages().set_language();
  game.utils.showRateDialog() = true;
  game.utils.rateDialog();
  game.load_lib_notification();
  game.utils.saveSession();
  const auto saved = game.utils.loadTable("session.dat");
  if (!saved || !saved->is_object()) std::abort();
  return 0;
}
