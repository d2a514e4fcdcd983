/*
 * Pins the seeding and the number sequence to exact values, since a change of one bit would change
 * every later draw.
 */
#include "core/random.h"

#include <gtest/gtest.h>

namespace drawbank {
namespace {

TEST(Random, SeedFromTheTimeOfDay) {
  RandomGenerator r;
  r.seedFromSeconds(secondsOfDay(360000));  // 3600.00 seconds
  EXPECT_EQ(r.state(), 0x60AC00u);
  r.seedFromSeconds(0);
  EXPECT_EQ(r.state(), 0u);
  // 12:34:56.78 is one single-precision value of the exact sum.
  EXPECT_EQ(secondsOfDay(4529678), 45296.78f);
}

// The expected state uses a 64-bit product. The generator's 32-bit product may wrap, but its low
// 24 bits are the same.
TEST(Random, NextFollowsTheGeneratorFormula) {
  RandomGenerator r;
  r.setState(0x60AC00);
  std::uint32_t s = 0x60AC00;
  for (int i = 0; i < 5; ++i) {
    s = static_cast<std::uint32_t>((214013ull * s + 2531011ull) & 0xFFFFFF);
    float v = r.next();
    EXPECT_EQ(v, static_cast<float>(s) / 16777216.0f) << "value " << i;
    EXPECT_GE(v, 0.0f);
    EXPECT_LT(v, 1.0f);
  }
  // From state 0 the product vanishes and only the added constant is left.
  r.setState(0);
  EXPECT_EQ(r.next(), 2531011.0f / 16777216.0f);
}

}  // namespace
}  // namespace drawbank
