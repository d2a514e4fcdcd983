/*
 * Checks YearWindow on windows that start at, inside and at the end of a century, and that
 * twoDigits and fullYear undo each other.
 */
#include "core/year_window.h"

#include <gtest/gtest.h>

namespace drawbank {
namespace {

// Values outside 0 to 99 are only added to the century (-3 gives 1897, 150 gives 2050), and
// fractions survive: 49.5 is below the split of 50, so it gives 2049.5.
TEST(YearWindow, StoredYearsBecomeFourDigitYears) {
  struct Case {
    int first;
    float stored;
    float year;
  } cases[] = {
      {1900, 92, 1992},  {1900, 0, 1900},  {1900, 5, 1905},  {1900, 99, 1999}, {1900, -3, 1897},
      {1900, 150, 2050}, {1950, 50, 1950}, {1950, 49, 2049}, {1950, 99, 1999}, {1950, 0, 2000},
      {2000, 0, 2000},   {2000, 99, 2099}, {1999, 98, 2098}, {1999, 99, 1999}, {1950, 49.5f, 2049.5f},
  };
  for (const Case& c : cases) {
    YearWindow w{c.first};
    EXPECT_EQ(w.fullYear(c.stored), c.year) << "window " << c.first << " stored " << c.stored;
  }
}

TEST(YearWindow, HoldsItsHundredYearsAndNamesThemByTwoDigits) {
  YearWindow w{1950};
  EXPECT_FALSE(w.holds(1949));
  EXPECT_TRUE(w.holds(1950));
  EXPECT_TRUE(w.holds(2049));
  EXPECT_FALSE(w.holds(2050));
  EXPECT_EQ(w.twoDigits(1950), 50);
  EXPECT_EQ(w.twoDigits(2000), 0);
  EXPECT_EQ(w.twoDigits(2049), 49);
  // Goes through the whole window, so the turn from 1999 to 2000 is covered.
  for (int year = 1950; year <= 2049; ++year)
    EXPECT_EQ(w.fullYear(static_cast<float>(w.twoDigits(year))), static_cast<float>(year)) << year;
}

}  // namespace
}  // namespace drawbank
