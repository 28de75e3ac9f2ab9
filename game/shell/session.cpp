#include "game/shell/session.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace shell {

void load_session(Utils& utils, nlohmann::json& session, const nlohmann::json& settings,
                  const engine::Clock& clock, engine::Log& log) {
  const std::string file = text_or(settings, "session_data_file", "session.dat");
  std::optional<nlohmann::json> stored;
  if (utils.fileExists(file)) {
    stored = utils.loadTable(file);
    if (!stored || !stored->is_object()) {
      log.print(file + " could not be read; starting a new session");
      stored.reset();
    }
  }
  if (stored) {
    session = std::move(*stored);
  } else {
    session = {{"music", true}, {"sound", true}, {"notifications", is_true(settings, "push_notifications")}};
    utils.saveSession();
  }
  // A null stamp is no stamp: every reader takes it as absent.
  if (!session.contains("first_run") || session["first_run"].is_null()) {
    session["first_run"] = clock.epochSeconds();
    utils.saveSession();
  }
}

}  // namespace shell
