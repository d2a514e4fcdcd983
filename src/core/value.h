#pragma once
// The two roundings of the system, each written once.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace drawbank {

// The tables of the system count from 1, as the numbers and fields they hold: number n is
// entry n of its table (counts of the numbers 1 to 49, chosen positions 1 to 14, places 1 to
// 6, draw fields Month to Bonus). A table of the entries 1 to Last keeps an entry 0 that is
// never used.
template <std::size_t Last>
using TableTo = std::array<float, Last + 1>;

// Both roundings are written out here rather than taken from the maths library, which numpick
// then need not load at start; they give what nearbyint and llround give.

// A number used as an index, a position, a colour or a mode: nearest integer, ties to even.
// Values beyond the int range saturate so that a later range check refuses them.
inline long long roundIndex(float v) {
  if (std::isnan(v)) return 0;
  // Below 2^23 a float has room for halves: adding 2^23 leaves a whole number rounded the way
  // the default rounding mode rounds, ties to even; from 2^23 on every float is whole.
  constexpr float kWhole = 8388608.0f;
  const float magnitude = std::fabs(v);
  // The sum rounded to a float before the subtraction, where floats are reckoned wider.
  const double r = magnitude < kWhole ? std::copysign(static_cast<float>(magnitude + kWhole) - kWhole, v) : v;
  if (r > 9.0e15) return 9000000000000000LL;
  if (r < -9.0e15) return -9000000000000000LL;
  return static_cast<long long>(r);
}

// `x` to the nearest whole number, halves away from zero, as llroundl gives it: LLONG_MIN where
// the result is no long long (and for NaN).
inline long long roundAwayFromZero(long double x) {
  if (!(std::fabs(x) < 0x1p63L - 0.5L)) return std::numeric_limits<long long>::min();
  long long whole = static_cast<long long>(x);                   // toward zero
  const long double part = x - static_cast<long double>(whole);  // exact
  if (part >= 0.5L) ++whole;
  if (part <= -0.5L) --whole;
  return whole;
}

// A number written into a "#" field: the exact value to the nearest whole number, halves away
// from zero. Returned as a double because a field may overflow far beyond any integer type.
inline double roundField(float v) {
  // From 2^23 on every float is whole (or infinite, or NaN) and stays as it is.
  if (!(std::fabs(v) < 8388608.0f)) return static_cast<double>(v);
  return static_cast<double>(roundAwayFromZero(v));  // a whole zero: never "-0"
}

}  // namespace drawbank
