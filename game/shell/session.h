#pragma once
#include <nlohmann/json.hpp>

namespace engine {
class Clock;
class Log;
}  // namespace engine

namespace shell {

class Utils;

// Loads the session from its file, or starts a new one (music and sound on, notifications as the
// settings have them) and saves it; a session without `first_run` gets the current time, saved at once.
// A file that does not hold a JSON object is treated as missing: the start goes on with a new session.
void load_session(Utils& utils, nlohmann::json& session, const nlohmann::json& settings,
                  const engine::Clock& clock, engine::Log& log);

}  // namespace shell
