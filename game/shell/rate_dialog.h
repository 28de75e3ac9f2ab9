#pragma once
#include <nlohmann/json.hpp>

#include "game/shell/database.h"
#include "game/shell/platform.h"

namespace shell {

class Utils;

// The rate-this-app dialog that the finished popup's Done may show: a native alert with "Rate" and
// "Remind me later", due once per day until the player rates, with a one-time shortcut after the first
// minutes of play.
class RateDialog {
 public:
  RateDialog(const Platform& platform, const nlohmann::json& settings, nlohmann::json& session, Utils& utils);

  // Whether it has shown the dialog; the answer arrives later through the alert.
  bool rateDialog();
  bool showRateDialog = false;

  Database& database() { return database_; }
  // The id of the last alert shown (0 before the first).
  int alert_id() const { return alert_id_; }

 private:
  void answered(int button);

  Platform platform_;
  const nlohmann::json& settings_;
  nlohmann::json& session_;
  Utils& utils_;
  Database database_;
  int alert_id_ = 0;
};

}  // namespace shell
