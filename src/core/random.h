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
  float next() {
    state_ = (214013u * state_ + 2531011u) & 0xFFFFFFu;  // the product's low 24 bits, as modulo 2^24
    return static_cast<float>(state_) / 16777216.0f;
  }

 private:
  std::uint32_t state_ = 0;
};

// The seconds since midnight of a clock reading, the exact sum rounded once to single precision.
float secondsOfDay(long hundredths);

}  // namespace drawbank
