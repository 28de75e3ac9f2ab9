/*
 * Sends each escaped error to analytics first, then, in debug runs only, prints it on the console
 * and decides whether it counts as handled.
 */
#include "game/shell/error_handler.h"

#include <string>

#include "engine/Errors.h"
#include "game/shell/analytics.h"
#include "game/shell/console.h"
#include "game/shell/fields.h"

namespace shell {

ErrorHandler::ErrorHandler(engine::Errors& errors, Analytics& analytics, Console& console,
                           const nlohmann::json& settings)
    : errors_(errors), analytics_(analytics), console_(console), settings_(settings) {}

void ErrorHandler::handleErrors(bool remove) {
  if (!console_started_) {
    Console::Options options;
    options.font_size = 6;
    console_.start(options);
    console_started_ = true;
  }
  if (remove) {
    errors_.setHandler({});
  } else {
    // The lambda keeps a bare pointer to this object, so the object must outlive the installed
    // handler.
    errors_.setHandler([this](const engine::ErrorEvent& e) { return handle(e); });
  }
}

bool ErrorHandler::handle(const engine::ErrorEvent& error) {
  analytics_.logEvent("errors", "errorMessage: " + error.message, "stackTrace: " + error.trace);
  // Read afresh at each error; an absent or non-boolean `debug` counts as off.
  if (!is_true(settings_, "debug")) return true;

  const Console::Colour red = {1, 0, 0};
  console_.print("-- RUNTIME ERROR ( " + std::to_string(counter_) + " ) " + std::string(43, '-'), red);
  console_.print(error.message, red);
  console_.print(error.trace, red);
  console_.print(std::string(63, '-'), red);
  // The tenth error finds 0 and leaves -1; later ones still print, numbered -1, but return false.
  if (counter_ >= 0) {
    --counter_;
    return true;
  }
  return false;
}

}  // namespace shell
