#include "core/year_window.h"

#include <gtest/gtest.h>

namespace drawbank {
namespace {

TEST(YearWindow, StoredYearsBecomeFourDigitYears) {
  struct Case {
    int first;
    float stored;
    float year;
  } cases[] = {
      {1900, 92, 1992}, {1900, 0, 1900},   {1900, 5, 1905},   {1900, 99, 1999},  {1900, -3, 1897},
      {1900, 150, 2050}, {1950, 50, 1950}, {1950, 49, 2049},  {1950, 99, 1999},  {1950, 0, 2000},
      {2000, 0, 2000},   {2000, 99, 2099}, {1999, 98, 2098},  {1999, 99, 1999},  {1950, 49.5f, 2049.5f},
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
  for (int year = 1950; year <= 2049; ++year)
    EXPECT_EQ(w.fullYear(static_cast<float>(w.twoDigits(year))), static_cast<float>(year)) << year;
}

TEST(YearWindow, SettingTexts) {
  struct Case {
    const char* text;
    int first;
    bool problem;
  } cases[] = {
      {nullptr, 1900, false}, {"", 1900, false},     {"1950", 1950, false}, {"1000", 1000, false},
      {"9900", 9900, false},  {"999", 1900, true},   {"9901", 1900, true},  {"19x0", 1900, true},
      {" 1950", 1900, true},  {"-1950", 1900, true}, {"19500", 1900, true},
  };
  for (const Case& c : cases) {
    YearSetting s = parseYearSetting(c.text);
    const char* name = c.text ? c.text : "(unset)";
    EXPECT_EQ(s.window.first, c.first) << name;
    EXPECT_EQ(!s.problem.empty(), c.problem) << name;
  }
}

}  // namespace
}  // namespace drawbank
