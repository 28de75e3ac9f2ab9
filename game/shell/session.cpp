#include "game/shell/session.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace shell {

namespace {
// A stored time stamp in epoch seconds: a number from 1970 up to the clock's last second (year 9999).
bool is_epoch_seconds(const nlohmann::json& value) {
  return value.is_number() && value.get<double>() >= 0 &&
         value.get<double>() <= engine::Clock::kMaxEpochSeconds;
}
}  // namespace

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
  // A stamp that is no time the clock can show (null, text, negative, 1e300) is no stamp, like damage:
  // kept, it would push the first-open delays measured from it out of reach for ever.
  const auto* first_run = field(session, "first_run");
  if (first_run && !first_run->is_null() && !is_epoch_seconds(*first_run)) {
    log.print(file + ": first_run " + first_run->dump() + " is no time; stamping it again");
    session.erase("first_run");
  }
  if (!session.contains("first_run") || session["first_run"].is_null()) {
    session["first_run"] = clock.epochSeconds();
    utils.saveSession();
  }
}

}  // namespace shell
