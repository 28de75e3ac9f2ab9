#pragma once
#include <cstdint>

#include "game/shell/load_save.h"

namespace engine {
class Clock;
class Files;
class Log;
}  // namespace engine

namespace shell {

// The rate dialog's stored state in "options.data": the player's choice (1 not rated, 2 rated) and the
// epoch seconds of the file's creation or of the last answer.
class Database {
 public:
  static constexpr const char* kFile = "options.data";
  static constexpr const char* kChoice = "rate_dialog_choice";
  static constexpr const char* kDate = "rate_dialog_first_show_date";

  struct RateState {
    int choice = 1;
    std::int64_t date = 0;
  };

  Database(engine::Files& files, engine::Log& log, const engine::Clock& clock);

  // Creates "options.data" (choice 1, now) when it does not exist.
  bool new_();
  bool setRateDialog(int choice, std::int64_t date);
  // A file that does not read, or lacks a record, gets the record's default (choice 1, now) written
  // back, so the dialog keeps working from here on.
  RateState getRateDialog();

 private:
  engine::Files& files_;
  engine::Log& log_;
  const engine::Clock& clock_;
  LoadSave load_save_;
};

}  // namespace shell
