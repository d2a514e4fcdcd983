#pragma once
// The local time of day from the system clock.
#include "core/devices.h"

namespace drawbank {

class SystemClock : public Clock {
 public:
  long hundredthsSinceMidnight() override;
};

}  // namespace drawbank
