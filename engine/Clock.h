#pragma once
#include <cstdint>

namespace engine {

// A calendar date in UTC.
struct UtcDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int weekday = 4;  // 0 = Sunday
  int yearday = 1;  // 1..366
};

// The one clock of a run. The loop advances it: by real elapsed time in a window, by whole frames when
// headless. Nothing else reads the system clock, so a test can move the epoch freely.
class Clock {
 public:
  // The last second of the year 9999: the epochs the clock and its calendar are made for. A start
  // epoch or a time away beyond it is refused where it comes in.
  static constexpr double kMaxEpochSeconds = 253402300799;

  explicit Clock(double epoch_seconds) : epoch_at_start_(epoch_seconds) {}

  // Milliseconds since the run started.
  double nowMs() const { return now_ms_; }
  // Seconds since 1970 (UTC), whole and fractional.
  std::int64_t epochSeconds() const;
  double epochExact() const { return epoch_at_start_ + now_ms_ / 1000.0; }
  // Moves the epoch without moving the run's own time (a device left asleep, a test's "next day").
  void shiftEpoch(double seconds) { epoch_at_start_ += seconds; }
  void setEpoch(double seconds) { epoch_at_start_ = seconds - now_ms_ / 1000.0; }

  void advance(double ms) { now_ms_ += ms; }

  static UtcDate utcDate(std::int64_t epoch_seconds);
  // Days since 1970-01-01 of the UTC calendar date of an epoch time.
  static std::int64_t utcDayNumber(std::int64_t epoch_seconds);

 private:
  double epoch_at_start_;
  double now_ms_ = 0;
};

}  // namespace engine
