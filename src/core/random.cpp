/*
 * Turns a clock reading into seconds and folds the seconds into the generator's 24-bit starting
 * state.
 */
#include "core/random.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace drawbank {

void RandomGenerator::seedFromSeconds(float seconds) {
  double wide = static_cast<double>(seconds);
  std::uint64_t bits;
  std::memcpy(&bits, &wide, sizeof bits);
  // 3600.0 has the upper words 0x40AC and 0x2000. Their exclusive or is 0x60AC, and the state
  // becomes 0x60AC00.
  std::uint32_t w = static_cast<std::uint32_t>(((bits >> 48) ^ (bits >> 32)) & 0xFFFF);
  state_ = (w << 8) & 0xFFFFFF;
}

float secondsOfDay(long hundredths) {
  // A negative reading counts as midnight, which also keeps a minus sign out of both halves of the
  // text.
  if (hundredths < 0) hundredths = 0;
  char text[32];
  std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
  return std::strtof(text, nullptr);  // correctly rounded from the exact decimal
}

}  // namespace drawbank
