#pragma once
// The program's random generator: a 24-bit state, values in [0, 1).
#include <cstdint>

namespace drawbank {

class RandomGenerator {
 public:
  // Seeds from the time of day in seconds (one single-precision value).
  void seedFromSeconds(float seconds);
  void setState(std::uint32_t state) { state_ = state & 0xFFFFFF; }
  std::uint32_t state() const { return state_; }
  float next();

 private:
  std::uint32_t state_ = 0;
};

// The seconds since midnight of a clock reading, the exact sum rounded once to single precision.
float secondsOfDay(long hundredths);

}  // namespace drawbank
