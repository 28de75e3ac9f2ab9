// "session.dat" read into the session alone, as the start-up does before anything reads the session;
// the session it keeps is saved and must read back as the same table.
#include <cstdlib>

#include "FuzzRun.h"
#include "Targets.h"
#include "game/shell/session.h"
#include "game/shell/utils.h"

int fuzz::session_reader(const std::uint8_t* data, std::size_t size) {
  auto& run = fuzz::FuzzRun::documents_emptied();
  run.write_document("session.dat", fuzz::input_text(data, size));
  auto& game = run.game();
  shell::load_session(game.utils, game.session, game.zelmor_settings, run.engine().clock(),
                      run.engine().log());
  const auto saved = game.utils.loadTable("session.dat");
  if (!saved || *saved != game.session) std::abort();
  return 0;
}
