#pragma once
// The two roundings of the system, each written once.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace drawbank {

// The tables of the system count from 1, as the numbers and fields they hold: number n is
// entry n of its table (counts of the numbers 1 to 49, chosen positions 1 to 14, places 1 to
// 6, draw fields Month to Bonus). A table of the entries 1 to Last keeps an entry 0 that is
// never used.
template <std::size_t Last>
using TableTo = std::array<float, Last + 1>;

// A number used as an index, a position, a colour or a mode: nearest integer, ties to even.
// Values beyond the int range saturate so that a later range check refuses them.
inline long long roundIndex(float v) {
  if (std::isnan(v)) return 0;
  double r = std::nearbyint(static_cast<double>(v));  // default rounding mode is ties-to-even
  if (r > 9.0e15) return 9000000000000000LL;
  if (r < -9.0e15) return -9000000000000000LL;
  return static_cast<long long>(r);
}

// A number written into a "#" field: the exact value to the nearest whole number, halves away
// from zero. Returned as a double because a field may overflow far beyond any integer type.
inline double roundField(float v) {
  double r = std::round(static_cast<double>(v));
  return r == 0.0 ? 0.0 : r;  // never "-0"
}

}  // namespace drawbank
