/*
 * Compares roundIndex, roundField and roundAwayFromZero with roundings built on the standard maths
 * library. floats() supplies edge cases and a broad sweep to the first test, which sends each
 * value through both float roundings. The second test builds its own long doubles, because
 * roundAwayFromZero takes that type and must hold up to the ends of long long.
 */
#include "core/value.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace drawbank {
namespace {

// The roundings as the maths library gives them.
long long indexByLibrary(float v) {
  // NaN has to leave first: it compares false with both bounds and would reach the cast, which is
  // undefined for it.
  if (std::isnan(v)) return 0;
  // In the default rounding mode halves go to the even neighbour: 0.5 gives 0, 1.5 and 2.5 both
  // give 2.
  const double r = std::nearbyint(static_cast<double>(v));
  if (r > 9.0e15) return 9000000000000000LL;
  if (r < -9.0e15) return -9000000000000000LL;
  return static_cast<long long>(r);
}

double fieldByLibrary(float v) {
  // Halves go away from zero here, so 2.5 gives 3 and -2.5 gives -3.
  const double r = std::round(static_cast<double>(v));
  // -0.0 == 0.0 holds, so the -0 that round makes of -0.4 becomes plain 0; NaN compares false and
  // passes through.
  return r == 0.0 ? 0.0 : r;
}

// Halves, whole numbers and their neighbours, the edges of a float's fraction, the saturation
// bounds, infinities and NaN, and a sweep over every 4099th bit pattern of the floats.
std::vector<float> floats() {
  std::vector<float> all = {0.0f,
                            -0.0f,
                            0.5f,
                            -0.5f,
                            1.5f,
                            -1.5f,
                            2.5f,
                            -2.5f,
                            0.49999997f,
                            8388607.5f,
                            -8388607.5f,
                            8388608.0f,
                            16777215.0f,
                            4194304.5f,
                            9.0e15f,
                            -9.0e15f,
                            9.1e15f,
                            -9.1e15f,
                            FLT_MAX,
                            -FLT_MAX,
                            FLT_MIN,
                            -FLT_MIN,
                            1e-45f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
  // The largest base still has an exact half: floats just below 8388608 lie 0.5 apart, so
  // 8388606.5 is a true tie.
  for (float base : {0.0f, 1.0f, 2.0f, 7.0f, 49.0f, 1000.0f, 4194303.0f, 8388606.0f}) {
    for (float v :
         {base + 0.5f, base - 0.5f, std::nextafter(base + 0.5f, 0.0f), std::nextafter(base + 0.5f, 1e9f)}) {
      all.push_back(v);
      all.push_back(-v);
    }
  }
  // The counter has 64 bits because a 32-bit one would wrap round and never exceed the bound.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 4099)
    all.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
  return all;
}

TEST(Roundings, GiveWhatTheMathsLibraryGives) {
  for (float v : floats()) {
    ASSERT_EQ(roundIndex(v), indexByLibrary(v)) << "roundIndex(" << v << ")";
    const double field = roundField(v), library = fieldByLibrary(v);
    // NaN is unequal even to itself, so it needs a test of its own.
    if (std::isnan(library)) {
      ASSERT_TRUE(std::isnan(field)) << "roundField(" << v << ")";
    } else {
      ASSERT_EQ(field, library) << "roundField(" << v << ")";
      // The comparison above takes -0 and 0 as equal; only the sign bit tells them apart.
      ASSERT_FALSE(std::signbit(field) && field == 0.0) << "roundField(" << v << ") is -0";
    }
  }
}

TEST(Roundings, AwayFromZeroAsLlroundlWhereTheResultIsALongLong) {
  std::vector<long double> all = {0.0L,
                                  -0.0L,
                                  0.5L,
                                  -0.5L,
                                  1.5L,
                                  -2.5L,
                                  0.49999999999999999997L,
                                  12345.5L,
                                  -12345.5L,
                                  0x1p62L,
                                  -0x1p62L,
                                  0x1p63L - 1.0L,
                                  -0x1p63L + 1.0L,
                                  -0x1p63L,
                                  0x1p63L - 0.75L,
                                  -(0x1p63L - 0.75L)};
  // i % 3 keeps the sign of i, so the added part runs from -1 to 1 in halves: at scale 1, i = 1
  // gives the tie 1.5 and i = -1 gives -1.5. The largest scale reaches about 2e18, still inside
  // long long, where llround is defined.
  for (long double scale : {1.0L, 3.0L / 7.0L, 1e6L, 1e15L, 0x1p40L})
    for (int i = -2000; i <= 2000; ++i) all.push_back(static_cast<long double>(i) * scale + 0.5L * (i % 3));
  for (long double x : all) EXPECT_EQ(roundAwayFromZero(x), std::llround(x)) << static_cast<double>(x);
  // No long long: LLONG_MIN, as llroundl gives it on this machine.
  for (long double x : {0x1p63L, 0x1p64L, -0x1p64L, std::numeric_limits<long double>::infinity(),
                        std::numeric_limits<long double>::quiet_NaN()})
    EXPECT_EQ(roundAwayFromZero(x), std::numeric_limits<long long>::min()) << static_cast<double>(x);
}

}  // namespace
}  // namespace drawbank
