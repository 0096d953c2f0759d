// The clock the console reads: time of day for seeding random numbers, and a monotonic
// millisecond count for telling a lone Esc from the start of a key sequence and for limiting
// how often the terminal is updated. Tests use ManualClock.
#pragma once

#include <cstdint>

namespace con {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since local midnight, with hundredths.
  virtual double seconds_since_midnight() = 0;
  // Milliseconds on a monotonic clock.
  virtual int64_t monotonic_ms() = 0;
};

class SystemClock : public Clock {
 public:
  double seconds_since_midnight() override;
  int64_t monotonic_ms() override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
 public:
  double seconds_since_midnight() override { return time_of_day; }
  int64_t monotonic_ms() override { return ms; }
  double time_of_day = 0;
  int64_t ms = 0;
};

}  // namespace con
