/*
 * Runs the frequency count over small hand-made draw tables and checks the counts and the date
 * range it leaves behind. A test builds a table, sets the scope and, where it matters, a range in
 * a fresh FrequencyState, then calls frequencyCount once, or twice where the clearing is checked.
 * Scope and range have to be in place before the call because the count reads both. The draws are
 * chosen so that a single entry tells whether a given draw was taken.
 */
#include "charts/frequency.h"

#include <gtest/gtest.h>

#include <vector>

#include "numpick/numpick_state.h"

namespace drawbank {
namespace {

// month, day, four-digit year, six numbers, bonus
DrawTable tableOf(const std::vector<DrawRecord>& draws) {
  // Records are numbered from 1, so the count is raised before the record is written: the first
  // draw goes to record 1, and count ends as the upper bound of frequencyCount's loop.
  DrawTable t;
  for (const DrawRecord& d : draws) t.draw(++t.count) = d;
  return t;
}

// Takes month before year, while the braces of a DateRange take year before month; a swapped pair
// would still compile and show only as a failed expectation.
void expectRange(const DateRange& r, float startMonth, float startYear, float endMonth, float endYear) {
  EXPECT_EQ(r.startMonth, startMonth);
  EXPECT_EQ(r.startYear, startYear);
  EXPECT_EQ(r.endMonth, endMonth);
  EXPECT_EQ(r.endYear, endYear);
}

TEST(FrequencyCount, AllDrawsNameTheFirstAndLastLineOfTheFile) {
  struct Case {
    const char* name;
    std::vector<DrawRecord> draws;
    DateRange expected;  // startYear, startMonth, endYear, endMonth
  };
  // With no draws the count still reads record 1 for the start and record 0 for the end; the last
  // case expects zeros from both.
  const Case cases[] = {
      {"in date order",
       {{3, 7, 1991, 1, 2, 3, 4, 5, 6, 7},
        {5, 2, 1991, 1, 2, 3, 4, 5, 6, 7},
        {1, 4, 1992, 1, 2, 3, 4, 5, 6, 7}},
       {1991, 3, 1992, 1}},
      {"file order is not date order",
       {{5, 2, 1991, 1, 2, 3, 4, 5, 6, 7},
        {1, 4, 1992, 1, 2, 3, 4, 5, 6, 7},
        {3, 7, 1991, 1, 2, 3, 4, 5, 6, 7}},
       {1991, 5, 1991, 3}},
      {"empty table", {}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawTable table = tableOf(c.draws);
    FrequencyState f;
    f.chartFlag = ChartScope::AllDraws;
    // No case expects this range, so a count that left it in place would be noticed.
    f.range = {1800, 7, 2100, 9};
    frequencyCount(f, table);
    expectRange(f.range, c.expected.startMonth, c.expected.startYear, c.expected.endMonth,
                c.expected.endYear);
    // All draws of a case hold the same numbers, so main number 1 and bonus 7 must both reach the
    // number of draws: 3, 3 and 0. Here 7 is drawn only as the bonus, so its main count stays 0.
    float drawn = static_cast<float>(c.draws.size());
    EXPECT_EQ(f.mainCounts[1], drawn);
    EXPECT_EQ(f.bonusCounts[7], drawn);
    EXPECT_EQ(f.mainCounts[7], 0.0f);
  }
}

TEST(FrequencyCount, DateRangeTakesWholeMonthsAndIsLeftAlone) {
  // Each draw has numbers of its own, so each count tells which draws were counted.
  DrawTable table = tableOf({
      {2, 28, 1991, 1, 2, 3, 4, 5, 6, 7},
      {3, 1, 1991, 11, 12, 13, 14, 15, 16, 17},
      {5, 31, 1991, 21, 22, 23, 24, 25, 26, 27},
      {6, 1, 1991, 31, 32, 33, 34, 35, 36, 37},
      {4, 15, 1990, 41, 42, 43, 44, 45, 46, 47},
  });
  FrequencyState f;
  f.chartFlag = ChartScope::Range;
  // Only month and year reach the range check, so 1 March and 31 May are in, while 28 February and
  // 1 June are out. April 1990 has a fitting month but an earlier year.
  f.range = {1991, 3, 1991, 5};
  frequencyCount(f, table);
  EXPECT_EQ(f.mainCounts[1], 0.0f) << "28 February";
  EXPECT_EQ(f.mainCounts[11], 1.0f) << "1 March";
  EXPECT_EQ(f.bonusCounts[17], 1.0f) << "1 March";
  EXPECT_EQ(f.mainCounts[26], 1.0f) << "31 May";
  EXPECT_EQ(f.mainCounts[31], 0.0f) << "1 June";
  EXPECT_EQ(f.mainCounts[41], 0.0f) << "an earlier year";
  expectRange(f.range, 3, 1991, 5, 1991);
}

TEST(FrequencyCount, StartAfterEndCountsNothing) {
  DrawTable table = tableOf({{12, 1, 1991, 1, 2, 3, 4, 5, 6, 7},
                             {1, 1, 1992, 1, 2, 3, 4, 5, 6, 7},
                             {4, 1, 1991, 1, 2, 3, 4, 5, 6, 7}});
  // The first two ranges run backwards; with their ends swapped they would take in draws of this
  // table, such as April 1991 for March to May. The third is in order but lies in a year without
  // draws.
  const DateRange ranges[] = {{1992, 1, 1991, 12}, {1991, 5, 1991, 3}, {3891, 3, 3891, 5}};
  for (const DateRange& r : ranges) {
    SCOPED_TRACE(testing::Message() << r.startMonth << "/" << r.startYear << " to " << r.endMonth << "/"
                                    << r.endYear);
    FrequencyState f;
    f.chartFlag = ChartScope::Range;
    f.range = r;
    frequencyCount(f, table);
    for (size_t n = 1; n <= 49; ++n) {
      EXPECT_EQ(f.mainCounts[n], 0.0f) << n;
      EXPECT_EQ(f.bonusCounts[n], 0.0f) << n;
    }
  }
}

TEST(FrequencyCount, MonthsOutsideTheCalendarOpenTheWholeYear) {
  DrawTable table = tableOf({{1, 5, 1991, 1, 2, 3, 4, 5, 6, 7}, {12, 5, 1992, 11, 12, 13, 14, 15, 16, 17}});
  FrequencyState f;
  f.chartFlag = ChartScope::Range;
  // Month 0 comes before January and month 13 after December, so January 1991 and December 1992
  // both fall inside.
  f.range = {1991, 0, 1992, 13};
  frequencyCount(f, table);
  EXPECT_EQ(f.mainCounts[1], 1.0f);
  EXPECT_EQ(f.mainCounts[11], 1.0f);
}

TEST(FrequencyCount, BonusEqualToAMainNumberCountsInBothTables) {
  DrawTable table = tableOf({{3, 5, 1992, 9, 12, 25, 33, 41, 47, 9}});
  FrequencyState f;
  f.chartFlag = ChartScope::AllDraws;
  frequencyCount(f, table);
  EXPECT_EQ(f.mainCounts[9], 1.0f);
  EXPECT_EQ(f.bonusCounts[9], 1.0f);
  EXPECT_EQ(f.mainCounts[12], 1.0f);
  EXPECT_EQ(f.bonusCounts[12], 0.0f);
}

TEST(FrequencyCount, EveryRunStartsFromZero) {
  DrawTable table = tableOf({{3, 5, 1992, 3, 12, 25, 33, 41, 47, 9}});
  FrequencyState f;
  f.chartFlag = ChartScope::AllDraws;
  f.chartValues.fill(5.0f);
  // The count clears entries 1 to 49 and leaves entry 50 alone, so that one is put back to its
  // usual 0 by hand.
  f.chartValues[50] = 0.0f;
  frequencyCount(f, table);
  // Without the clearing, the second run would add to the first and number 3 would stand at 2
  // instead of 1.
  FrequencyState first = f;
  frequencyCount(f, table);
  EXPECT_EQ(f.mainCounts, first.mainCounts);
  EXPECT_EQ(f.bonusCounts, first.bonusCounts);
  EXPECT_EQ(f.mainCounts[3], 1.0f);
  for (size_t n = 1; n <= 49; ++n) EXPECT_EQ(f.chartValues[n], 0.0f) << n;
}

TEST(FrequencyCount, UnsetChartFlagCountsAllAndKeepsTheRange) {
  DrawTable table = tableOf({{3, 5, 1992, 3, 12, 25, 33, 41, 47, 9}});
  FrequencyState f;
  f.chartFlag = ChartScope::Unset;
  // This range runs backwards and would let no draw in, so a count of 1 shows that it was not
  // applied.
  f.range = {2000, 1, 1999, 1};
  frequencyCount(f, table);
  EXPECT_EQ(f.mainCounts[3], 1.0f);
  expectRange(f.range, 1, 2000, 1, 1999);
}

TEST(FrequencyCount, StoredNumbersRoundTiesToEvenAndOutsideOneTo49AreSkipped) {
  // Only a draw file edited by hand holds such numbers.
  DrawTable table = tableOf({{3, 5, 1992, 2.5f, 3.5f, 0, 50, -1, 48.6f, 49.5f}});
  FrequencyState f;
  f.chartFlag = ChartScope::AllDraws;
  frequencyCount(f, table);
  EXPECT_EQ(f.mainCounts[2], 1.0f) << "2.5 rounds to 2";
  EXPECT_EQ(f.mainCounts[4], 1.0f) << "3.5 rounds to 4";
  EXPECT_EQ(f.mainCounts[3], 0.0f);
  EXPECT_EQ(f.mainCounts[49], 1.0f) << "48.6 rounds to 49";
  EXPECT_EQ(f.bonusCounts[49], 0.0f) << "49.5 rounds to 50, which has no entry";
  float total = 0;
  // Starts at entry 0 so that a stray count there is noticed too; the expected 3 are the hits on
  // 2, 4 and 49.
  for (size_t n = 0; n <= 49; ++n) total += f.mainCounts[n] + f.bonusCounts[n];
  EXPECT_EQ(total, 3.0f) << "0, 50, -1 and 49.5 counted nowhere";
  EXPECT_EQ(f.mainCounts[0], 0.0f);
}

}  // namespace
}  // namespace drawbank
