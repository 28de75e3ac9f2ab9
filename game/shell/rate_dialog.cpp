/*
 * Decides whether a native alert asking for a rating is due, shows it and records the answer.
 * rateDialog() weighs the stored choice and date against the settings and the session, and returns
 * before the player has answered; answered() runs later from the alert and writes the state that
 * the next call reads.
 */
#include "game/shell/rate_dialog.h"

#include "engine/Alerts.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/System.h"
#include "game/shell/fields.h"
#include "game/shell/utils.h"

namespace shell {

namespace {
constexpr int kRate = 1;
constexpr int kRemindLater = 2;
// These are stored values, not button numbers, though both use 1 and 2: "Remind me later" is
// button 2 but stores choice 1.
constexpr int kChoiceNotRated = 1;
constexpr int kChoiceRated = 2;
}  // namespace

RateDialog::RateDialog(const Platform& platform, const nlohmann::json& settings, nlohmann::json& session,
                       Utils& utils)
    : platform_(platform),
      settings_(settings),
      session_(session),
      utils_(utils),
      database_(platform.files, platform.log, platform.clock) {}

bool RateDialog::rateDialog() {
  platform_.log.print("vote dialog");
  const std::int64_t now = platform_.clock.epochSeconds();
  database_.new_();
  if (!showRateDialog || !is_true(settings_, "rateDialog")) return false;

  const auto state = database_.getRateDialog();

  bool shortcut = false;
  // The shortcut is off while `rate_after_first_run` is absent or false.
  const auto* after_first_run = field(settings_, "rate_after_first_run");
  if (after_first_run && after_first_run->is_number() && number_or(session_, "first_day_rate", 0) != 1) {
    // A session without first_run reads as started now, so the difference is 0 and the shortcut
    // stays shut.
    const double first_run = number_or(session_, "first_run", static_cast<double>(now));
    if (static_cast<double>(now) - first_run > after_first_run->get<double>()) {
      shortcut = true;
      session_["first_day_rate"] = 1;
      utils_.saveSession();
    }
  }

  const double days = number_or(settings_, "rate_after_days", 0);
  // The wait is inclusive: with a stored date of 1000000 and one day, the dialog is due from
  // 1086400 on.
  const bool day_rule = static_cast<double>(state.date) + 86400.0 * days <= static_cast<double>(now);
  if (state.choice != kChoiceNotRated || !(day_rule || shortcut)) {
    platform_.log.print("no vote dialog");
    return false;
  }

  platform_.log.print("show vote dialog");
  // The callback keeps this, so the RateDialog has to outlive the open alert.
  alert_id_ = platform_.alerts.show(text_or(settings_, "rate_dialog_title", ""),
                                    text_or(settings_, "rate_dialog_message", ""),
                                    {"Rate", "Remind me later"}, [this](int button) { answered(button); });
  return true;
}

// A button number other than these two stores nothing, so the earlier choice and date stay in
// force.
void RateDialog::answered(int button) {
  const std::int64_t now = platform_.clock.epochSeconds();
  if (button == kRate) {
    platform_.system.openURL(text_or(settings_, "ReviewURL", ""));
    database_.setRateDialog(kChoiceRated, now);
  } else if (button == kRemindLater) {
    // Storing the current time restarts the wait of rate_after_days.
    database_.setRateDialog(kChoiceNotRated, now);
  }
}

}  // namespace shell
