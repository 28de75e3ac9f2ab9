/*
 * Formats a tagged, time-stamped line and prints it when debugging is on; the settings are read
 * again at each call, so the switch works at run time.
 */
#include "game/shell/debug_log.h"

#include <cctype>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "game/shell/fields.h"

namespace shell {

std::string debug_line(std::string_view tag, std::int64_t epoch_seconds, std::string_view message) {
  std::string line;
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char c : tag) line += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  line += " (" + std::to_string(epoch_seconds) + "): ";
  line += message;
  return line;
}

DebugLog::DebugLog(engine::Log& log, const engine::Clock& clock, const nlohmann::json& settings,
                   std::string tag)
    : log_(log), clock_(clock), settings_(settings), tag_(std::move(tag)) {}

// Settings that are not a JSON object count as debug off.
bool DebugLog::enabled() const { return settings_.is_object() && is_true(settings_, "debug"); }

void DebugLog::operator()(std::string_view message) const {
  // A muted log drops the line: it is not even made.
  if (enabled() && !log_.muted()) log_.print(debug_line(tag_, clock_.epochSeconds(), message));
}

}  // namespace shell
