/*
 * Reads local time of day from the system's real-time clock and elapsed milliseconds from the
 * steady clock, which changes to the wall time do not move.
 */
#include "console/clock.h"

#include <chrono>
#include <ctime>

namespace con {

double SystemClock::seconds_since_midnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  const int whole = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // Integer division cuts, so 999,999,999 ns gives 99 and never reaches the next second.
  const int hundredths = static_cast<int>(now.tv_nsec / 10'000'000);
  return whole + hundredths / 100.0;
}

int64_t SystemClock::monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace con
