/*
 * Turns the clock's epoch time into whole seconds, day numbers and UTC calendar fields, with no
 * state beyond the clock's own.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

// Rounding down, not towards zero, keeps times before 1970 in order: -0.5 gives -1.
std::int64_t Clock::epochSeconds() const { return static_cast<std::int64_t>(std::floor(epochExact())); }

std::int64_t Clock::utcDayNumber(std::int64_t epoch_seconds) {
  using namespace std::chrono;
  // Second 86399 is still day 0 and second -1 is day -1.
  return floor<days>(sys_seconds{seconds{epoch_seconds}}).time_since_epoch().count();
}

UtcDate Clock::utcDate(std::int64_t epoch_seconds) {
  using namespace std::chrono;
  const sys_seconds t{seconds{epoch_seconds}};
  const sys_days day = floor<days>(t);
  const year_month_day date{day};
  const hh_mm_ss time{t - day};
  UtcDate d;
  d.year = static_cast<int>(date.year());
  d.month = static_cast<int>(static_cast<unsigned>(date.month()));
  d.day = static_cast<int>(static_cast<unsigned>(date.day()));
  d.hour = static_cast<int>(time.hours().count());
  d.minute = static_cast<int>(time.minutes().count());
  d.second = static_cast<int>(time.seconds().count());
  d.weekday = static_cast<int>(weekday{day}.c_encoding());
  // 1 January differs by 0 days, so one is added.
  d.yearday = static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
  return d;
}

}  // namespace engine
