#include "terminal/system_clock.h"

#include <ctime>

namespace drawbank {

long SystemClock::hundredthsSinceMidnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  long seconds = local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
  if (seconds > 86399) seconds = 86399;  // a leap second still belongs to the same day
  return seconds * 100 + now.tv_nsec / 10000000;
}

}  // namespace drawbank
