#include "engine/Clock.h"

#include <cmath>

namespace engine {

std::int64_t Clock::epochSeconds() const { return static_cast<std::int64_t>(std::floor(epochExact())); }

std::int64_t Clock::utcDayNumber(std::int64_t epoch_seconds) {
  std::int64_t days = epoch_seconds / 86400;
  if (epoch_seconds % 86400 < 0) --days;
  return days;
}

UtcDate Clock::utcDate(std::int64_t epoch_seconds) {
  // Civil-from-days (proleptic Gregorian), valid for any day number.
  const std::int64_t days = utcDayNumber(epoch_seconds);
  const std::int64_t secs = epoch_seconds - days * 86400;
  std::int64_t z = days + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  UtcDate d;
  d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2 ? 1 : 0));
  d.hour = static_cast<int>(secs / 3600);
  d.minute = static_cast<int>(secs / 60 % 60);
  d.second = static_cast<int>(secs % 60);
  d.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  static constexpr int kCumulative[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  d.yearday = kCumulative[d.month - 1] + d.day + (leap && d.month > 2 ? 1 : 0);
  return d;
}

}  // namespace engine
