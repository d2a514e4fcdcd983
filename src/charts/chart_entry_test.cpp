/*
 * Checks the way into the charts, mostly by typing keys through a whole numpick run and then
 * looking at the transcript and the state left behind. The four draws lie on both sides of month
 * borders and share no number, so a single count tells whether a draw fell in the range. The last
 * test calls the chart entry directly, to start from settings of its own.
 */
#include "charts/chart_entry.h"

#include <gtest/gtest.h>

#include "core/failure.h"
#include "numpick/numpick_test_support.h"
#include "testing/test_machine.h"

namespace drawbank {
namespace {

using testing::TestMachine;

// 28 February, 1 March, 31 May and 1 June 1991, each with numbers of its own.
constexpr const char* kDraws =
    "  2 28 91  1  2  3  4  5  6  7 \r\n"
    "  3  1 91 11 12 13 14 15 16 17 \r\n"
    "  5 31 91 21 22 23 24 25 26 27 \r\n"
    "  6  1 91 31 32 33 34 35 36 37 \r\n";

struct NumpickSession {
  TestMachine t;
  Numpick state;
  testing::NumpickRun result;
  NumpickSession(const char* draws, const std::string& keys) {
    // Both files must exist before the run, which is the last step here. The 0 selects the text
    // chart, so the charts can be read in the transcript.
    t.dir.write("vidsel.dat", " 0 \r\n");
    t.dir.write("numbers2.dat", draws);
    t.type(keys);
    result = testing::runNumpickWith(t, state);
  }
};

TEST(ChartEntry, SpecialDatesAskYearBeforeMonthAndCountWholeMonths) {
  NumpickSession run(kDraws, "G\n91\n3\n91\n5\nD\n M\nH\n ");
  EXPECT_EQ(run.result.status, 0);
  const std::string& s = run.t.transcript();
  EXPECT_NE(s.find("\f\nView Graphs from specified date\n\n"
                   "Enter Year to start from [last 2 digits] : 91\n"
                   "Enter Month to start from : 3\n"
                   "Enter Year to finish at  [last 2 digits] : 91\n"
                   "Enter Month to finish at  : 5\n\f"),
            std::string::npos);
  EXPECT_NE(s.find("Covering the period from March 1991  to May 1991 \n"), std::string::npos);
  EXPECT_NE(s.find("Frequency Distribution Chart  All Numbers Drawn    With Bonus Numbers\n"),
            std::string::npos);
  const FrequencyState& f = run.state.frequency;
  // March to May leaves out 28 February (number 1) and 1 June (number 31), but takes in 1 March
  // (11) and 31 May, whose seventh number, 27, counts as the bonus.
  EXPECT_EQ(f.mainCounts[1], 0.0f);
  EXPECT_EQ(f.mainCounts[11], 1.0f);
  EXPECT_EQ(f.bonusCounts[27], 1.0f);
  EXPECT_EQ(f.mainCounts[31], 0.0f);
  EXPECT_EQ(f.chartFlag, ChartScope::Unset);
  EXPECT_EQ(f.range.startYear, 1991.0f);
  EXPECT_EQ(f.range.endMonth, 5.0f);
}

TEST(ChartEntry, NothingTypedIsRefused) {
  // Four-digit years, a start after the end, text before a number.
  NumpickSession run(kDraws, "G\n1991\n3\nabc\n91\n13\nM\nH\n ");
  // 1991 typed as a two-digit year becomes 3891, and month 13 is kept. The start then lies after
  // the end, so no number is counted.
  const FrequencyState& f = run.state.frequency;
  EXPECT_EQ(f.range.startYear, 3891.0f);
  EXPECT_EQ(f.range.startMonth, 3.0f);
  EXPECT_EQ(f.range.endYear, 1991.0f);
  EXPECT_EQ(f.range.endMonth, 13.0f);
  for (size_t n = 1; n <= 49; ++n) EXPECT_EQ(f.mainCounts[n] + f.bonusCounts[n], 0.0f) << n;
  EXPECT_NE(run.t.transcript().find("Enter Year to finish at  [last 2 digits] : abc\n\nRedo from start\n"
                                    "Enter Year to finish at  [last 2 digits] : 91\n"),
            std::string::npos);
}

TEST(ChartEntry, AllDrawsAfterARangeCountAgainAndNameTheFile) {
  NumpickSession run(kDraws, "G\n91\n3\n91\n3\nM\nF\nH\n M\nH\n ");
  const FrequencyState& f = run.state.frequency;
  // Numbers 1 and 31 lie outside the March range typed first, so they can only come from the
  // second count, over all draws.
  EXPECT_EQ(f.mainCounts[1], 1.0f);
  EXPECT_EQ(f.mainCounts[31], 1.0f);
  // The typed March to March is replaced by the months of the first and last draw, February and
  // June.
  EXPECT_EQ(f.range.startMonth, 2.0f);
  EXPECT_EQ(f.range.endMonth, 6.0f);
  EXPECT_NE(
      run.t.transcript().find("Frequency Distribution Chart  All Numbers Drawn    Without Bonus Numbers\n"
                              "Covering the period from February 1991  to June 1991 \n"),
      std::string::npos);
}

TEST(ChartEntry, EmptyDrawFile) {
  NumpickSession run("", "F\nx\n M\nH\n ");
  EXPECT_NE(run.t.transcript().find("Covering the period from  0  to  0 \n"), std::string::npos);
  EXPECT_EQ(run.state.frequency.range.startYear, 0.0f);
  EXPECT_EQ(run.result.status, 0);
}

TEST(ChartEntry, EmptiesTheChartSelection) {
  TestMachine t;
  Numpick state;
  state.frequency.chartFlag = ChartScope::AllDraws;
  state.chart.selection = ChartSelection::High;
  // The chart bonus flag is empty here, so prepareChart leaves this 50 alone. Had the selection
  // stayed High, the chart would have left out all 49 numbers.
  state.chart.highestCount = 50;  // every count 0 lies far below the high zone
  t.type("x\n");
  EXPECT_THROW(
      chartEntry(t.machine, state.draws, state.menu.display, state.frequency, state.chart, state.carry),
      ProgramStop)
      << "keys run out at the chart's pause";
  EXPECT_NE(t.transcript().find("Frequency Distribution Chart  \n"), std::string::npos);
  EXPECT_EQ(t.row(19).substr(11, 49), std::string(49, 'I')) << "no number left out";
}

}  // namespace
}  // namespace drawbank
